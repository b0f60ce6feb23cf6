#include "server/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace citydrive {

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& flags) {
  int out[2];
  if (pipe(out) != 0) {
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Under the address sanitizer freed memory waits in a quarantine of up to 256 MB, which
    // would read as growth; a small one keeps the measure meaningful there too.
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + ":quarantine_size_mb=4").c_str(), 1);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> args = {binary, "--port", "0"};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  // The first line names the address it listens on; its port follows the last colon.
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') {
    line += c;
  }
  // Kept open while it runs: its last line at exit would otherwise end it by SIGPIPE.
  output_ = out[0];
  size_t colon = line.rfind(':');
  if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
    port_ = static_cast<uint16_t>(std::atoi(line.c_str() + colon + 1));
  }
}

ServerProcess::~ServerProcess() {
  Stop();
}

bool ServerProcess::Alive() {
  if (pid_ <= 0 || exited_) {
    return false;
  }
  if (waitpid(pid_, &status_, WNOHANG) == pid_) {
    exited_ = true;
  }
  return !exited_;
}

long ServerProcess::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

void ServerProcess::Kill() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
}

double ServerProcess::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may hold spaces; the fields counted from after it.
  size_t close = line.rfind(')');
  if (close == std::string::npos) {
    return 0;
  }
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) {
      ticks += std::atof(field.c_str());
    }
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int ServerProcess::Stop() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
  if (output_ >= 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(output_, buffer, sizeof(buffer))) > 0) {
      laterOutput_.append(buffer, static_cast<size_t>(n));
    }
    close(output_);
    output_ = -1;
  }
  return status_;
}

}  // namespace citydrive
