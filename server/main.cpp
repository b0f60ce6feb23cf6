// citydrive-server: the room server on its own. Binds a UDP port, prints its address, serves
// until SIGINT or SIGTERM, then closes every connection and exits.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/net/EnetServerHost.h"
#include "engine/net/redis/RedisRoomDirectory.h"
#include "game/online/OnlineVersion.h"
#include "game/online/RemoteCallNames.h"

namespace {

// The handler does no more than set this flag; host.Run takes it and the shutdown itself happens
// back in main.
std::atomic<bool> stopRequested{false};
// Set before the two measuring handlers are installed, so they never meet a null pointer.
engine::EnetServerHost* measuredHost = nullptr;

void RequestStop(int) {
  stopRequested = true;
}

void StartMeasuring(int) {
  measuredHost->MeasureDelay(true);
}

void StopMeasuring(int) {
  measuredHost->MeasureDelay(false);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Check::SetMode(engine::Check::GameMode());
  engine::ServerSettings settings;
  std::string bind = "127.0.0.1";
  uint16_t port = engine::EmbeddedServer::DEFAULT_PORT;
  std::string logFile;
  std::string directoryUrl;
  std::string advertise;
  bool reportDelay = false;

  CLI::App app{"citydrive-server: the room server of CityDrive's online modes"};
  app.set_version_flag("--version", std::string("citydrive-server ") + CITYDRIVE_VERSION);
  // capture_default_str puts the variable's present value into the help text, so the defaults must
  // be assigned before the options are added.
  app.add_option("--port", port, "UDP port to listen on (0: any free port)")->capture_default_str();
  app.add_option("--bind", bind, "address to listen on (0.0.0.0: every interface)")
      ->capture_default_str();
  app.add_option("--max-rooms", settings.limits.maxRooms, "rooms held at once")
      ->capture_default_str()
      ->check(CLI::Range(1, 100000));
  app.add_option("--max-players", settings.limits.maxClients, "players connected at once")
      ->capture_default_str()
      ->check(CLI::Range(1, 4000));
  app.add_option("--max-room-players", settings.limits.maxPlayersPerRoom,
                 "players in one room (and in a room that sets no limit)")
      ->capture_default_str()
      ->check(CLI::Range(1, 255));
  app.add_option("--max-peers-per-address", settings.limits.maxPeersPerAddress,
                 "connections from one address")
      ->capture_default_str()
      ->check(CLI::Range(1, 4000));
  app.add_option("--game-version", settings.requiredGameVersion,
                 "admit only this game version (default: any; versions never meet)");
  settings.remoteCallNames = game::RemoteCallNames::All();
  settings.contentVersion = game::OnlineVersion::CONTENT;
  app.add_option("--allow-call", settings.remoteCallNames,
                 "an operation name that may be called remotely, beside the game's own "
                 "(repeatable)");
  app.add_option("--log-file", logFile, "also append the log to this file");
  app.add_option("--directory", directoryUrl,
                 "share rooms with the other servers listed in this room directory "
                 "(redis://HOST:PORT; default: this server's rooms only)");
  app.add_option("--advertise", advertise,
                 "the host players reach this server at, as listed in the directory "
                 "(default: the bind address, or 127.0.0.1 when it binds every interface)");
  app.add_flag("--report-delay", reportDelay,
               "measure what the server adds to a packet's way between SIGUSR1 and SIGUSR2 and "
               "print it when stopping (for the load benchmark)");
  // Returns from main here on --help, --version or a value outside its range, before a file,
  // socket or directory is opened.
  CLI11_PARSE(app, argc, argv);

  // Declared before host, so it is destroyed after it: the server is handed a reference to this
  // object and must not outlive it.
  std::unique_ptr<engine::RedisRoomDirectory> directory;
  if (!directoryUrl.empty()) {
    std::string error;
    auto address = engine::RedisRoomDirectory::ParseUrl(directoryUrl, error);
    // ParseUrl gives no address for a URL it can't read and leaves the reason in error.
    if (!address) {
      std::cerr << "citydrive-server: --directory: " << error << "\n";
      return 1;
    }
    directory = std::make_unique<engine::RedisRoomDirectory>(*address);
  }
  // Waits until parsing is done, because the default follows the final --bind. An address that
  // means every interface is no use to a player, so loopback stands in for it.
  if (advertise.empty()) {
    advertise = bind == "0.0.0.0" ? "127.0.0.1" : bind;
  }

  std::ofstream log;
  std::mutex logMutex;
  int sink = -1;
  if (!logFile.empty()) {
    // Opened for appending, so the lines of earlier runs stay.
    log.open(logFile, std::ios::app);
    if (!log) {
      std::cerr << "citydrive-server: cannot open log file " << logFile << "\n";
      return 1;
    }
    // The sink holds references to log and logMutex, so it has to be removed before main returns
    // and they are destroyed. The mutex keeps its lines whole against those of announce, and the
    // flush puts each line in the file at once.
    sink = engine::Log::AddSink([&](const engine::LogLine& line) {
      std::lock_guard lock(logMutex);
      log << line.text << "\n";
      log.flush();
    });
  }

  // The address goes to standard output (its first line, for scripts and tests) and to the
  // log file, and not a second time to the console log.
  auto announce = [&](const std::string& text) {
    // std::endl also flushes, which matters when output is a pipe: a parent waiting for the first
    // line would otherwise not get it while the server runs.
    std::cout << text << std::endl;
    if (log.is_open()) {
      std::lock_guard lock(logMutex);
      log << text << "\n";
      log.flush();
    }
  };

  engine::EnetServerHost host(settings);
  // Must come before the directory and the announcement: with --port 0 the real port is known only
  // once the socket is bound, and both use host.Port().
  if (!host.Start(bind, port)) {
    std::cerr << "citydrive-server: cannot listen on " << bind << ":" << port << "\n";
    if (sink >= 0) {
      engine::Log::RemoveSink(sink);
    }
    return 1;
  }
  if (directory) {
    host.Server().UseDirectory(*directory, advertise, host.Port());
  }
  // Without the flag the two signals keep their default action, which ends the process.
  if (reportDelay) {
    measuredHost = &host;
    std::signal(SIGUSR1, StartMeasuring);
    std::signal(SIGUSR2, StopMeasuring);
  }
  // Installed before the address is announced, so a script that sends SIGTERM as soon as it has
  // read the line still gets an orderly stop.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  announce("citydrive-server listening on " + bind + ":" + std::to_string(host.Port()));
  // Blocks on this thread until a handler sets stopRequested.
  host.Run(stopRequested);
  // Read after Run has returned, so the figures cover the finished run. They are printed ahead of
  // the closing line, and a parent finds both after the first line of output.
  if (reportDelay) {
    engine::EnetServerHost::DelayStats delay = host.Delay();
    announce("citydrive-server added delay: " + std::to_string(delay.packets) + " packets, p50 " +
             std::to_string(delay.p50Microseconds) + " us, p99 " +
             std::to_string(delay.p99Microseconds) + " us (wall clock p99 " +
             std::to_string(delay.wallP99Microseconds) + " us)");
  }
  announce("citydrive-server stopped");
  // sink is still -1 when no log file was given, and then there is nothing to remove.
  if (sink >= 0) {
    engine::Log::RemoveSink(sink);
  }
  return 0;
}
