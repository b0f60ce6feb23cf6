/*
 * Runs Redis as a child process and finds out over TCP when it is up. The constructor only
 * prepares the folder and the port, so the address is known before Start; Start needs both and
 * refuses while a child is held. Stop keeps folder and port, so a later Start comes up at the same
 * address. The destructor stops the child before it removes the folder.
 */
#include "server/RedisProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace citydrive {
namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Binding to port 0 makes the kernel pick a free port, and closing the socket frees it for Redis
// to bind. 0 on failure, which Start refuses.
uint16_t FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof(address);
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool Answers(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

}  // namespace

RedisProcess::RedisProcess(std::string binary) : binary_(std::move(binary)) {
  if (binary_.empty()) {
    return;
  }
  char pattern[] = "/tmp/citydrive-redis-XXXXXX";
  if (mkdtemp(pattern)) {
    folder_ = pattern;
  }
  port_ = FreeTcpPort();
}

RedisProcess::~RedisProcess() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool RedisProcess::Start() {
  if (binary_.empty() || folder_.empty() || port_ == 0 || pid_ > 0) {
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<std::string> args = {binary_,        "--port",    std::to_string(port_),
                                     "--bind",       "127.0.0.1", "--dir",
                                     folder_,        "--save",    "",
                                     "--appendonly", "no",        "--loglevel",
                                     "warning",      "--logfile", folder_ + "/redis.log"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(binary_.c_str(), argv.data());
    // Reached only if execv failed; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Answers(port_)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The child is not reaped on a timeout: pid_ stays set, so Stop must come before another Start.
  return false;
}

void RedisProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

}  // namespace citydrive
