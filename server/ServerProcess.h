// A citydrive-server binary run as a child process, for the tests and the soak benchmark that
// meet the real server: it is started with the given flags on a free loopback port, read for
// the port it took, watched for a crash and measured for its memory; SIGTERM ends it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace citydrive {

class ServerProcess {
 public:
  // Starts `binary --port 0 <flags>`; Port() is 0 when it did not come up.
  ServerProcess(const std::string& binary, const std::vector<std::string>& flags);
  // SIGTERM, and waits for it.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // False once it has exited (a crash, unless Stop asked).
  bool Alive();
  // Resident memory in KB, as the kernel counts it; 0 when gone.
  long ResidentKb() const;
  // CPU time used so far (user and system), as the kernel counts it; 0 when gone.
  double CpuSeconds() const;
  // SIGTERM and wait; the exit status as waitpid gives it (0: a clean stop).
  int Stop();
  // SIGKILL and wait: a crash, with no goodbye to anyone.
  void Kill();
  // What it printed after its first line, once stopped.
  const std::string& LaterOutput() const { return laterOutput_; }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  int output_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string laterOutput_;
};

}  // namespace citydrive
