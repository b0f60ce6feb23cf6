// citydrive-loadbench: headless bot players against the room server on loopback, beside a plain
// ENet relay of the same messages in the same run. Rooms of 20; every bot streams one car record
// (11 values) per tick. Prints, per tick rate and player count: the server thread's share of two
// cores, the latency bots see (p50/p99) and what the server adds over the relay, bytes per
// second down per player, and the server's cost per relayed message against the relay's.
#include <pthread.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/baselines/EnetRelayBaseline.h"
#include "engine/core/Log.h"
#include "engine/net/EnetClientFleet.h"
#include "engine/net/EnetServerHost.h"
#include "engine/net/WireCodec.h"

namespace {

using namespace engine;
using bench::EnetRelayBaseline;
using Clock = std::chrono::steady_clock;

constexpr int ROOM_SIZE = 20;
// Send times sit in a ring by tick, so a record has to come back within 256 ticks: 25.6 s at 10 a
// second, about 8.5 s at 30. After that its slot holds a newer time.
constexpr int TICK_SLOTS = 256;

// CPU time of another thread, read through that thread's own clock; 0 if it can't be read. Call it
// before the thread is joined, while its handle is still valid.
double ThreadCpuSeconds(pthread_t thread) {
  clockid_t id;
  timespec ts{};
  if (pthread_getcpuclockid(thread, &id) != 0 || clock_gettime(id, &ts) != 0) {
    return 0;
  }
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

enum class Mode { SERVER, RELAY };

// In server mode a bot goes through the phases in order; in relay mode it jumps from CONNECTING to
// READY, having no login and no room to create. Only READY bots stream.
struct Bot {
  int global = 0;
  int room = 0;
  int connection = 0;  // in its thread's fleet
  enum class Phase { CONNECTING, GREETING, ON_MASTER, JOINING, READY } phase = Phase::CONNECTING;
  int32_t actor = 0;
  int32_t tick = 0;
  int64_t nextSendNs = 0;
  // Stamp of each tick at tick % TICK_SLOTS, so tick 300 goes to slot 44; 0 means nothing was sent
  // there yet.
  int64_t sent[TICK_SLOTS] = {};
};

// State of one run. Mode, rate, players and port are set before the bot threads start and only
// read afterwards. The entries of bots carry no lock: a whole room runs on one thread, which alone
// touches its bots.
struct Shared {
  Mode mode = Mode::SERVER;
  int rate = 10;
  int players = 0;
  uint16_t port = 0;
  std::atomic<bool> stop{false};
  std::atomic<bool> measuring{false};
  std::atomic<int> ready{0};
  // Per room: actor number -> bot index (server mode), and whether its creator is in.
  std::vector<std::vector<std::atomic<int>>> roomActors;
  std::vector<std::atomic<bool>> roomOpen;
  std::vector<Bot> bots;
  std::atomic<int64_t> bytesDown{0};
  std::atomic<int64_t> messagesDown{0};
  std::mutex samplesMutex;
  std::vector<double> latencyUs;
};

// Three values for the body and two for each of four wheels make 3 + 4 * 2 = 11. The contents are
// constant; tick and viewId tell the receiver which send it is looking at.
std::vector<uint8_t> CarRecord(int32_t tick, int32_t viewId) {
  std::vector<NetValue> values;
  values.push_back(NetValue(Vector3{1, 2, 3}));
  values.push_back(NetValue(Quaternion{0, 0.7f, 0, 0.7f}));
  values.push_back(NetValue(Vector3{10, 0, 3}));
  for (int wheel = 0; wheel < 4; ++wheel) {
    values.push_back(NetValue(Vector3{0.8f, -0.3f, 1.2f}));
    values.push_back(NetValue(Quaternion{0.1f, 0, 0, 0.99f}));
  }
  values.resize(11);
  return wire::Encode(wire::Serialize{tick, {{viewId, values}}});
}

void Send(EnetClientFleet& fleet, const Bot& bot, const std::vector<uint8_t>& bytes,
          bool reliable) {
  fleet.Send(bot.connection, bytes, reliable ? Delivery::RELIABLE : Delivery::SEQUENCED);
}

// One thread's bots: whole rooms, on one client host.
void RunBots(Shared& shared, std::vector<int> mine) {
  EnetClientFleet fleet;
  fleet.Connect("127.0.0.1", shared.port, static_cast<int>(mine.size()));
  for (size_t i = 0; i < mine.size(); ++i) {
    shared.bots[mine[i]].connection = static_cast<int>(i);
  }
  std::vector<double> samples;
  int64_t period = 1'000'000'000LL / shared.rate;
  // Runs inside fleet.Poll on this thread. Replies move the bot through its phases; a car record
  // is traced to its sender and tick for a latency sample. For other messages senderBot stays -1,
  // which skips the sampling.
  auto onEvent = [&](const EnetClientFleet::Event& event) {
    Bot* bot = &shared.bots[mine[event.connection]];
    if (event.kind == EnetClientFleet::Event::Kind::CONNECTED) {
      if (shared.mode == Mode::RELAY) {
        // The relay's join message is the room number as 4 raw bytes in this machine's byte order.
        // No reply is awaited, so the bot counts as ready at once.
        uint32_t group = static_cast<uint32_t>(bot->room);
        Send(fleet, *bot,
             std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&group),
                                  reinterpret_cast<uint8_t*>(&group) + 4),
             true);
        bot->phase = Bot::Phase::READY;
        // Spreads the first sends so that the bots don't all fire together: at 10 a second bot 100
        // waits 0.79 ms and bot 1999 waits 15.8 ms.
        bot->nextSendNs = NowNs() + (bot->global * 7919LL) % period;
        shared.ready++;
      } else {
        Send(fleet, *bot, wire::Encode(wire::Hello{wire::PROTOCOL_VERSION, "bench", "1.0", "bot"}),
             true);
        bot->phase = Bot::Phase::GREETING;
      }
    } else if (event.kind == EnetClientFleet::Event::Kind::RECEIVED) {
      int64_t now = NowNs();
      if (shared.measuring) {
        shared.bytesDown += static_cast<int64_t>(event.size);
      }
      wire::DecodeResult decoded = wire::Decode(event.data, event.size);
      if (decoded.status != wire::DecodeStatus::OK) {
        return;
      }
      wire::WireMessage& m = *decoded.message;
      int senderBot = -1;
      int32_t tick = 0;
      if (auto* relayed = std::get_if<wire::Serialize>(&m)) {
        // Relay mode puts the sender into the view id as global * 1000 + 1, so 57001 / 1000 gives
        // bot 57.
        senderBot = relayed->entries.empty() ? -1 : relayed->entries[0].viewId / 1000;
        tick = relayed->tick;
      } else if (auto* stream = std::get_if<wire::Serialized>(&m)) {
        // Server mode names the sender by its actor number, which roomActors turns into a bot
        // index for this room. A number past the table gives -1 and isn't counted.
        auto& actors = shared.roomActors[bot->room];
        senderBot = stream->sender < static_cast<int32_t>(actors.size())
                        ? actors[stream->sender].load()
                        : -1;
        tick = stream->tick;
      } else if (std::get_if<wire::Welcome>(&m)) {
        bot->phase = Bot::Phase::ON_MASTER;
      } else if (auto* joined = std::get_if<wire::Joined>(&m)) {
        bot->actor = joined->localActor;
        // Written before the bot counts as ready, so once all are ready every actor number can be
        // looked up. Opening the room releases the bots waiting in ON_MASTER.
        shared.roomActors[bot->room][bot->actor] = bot->global;
        shared.roomOpen[bot->room] = true;
        int32_t view = bot->actor * VIEWS_PER_ACTOR + 1;
        Send(fleet, *bot, wire::Encode(wire::Instantiate{{"Car", {view}, {}, {}, 0, {}}}), true);
        bot->phase = Bot::Phase::READY;
        bot->nextSendNs = now + (bot->global * 7919LL) % period;
        shared.ready++;
      } else if (std::get_if<wire::OperationFailed>(&m)) {
        bot->phase = Bot::Phase::ON_MASTER;  // try again
      }
      if (senderBot >= 0 && senderBot < shared.players && shared.measuring) {
        shared.messagesDown++;
        int64_t sent = shared.bots[senderBot].sent[tick % TICK_SLOTS];
        // The cap bounds memory per thread. messagesDown goes on counting past it, so the cost per
        // message still covers the whole window.
        if (sent > 0 && samples.size() < 200000) {
          samples.push_back((now - sent) / 1000.0);
        }
      }
    }
  };
  // Each pass polls first, so a bot can act on its new phase at once, then sends what is due and
  // flushes once for all bots. The 200 us sleep avoids spinning and is part of the measured
  // latency.
  while (!shared.stop) {
    fleet.Poll(onEvent);
    int64_t now = NowNs();
    for (int index : mine) {
      Bot& bot = shared.bots[index];
      if (bot.phase == Bot::Phase::ON_MASTER) {
        // The first bot of each room (0, 20, 40 and so on) creates it; the others hold back until
        // roomOpen, so none asks for a room before it exists.
        bool creator = bot.global % ROOM_SIZE == 0;
        std::string name = "bench-" + std::to_string(bot.room);
        if (creator) {
          Send(fleet, bot,
               wire::Encode(wire::CreateRoom{name, {}, {{}, {}, ROOM_SIZE, true, true}, {}}), true);
          bot.phase = Bot::Phase::JOINING;
        } else if (shared.roomOpen[bot.room]) {
          Send(fleet, bot, wire::Encode(wire::JoinRoom{name, {}}), true);
          bot.phase = Bot::Phase::JOINING;
        }
      } else if (bot.phase == Bot::Phase::READY && now >= bot.nextSendNs) {
        // Counts on from the due time, not from now, so a late pass doesn't lower the rate: a bot
        // that fell behind sends one record per pass until it has caught up.
        bot.nextSendNs += period;
        ++bot.tick;
        int32_t view =
            shared.mode == Mode::RELAY ? bot.global * 1000 + 1 : bot.actor * VIEWS_PER_ACTOR + 1;
        bot.sent[bot.tick % TICK_SLOTS] = NowNs();
        Send(fleet, bot, CarRecord(bot.tick, view), false);
      }
    }
    fleet.Flush();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  {
    // Samples are gathered without a lock and merged once here; RunOnce joins the threads before
    // reading them.
    std::lock_guard lock(shared.samplesMutex);
    shared.latencyUs.insert(shared.latencyUs.end(), samples.begin(), samples.end());
  }
}

struct Result {
  bool ok = false;
  double cpuShare = 0;  // of two cores
  double p50 = 0, p99 = 0;
  double bytesPerPlayer = 0;
  double cpuPerMessageUs = 0;
  double serverP50 = 0, serverP99 = 0;  // added inside the server
};

// Starts the service on its own thread, deals the bots out to threads, waits until all are ready
// and measures for the given seconds. ok stays false if the service can't start or the bots aren't
// ready within 30 s.
Result RunOnce(Mode mode, int players, int rate, double seconds, int botThreads) {
  Shared shared;
  shared.mode = mode;
  shared.rate = rate;
  shared.players = players;
  // Rounded up: 1500 players make 75 rooms, and 110 make 6, the last holding 10.
  int rooms = (players + ROOM_SIZE - 1) / ROOM_SIZE;
  // Atomics can't be copied or moved, so these vectors can't be resized; each is built at full
  // size and moved in whole. Actor numbers index the inner ones directly, in slots 0 to 21.
  shared.roomActors = std::vector<std::vector<std::atomic<int>>>(rooms);
  for (auto& actors : shared.roomActors) {
    actors = std::vector<std::atomic<int>>(ROOM_SIZE + 2);
  }
  shared.roomOpen = std::vector<std::atomic<bool>>(rooms);
  shared.bots.resize(players);
  for (int i = 0; i < players; ++i) {
    shared.bots[i].global = i;
    shared.bots[i].room = i / ROOM_SIZE;
  }

  std::atomic<bool> stopServer{false};
  std::unique_ptr<EnetServerHost> server;
  EnetRelayBaseline relay;
  std::thread serverThread;
  if (mode == Mode::SERVER) {
    ServerSettings settings;
    settings.limits.maxClients = players + 16;
    // All bots connect from the one loopback address, so this limit must admit every one of them.
    settings.limits.maxPeersPerAddress = players + 16;
    settings.limits.maxRooms = rooms + 16;
    server = std::make_unique<EnetServerHost>(settings);
    if (!server->Start("127.0.0.1", 0)) {
      return {};
    }
    shared.port = server->Port();
    serverThread = std::thread([&] { server->Run(stopServer); });
  } else {
    if (!relay.Start(players)) {
      return {};
    }
    shared.port = relay.Port();
    serverThread = std::thread([&] { relay.Run(stopServer); });
  }

  std::vector<std::thread> bots;
  // Rooms are dealt out in turn: with 8 threads the first takes rooms 0, 8, 16 and so on. std::min
  // cuts off a last room that isn't full.
  for (int t = 0; t < botThreads; ++t) {
    std::vector<int> mine;
    for (int room = t; room < rooms; room += botThreads) {
      for (int i = room * ROOM_SIZE; i < std::min(players, (room + 1) * ROOM_SIZE); ++i) {
        mine.push_back(i);
      }
    }
    bots.emplace_back(RunBots, std::ref(shared), mine);
  }

  Result result;
  auto deadline = Clock::now() + std::chrono::seconds(30);
  while (shared.ready < players && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (shared.ready >= players) {
    // Relay bots count as ready once their join is sent, so this leaves time for it to arrive and
    // for the streams to begin: at 10 a second a first record is due within 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double cpuStart = ThreadCpuSeconds(serverThread.native_handle());
    auto wallStart = Clock::now();
    shared.measuring = true;
    if (server) {
      server->MeasureDelay(true);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    if (server) {
      server->MeasureDelay(false);
    }
    shared.measuring = false;
    double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    double cpu = ThreadCpuSeconds(serverThread.native_handle()) - cpuStart;
    result.ok = true;
    result.cpuShare = cpu / wall / 2.0;
    result.bytesPerPlayer = shared.bytesDown / wall / players;
    int64_t messages = shared.messagesDown.load();
    // CPU microseconds per record delivered: 0.6 s over 300,000 records gives 2.
    result.cpuPerMessageUs = messages > 0 ? cpu * 1e6 / messages : 0;
  }
  // Bots stop first, while the service still runs, and joining them completes latencyUs. The delay
  // figures are read only after the server's thread has ended.
  shared.stop = true;
  for (auto& t : bots) {
    t.join();
  }
  stopServer = true;
  serverThread.join();
  if (server) {
    EnetServerHost::DelayStats delay = server->Delay();
    result.serverP50 = delay.p50Microseconds;
    result.serverP99 = delay.p99Microseconds;
  }
  std::vector<double>& lat = shared.latencyUs;
  if (!lat.empty()) {
    std::sort(lat.begin(), lat.end());
    // Ranks in the sorted samples: of 1000, index 500 and index 990.
    result.p50 = lat[lat.size() / 2];
    result.p99 = lat[std::min(lat.size() - 1, lat.size() * 99 / 100)];
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> playerCounts = {100, 500, 1000, 1500, 2000};
  std::vector<int> rates = {10, 30};
  double seconds = 3;
  int botThreads = 8;
  CLI::App app{"citydrive-loadbench: bot players against the room server and a plain relay"};
  app.add_option("--players", playerCounts, "player counts to try")->capture_default_str();
  app.add_option("--rates", rates, "stream ticks per second to try")->capture_default_str();
  app.add_option("--seconds", seconds, "measured seconds per run")->capture_default_str();
  app.add_option("--bot-threads", botThreads, "threads running the bots")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The server runs in this process, so its console log would otherwise break up the table.
  Log::SetConsoleEnabled(false);
  std::printf(
      "Bot latency includes the bots' own loop; 'added' is the server's share (socket read to "
      "answers queued);\n"
      "us/msg is the service's CPU per message delivered to a bot; cost x is server over relay.\n");
  std::printf("%5s %7s | %8s %8s %8s %9s %9s %8s %7s | %8s %8s %8s %7s | %6s\n", "rate", "players",
              "srv cpu", "p50 us", "p99 us", "added50", "added99", "B/s/plr", "us/msg", "rly cpu",
              "p50 us", "p99 us", "us/msg", "cost x");
  for (int rate : rates) {
    int held = 0;
    for (int players : playerCounts) {
      Result s = RunOnce(Mode::SERVER, players, rate, seconds, botThreads);
      // Runs after the server's run has ended, so the two services don't compete for the
      // processor. By default that makes 5 * 2 * 2 = 20 runs of 3 measured seconds.
      Result r = RunOnce(Mode::RELAY, players, rate, seconds, botThreads);
      // A row needs both runs; if either failed, the next count is still tried.
      if (!s.ok || !r.ok) {
        std::printf("%5d %7d | bots could not all join\n", rate, players);
        continue;
      }
      if (s.cpuShare <= 0.6) {
        held = players;
      }
      std::printf(
          "%5d %7d | %7.1f%% %8.0f %8.0f %9.1f %9.1f %8.0f %7.2f | %7.1f%% %8.0f %8.0f %7.2f | "
          "%6.2f\n",
          rate, players, s.cpuShare * 100, s.p50, s.p99, s.serverP50, s.serverP99, s.bytesPerPlayer,
          s.cpuPerMessageUs, r.cpuShare * 100, r.p50, r.p99, r.cpuPerMessageUs,
          r.cpuPerMessageUs > 0 ? s.cpuPerMessageUs / r.cpuPerMessageUs : 0);
      std::fflush(stdout);
    }
    std::printf("rate %d: %d players held at <= 60%% of two cores (largest count tried)\n", rate,
                held);
  }
  return 0;
}
