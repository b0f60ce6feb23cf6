// citydrive-loadbench: headless bot players against the room server on loopback, beside a plain
// ENet relay of the same messages in the same run. Rooms of 20 streaming bots, every one
// streaming one car record (11 values) per tick, thinned to what changed as the game's client
// thins it (every car driving, or with --parked every car still), and in server runs one more
// player per room who keeps leaving and joining again. Prints, per tick rate and player count: the
// server thread's share of the one core it can use, every stream message sent in the measured
// window as delivered or lost, the latency bots see (p50/p99) and what the server adds up to its
// send flush, bytes per second down per player on the wire (headers included), and the server's
// cost per delivered message against the relay's. A run that loses a message fails. With
// --soak-seconds, instead: the citydrive-server binary behind a relay that delays every packet by
// 100 ms +- 20 ms and drops 3%, 1,000 bots sending reliable calls for that long; prints crashes,
// lost calls and the server's memory growth. With --processes, instead: one and then two
// citydrive-server processes sharing a room directory on a throwaway redis-server, each pinned to a
// core of its own, the bots on the other cores, following the servers' redirects as the game's
// client does; prints the players each holds with every message delivered and the server-added p99
// at most 1 ms (searched: counts rising, then halving the gap to the first that fails), and the
// ratio of two to one.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/baselines/EnetRelayBaseline.h"
#include "engine/core/Log.h"
#include "engine/net/EnetClientFleet.h"
#include "engine/net/EnetServerHost.h"
#include "engine/net/LossyRelay.h"
#include "engine/net/StreamDelta.h"
#include "engine/net/WireCodec.h"
#include "engine/net/redis/RedisRoomDirectory.h"
#include "game/online/OnlineVersion.h"
#include "game/online/RemoteCallNames.h"
#include "server/RedisProcess.h"
#include "server/ServerProcess.h"

namespace {

using namespace engine;
using bench::EnetRelayBaseline;
using Clock = std::chrono::steady_clock;

constexpr int ROOM_SIZE = 20;  // streaming players per room
constexpr int CHURNERS = 1;    // players per room who leave and join again (server runs)
constexpr int TICK_SLOTS = 256;
constexpr int ACTOR_SLOTS = 4096;  // actor numbers grow with every join
constexpr double CHURN_STAY_SECONDS = 0.5;
constexpr int64_t IP_UDP_HEADER_BYTES = 28;
constexpr double DRAIN_SECONDS = 0.5;  // for the window's last messages to arrive
constexpr int64_t FIRST_RECORD_DELAY_NS = 100'000'000;
constexpr int64_t RETRY_DELAY_NS = 50'000'000;
constexpr int DOWN_GOAL_BYTES = 16 * 1024;  // per player and second
constexpr double COST_GOAL = 1.5;           // the server's cost per message over the relay's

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

// Datagrams the kernel dropped for a full receive buffer, over every UDP socket of the machine.
int64_t UdpReceiveBufferDrops() {
  std::ifstream snmp("/proc/net/snmp");
  std::string line;
  std::vector<std::string> names;
  while (std::getline(snmp, line)) {
    if (line.rfind("Udp: ", 0) != 0) {
      continue;
    }
    std::istringstream fields(line.substr(5));
    std::vector<std::string> row{std::istream_iterator<std::string>(fields), {}};
    if (names.empty()) {
      names = row;
      continue;
    }
    auto at = std::find(names.begin(), names.end(), "RcvbufErrors");
    size_t index = static_cast<size_t>(at - names.begin());
    return index < row.size() ? std::atoll(row[index].c_str()) : 0;
  }
  return 0;
}

// The bench's own threads keep off the servers' two cores (0 and 1) where the machine has room.
bool SeparateCores() {
  return std::thread::hardware_concurrency() >= 4;
}

cpu_set_t Cores(int firstCore, int lastCore) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int core = firstCore; core <= lastCore; ++core) {
    CPU_SET(core, &set);
  }
  return set;
}

void PinThread(pthread_t thread, int firstCore, int lastCore) {
  cpu_set_t set = Cores(firstCore, lastCore);
  pthread_setaffinity_np(thread, sizeof(set), &set);
}

void PinProcess(pid_t pid, int core) {
  cpu_set_t set = Cores(core, core);
  sched_setaffinity(pid, sizeof(set), &set);
}

// What is measured runs before the machine's other work on its cores (where the bench may raise
// a priority), so a busy machine's compile jobs do not stand in its packets' way.
constexpr int MEASURED_NICENESS = -10;
std::atomic<bool> favourRefused{false};

void Favour(pid_t thread) {
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), MEASURED_NICENESS) != 0) {
    favourRefused = true;
  }
}

// A server (or the relay) on its own core runs as on a machine of its own: round-robin real
// time, which a nice level still shares with the machine's other work in slices of
// milliseconds. It sleeps whenever it has nothing to do, and the kernel keeps a share of every
// second for other work.
void FavourServer(pid_t thread) {
  sched_param param{};
  param.sched_priority = 10;
  if (sched_setscheduler(thread, SCHED_RR, &param) != 0) {
    Favour(thread);
  }
}

enum class Mode { SERVER, RELAY };

struct Bot {
  int global = 0;
  int room = 0;
  int connection = 0;  // in its thread's fleet
  bool churner = false;
  enum class Phase {
    CONNECTING,
    GREETING,
    ON_MASTER,
    JOINING,
    READY,
    LEAVING
  } phase = Phase::CONNECTING;
  int32_t actor = 0;
  int32_t tick = 0;
  int64_t nextSendNs = 0;
  int64_t leaveAtNs = 0;  // churners
  int64_t retryAtNs = 0;  // after a refused room request
  bool greeted = false;
  int64_t sent[TICK_SLOTS] = {};
};

struct Shared {
  Mode mode = Mode::SERVER;
  bool soak = false;    // reliable calls instead of streams
  bool parked = false;  // the cars keep still: their records thin to nearly nothing
  // The server binary (its content version), whose rooms are created only once every bot is
  // connected, so the servers' loads are even when rooms are placed.
  bool binary = false;
  std::atomic<int> greeted{0};
  std::atomic<int64_t> allGreetedNs{0};
  std::string roomPrefix = "bench-";  // runs sharing a directory name their rooms apart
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
  int streamers = 0;  // bots 0.. streamers-1 stream; the rest churn
  // Per streaming bot: the first and last tick it sent in the measured window (-1: none yet).
  std::vector<std::atomic<int32_t>> firstTick;
  std::vector<std::atomic<int32_t>> lastTick;
  std::atomic<int64_t> expected{0};   // deliveries the window's messages owe
  std::atomic<int64_t> delivered{0};  // of those, arrived
  std::atomic<int64_t> wireBytesDown{0};
  std::atomic<int64_t> joins{0};    // churners' joins in the window
  std::atomic<int> disconnects{0};  // connections the server or a timeout ended
  std::atomic<int> redirects{0};
  std::mutex samplesMutex;
  std::vector<double> latencyUs;
};

// A car's record of one tick, as the networked car writes it: body position, rotation and
// velocity, then each wheel's local position and world rotation. A driving car circles at
// 15 m/s with its wheels turning; a parked one keeps its pose. `lap` spreads the cars.
std::vector<NetValue> CarRecord(int32_t tick, int32_t lap, bool driving) {
  constexpr float RADIUS = 60, SPEED = 15, WHEEL_RADIUS = 0.35f, TICK_SECONDS = 0.1f;
  float t = driving ? tick * TICK_SECONDS : 0;
  float angle = lap * 0.37f + t * SPEED / RADIUS;
  float spin = t * SPEED / WHEEL_RADIUS;
  Quaternion body{0, std::sin(angle / 2), 0, std::cos(angle / 2)};
  Quaternion wheel = body * Quaternion{std::sin(spin / 2), 0, 0, std::cos(spin / 2)};
  std::vector<NetValue> values;
  values.push_back(NetValue(Vector3{RADIUS * std::cos(angle), 0.4f, RADIUS * std::sin(angle)}));
  values.push_back(NetValue(body));
  values.push_back(NetValue(driving ? Vector3{-SPEED * std::sin(angle), 0, SPEED * std::cos(angle)}
                                    : Vector3{}));
  for (float side : {-0.8f, 0.8f}) {
    for (float axle : {1.3f, -1.3f}) {
      values.push_back(NetValue(Vector3{side, -0.3f, axle}));
      values.push_back(NetValue(wheel));
    }
  }
  return values;
}

void Send(EnetClientFleet& fleet, const Bot& bot, const std::vector<uint8_t>& bytes,
          bool reliable) {
  fleet.Send(bot.connection, bytes, reliable ? Delivery::RELIABLE : Delivery::SEQUENCED);
}

int StreamersInRoom(const Shared& shared, int room) {
  return std::min(shared.streamers, (room + 1) * ROOM_SIZE) - room * ROOM_SIZE;
}

// A stream message from `sender` counts when it was sent in the measured window.
bool InWindow(const Shared& shared, int sender, int32_t tick) {
  int32_t first = shared.firstTick[sender].load();
  return first >= 0 && tick >= first && tick <= shared.lastTick[sender].load();
}

int64_t WireBytesIn(const EnetClientFleet& fleet) {
  EnetClientFleet::WireCounts c = fleet.Counts();
  return static_cast<int64_t>(c.bytesIn) +
         IP_UDP_HEADER_BYTES * static_cast<int64_t>(c.datagramsIn);
}

// One thread's bots: whole rooms, on one client host.
void RunBots(Shared& shared, std::vector<int> mine, uint16_t port) {
  Favour(gettid());  // a starved bot thread would send its players' ticks in bursts
  EnetClientFleet fleet;
  fleet.Connect("127.0.0.1", port, static_cast<int>(mine.size()));
  for (size_t i = 0; i < mine.size(); ++i) {
    shared.bots[mine[i]].connection = static_cast<int>(i);
  }
  std::vector<double> samples;
  StreamDelta streams;  // the bots thin their records as the game's client does
  int64_t period = 1'000'000'000LL / shared.rate;
  bool wasMeasuring = false;
  int64_t wireAtStart = 0;
  auto onEvent = [&](const EnetClientFleet::Event& event) {
    Bot* bot = &shared.bots[mine[event.connection]];
    if (event.kind == EnetClientFleet::Event::Kind::CONNECTED) {
      if (shared.mode == Mode::RELAY) {
        uint32_t group = static_cast<uint32_t>(bot->room);
        Send(fleet, *bot,
             std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&group),
                                  reinterpret_cast<uint8_t*>(&group) + 4),
             true);
        bot->phase = Bot::Phase::READY;
        bot->nextSendNs = NowNs() + (bot->global * 7919LL) % period;
        shared.ready++;
      } else {
        int32_t content = shared.soak || shared.binary ? game::OnlineVersion::CONTENT : 0;
        Send(fleet, *bot,
             wire::Encode(wire::Hello{wire::PROTOCOL_VERSION, content, "bench", "1.0", "bot"}),
             true);
        bot->phase = Bot::Phase::GREETING;
      }
    } else if (event.kind == EnetClientFleet::Event::Kind::DISCONNECTED) {
      shared.disconnects++;
      if (bot->phase == Bot::Phase::CONNECTING && !shared.stop) {
        // A connection attempt that timed out on a busy machine: again.
        fleet.Reconnect(bot->connection, "127.0.0.1", port);
      }
    } else if (event.kind == EnetClientFleet::Event::Kind::RECEIVED) {
      int64_t now = NowNs();
      wire::DecodeResult decoded = wire::Decode(event.data, event.size);
      if (decoded.status != wire::DecodeStatus::OK) {
        return;
      }
      wire::WireMessage& m = *decoded.message;
      int senderBot = -1;
      int32_t tick = 0;
      if (auto* relayed = std::get_if<wire::Serialize>(&m)) {
        senderBot = relayed->entries.empty() ? -1 : relayed->entries[0].viewId / 1000;
        tick = relayed->tick;
      } else if (auto* stream = std::get_if<wire::Serialized>(&m)) {
        auto& actors = shared.roomActors[bot->room];
        senderBot = stream->sender >= 0 && stream->sender < static_cast<int32_t>(actors.size())
                        ? actors[stream->sender].load()
                        : -1;
        tick = stream->tick;
      } else if (auto* call = std::get_if<wire::RemoteCallRelayed>(&m)) {
        auto& actors = shared.roomActors[bot->room];
        senderBot = call->sender >= 0 && call->sender < static_cast<int32_t>(actors.size())
                        ? actors[call->sender].load()
                        : -1;
        tick = call->args.empty() ? 0 : call->args[0].AsInt();
      } else if (std::get_if<wire::Welcome>(&m)) {
        bot->phase = Bot::Phase::ON_MASTER;
        if (!bot->greeted && ++shared.greeted == shared.players) {
          shared.allGreetedNs = NowNs();
        }
        bot->greeted = true;
      } else if (auto* redirect = std::get_if<wire::Redirect>(&m)) {
        // As the game's client does: connect there and ask again for the same room.
        bot->phase = Bot::Phase::CONNECTING;
        shared.redirects++;
        if (!fleet.Reconnect(bot->connection, redirect->host,
                             static_cast<uint16_t>(redirect->port))) {
          shared.disconnects++;
        }
      } else if (auto* joined = std::get_if<wire::Joined>(&m)) {
        bot->actor = joined->localActor;
        bot->phase = Bot::Phase::READY;
        if (bot->churner) {
          bot->leaveAtNs = now + static_cast<int64_t>(CHURN_STAY_SECONDS * 1e9);
          if (shared.measuring) {
            shared.joins++;
          }
          if (bot->tick++ == 0) {
            shared.ready++;
          }
          return;
        }
        if (bot->actor >= 0 && bot->actor < ACTOR_SLOTS) {
          shared.roomActors[bot->room][bot->actor] = bot->global;
        }
        shared.roomOpen[bot->room] = true;
        int32_t view = bot->actor * VIEWS_PER_ACTOR + 1;
        Send(fleet, *bot, wire::Encode(wire::Instantiate{{"Car", {view}, {}, {}, 0, {}}}), true);
        // The records go on another channel: they start once the instantiation is surely in.
        bot->nextSendNs = now + FIRST_RECORD_DELAY_NS + (bot->global * 7919LL) % period;
        shared.ready++;
      } else if (std::get_if<wire::Left>(&m)) {
        bot->phase = Bot::Phase::ON_MASTER;  // and in again
      } else if (std::get_if<wire::OperationFailed>(&m)) {
        bot->phase = Bot::Phase::ON_MASTER;  // try again soon, not at once
        bot->retryAtNs = now + RETRY_DELAY_NS;
      }
      if (!bot->churner && senderBot >= 0 && senderBot < shared.streamers &&
          InWindow(shared, senderBot, tick)) {
        shared.delivered++;
        int64_t sent = shared.bots[senderBot].sent[tick % TICK_SLOTS];
        if (sent > 0 && samples.size() < 200000) {
          samples.push_back((now - sent) / 1000.0);
        }
      }
    }
  };
  while (!shared.stop) {
    fleet.Poll(onEvent);
    bool measuring = shared.measuring;
    if (measuring != wasMeasuring) {
      if (measuring) {
        wireAtStart = WireBytesIn(fleet);
      } else {
        shared.wireBytesDown += WireBytesIn(fleet) - wireAtStart;
      }
      wasMeasuring = measuring;
    }
    int64_t now = NowNs();
    for (int index : mine) {
      Bot& bot = shared.bots[index];
      if (bot.churner && bot.phase == Bot::Phase::READY && now >= bot.leaveAtNs) {
        Send(fleet, bot, wire::Encode(wire::LeaveRoom{}), true);
        bot.phase = Bot::Phase::LEAVING;
      } else if (bot.phase == Bot::Phase::ON_MASTER && now >= bot.retryAtNs) {
        // A second for the servers' listings to show every connection.
        bool creator = !bot.churner && bot.global % ROOM_SIZE == 0 &&
                       (!shared.binary ||
                        (shared.allGreetedNs > 0 && now > shared.allGreetedNs + 1'000'000'000LL));
        std::string name = shared.roomPrefix + std::to_string(bot.room);
        if (creator) {
          Send(fleet, bot,
               wire::Encode(
                   wire::CreateRoom{name, {}, {{}, {}, ROOM_SIZE + CHURNERS, true, true}, {}}),
               true);
          bot.phase = Bot::Phase::JOINING;
        } else if (shared.roomOpen[bot.room]) {
          Send(fleet, bot, wire::Encode(wire::JoinRoom{name, {}}), true);
          bot.phase = Bot::Phase::JOINING;
        }
      } else if (!bot.churner && bot.phase == Bot::Phase::READY && now >= bot.nextSendNs) {
        // Ticks missed while the thread waited for a core are skipped, as the game skips them:
        // a burst of catching up is no player's traffic.
        while (bot.nextSendNs <= now) {
          bot.nextSendNs += period;
        }
        ++bot.tick;
        int32_t view =
            shared.mode == Mode::RELAY ? bot.global * 1000 + 1 : bot.actor * VIEWS_PER_ACTOR + 1;
        if (measuring) {
          if (shared.firstTick[index] < 0) {
            shared.firstTick[index] = bot.tick;
          }
          shared.lastTick[index] = bot.tick;
          shared.expected += StreamersInRoom(shared, bot.room) - 1;
        }
        bot.sent[bot.tick % TICK_SLOTS] = NowNs();
        if (shared.soak) {
          Send(fleet, bot,
               wire::Encode(wire::RemoteCall{view,
                                             std::string(game::RemoteCallNames::CHAT),
                                             static_cast<int32_t>(RemoteTarget::OTHERS),
                                             {NetValue(bot.tick)}}),
               true);
        } else {
          std::vector<NetValue> record =
              streams.Thin(view, CarRecord(bot.tick, bot.global, !shared.parked));
          Send(fleet, bot, wire::Encode(wire::Serialize{bot.tick, {{view, std::move(record)}}}),
               false);
        }
      }
    }
    fleet.Flush();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  {
    std::lock_guard lock(shared.samplesMutex);
    shared.latencyUs.insert(shared.latencyUs.end(), samples.begin(), samples.end());
  }
}

struct Result {
  bool ok = false;
  double cpuShare = 0;  // of the one core the server's thread can use
  int64_t expected = 0;
  int64_t delivered = 0;
  int64_t joins = 0;
  double p50 = 0, p99 = 0;
  double bytesPerPlayer = 0;
  double cpuPerMessageUs = 0;
  double serverP50 = 0, serverP99 = 0;  // added inside the server
  double serverWallP99 = 0;             // the same with the waits for a core
  int64_t udpDrops = 0;                 // machine-wide, in the window and its drain
};

// Rooms of bots, churners included in server runs; returns the number of rooms.
bool parkedCars = false;  // --parked

int Prepare(Shared& shared, Mode mode, int players, int rate) {
  shared.mode = mode;
  shared.parked = parkedCars;
  shared.rate = rate;
  int rooms = (players + ROOM_SIZE - 1) / ROOM_SIZE;
  int churners = mode == Mode::SERVER ? rooms * CHURNERS : 0;
  shared.streamers = players;
  shared.players = players + churners;
  shared.roomActors = std::vector<std::vector<std::atomic<int>>>(rooms);
  for (auto& actors : shared.roomActors) {
    actors = std::vector<std::atomic<int>>(ACTOR_SLOTS);
    for (auto& a : actors) {
      a = -1;
    }
  }
  shared.roomOpen = std::vector<std::atomic<bool>>(rooms);
  shared.firstTick = std::vector<std::atomic<int32_t>>(players);
  shared.lastTick = std::vector<std::atomic<int32_t>>(players);
  for (int i = 0; i < players; ++i) {
    shared.firstTick[i] = -1;
    shared.lastTick[i] = -1;
  }
  shared.bots.resize(shared.players);
  for (int i = 0; i < shared.players; ++i) {
    Bot& bot = shared.bots[i];
    bot.global = i;
    bot.churner = i >= players;
    bot.room = bot.churner ? (i - players) / CHURNERS : i / ROOM_SIZE;
  }
  return rooms;
}

// Whole rooms per thread, each thread one client host; thread t's bots meet ports[t % size].
std::vector<std::thread> StartBots(Shared& shared, int rooms, int botThreads,
                                   const std::vector<uint16_t>& ports) {
  int players = shared.streamers;
  int churners = shared.players - players;
  std::vector<std::thread> bots;
  for (int t = 0; t < botThreads; ++t) {
    std::vector<int> mine;
    for (int room = t; room < rooms; room += botThreads) {
      for (int i = room * ROOM_SIZE; i < std::min(players, (room + 1) * ROOM_SIZE); ++i) {
        mine.push_back(i);
      }
      for (int c = 0; c < churners / std::max(1, rooms); ++c) {
        mine.push_back(players + room * CHURNERS + c);
      }
    }
    bots.emplace_back(RunBots, std::ref(shared), mine, ports[t % ports.size()]);
  }
  return bots;
}

void PrintPhases(const char* run, const Shared& shared) {
  int phases[6] = {};
  for (const Bot& bot : shared.bots) {
    ++phases[static_cast<int>(bot.phase)];
  }
  std::printf(
      "%s: bots by phase: connecting %d, greeting %d, on master %d, joining %d, ready %d, "
      "leaving %d; connections ended %d\n",
      run, phases[0], phases[1], phases[2], phases[3], phases[4], phases[5],
      shared.disconnects.load());
}

bool WaitReady(const Shared& shared, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (shared.ready < shared.players && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return shared.ready >= shared.players;
}

Result RunOnce(Mode mode, int players, int rate, double seconds, int botThreads) {
  Shared shared;
  int rooms = Prepare(shared, mode, players, rate);

  std::atomic<bool> stopServer{false};
  std::unique_ptr<EnetServerHost> server;
  EnetRelayBaseline relay;
  std::thread serverThread;
  if (mode == Mode::SERVER) {
    ServerSettings settings;
    settings.limits.maxClients = shared.players + 16;
    settings.limits.maxPeersPerAddress = shared.players + 16;
    settings.limits.maxRooms = rooms + 16;
    server = std::make_unique<EnetServerHost>(settings);
    if (!server->Start("127.0.0.1", 0)) {
      return {};
    }
    shared.port = server->Port();
    serverThread = std::thread([&] {
      FavourServer(gettid());
      server->Run(stopServer);
    });
  } else {
    if (!relay.Start(shared.players)) {
      return {};
    }
    shared.port = relay.Port();
    serverThread = std::thread([&] {
      FavourServer(gettid());
      relay.Run(stopServer);
    });
  }

  if (SeparateCores()) {
    PinThread(serverThread.native_handle(), 0, 0);
  }
  std::vector<std::thread> bots = StartBots(shared, rooms, botThreads, {shared.port});

  Result result;
  if (WaitReady(shared, 30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int64_t dropsStart = UdpReceiveBufferDrops();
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
    std::this_thread::sleep_for(std::chrono::duration<double>(DRAIN_SECONDS));
    result.udpDrops = UdpReceiveBufferDrops() - dropsStart;
    result.ok = true;
    result.cpuShare = cpu / wall;
    result.bytesPerPlayer = static_cast<double>(shared.wireBytesDown) / wall / shared.players;
    result.expected = shared.expected;
    result.delivered = shared.delivered;
    result.joins = shared.joins;
    result.cpuPerMessageUs = result.delivered > 0 ? cpu * 1e6 / result.delivered : 0;
  }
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
    result.serverWallP99 = delay.wallP99Microseconds;
  }
  std::vector<double>& lat = shared.latencyUs;
  if (!lat.empty()) {
    std::sort(lat.begin(), lat.end());
    result.p50 = lat[lat.size() / 2];
    result.p99 = lat[std::min(lat.size() - 1, lat.size() * 99 / 100)];
  }
  return result;
}

// The soak: the server binary behind a lossy relay, every bot's calls counted; true when nothing
// crashed, nothing was lost and the server's memory grew by under 5%.
bool RunSoak(const std::string& serverBinary, int players, int rate, double seconds,
             int botThreads) {
  Shared shared;
  shared.soak = true;
  int rooms = Prepare(shared, Mode::SERVER, players, rate);
  std::string peers = std::to_string(shared.players + 16);
  citydrive::ServerProcess server(serverBinary, {"--max-players", peers, "--max-peers-per-address",
                                                 peers, "--max-rooms", std::to_string(rooms + 16)});
  if (server.Port() == 0) {
    std::printf("soak: %s did not start\n", serverBinary.c_str());
    return false;
  }
  LossyRelay relay(server.Port(), RelayConditions{});
  relay.Start();
  shared.port = relay.Port();
  std::vector<std::thread> bots = StartBots(shared, rooms, botThreads, {shared.port});
  bool joined = WaitReady(shared, 60);
  long startKb = 0, endKb = 0;
  bool crashed = false;
  if (joined) {
    // Settle first: the allocator's working set for this load is not growth.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    startKb = server.ResidentKb();
    shared.measuring = true;
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end && !crashed) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      crashed = !server.Alive();
    }
    shared.measuring = false;
    endKb = server.ResidentKb();
    // Resends on a lossy line take a few round trips.
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  shared.stop = true;
  for (auto& t : bots) {
    t.join();
  }
  crashed = crashed || !server.Alive();
  PrintPhases("soak", shared);
  LossyRelay::Counts line = relay.Totals();
  relay.Stop();
  int status = server.Stop();
  double load[1] = {0};
  getloadavg(load, 1);
  std::printf("soak: machine load average %.1f on %u cores\n", load[0],
              std::thread::hardware_concurrency());
  int64_t lost = shared.expected - shared.delivered;
  double growth = startKb > 0 ? 100.0 * (endKb - startKb) / startKb : 0;
  std::printf(
      "soak: %d players (%d joining again), %d calls/s each, %.0f s through a relay of 100 ms +- "
      "20 ms and 3%% loss (%lld packets relayed, %lld dropped, %lld refused by a full socket)\n"
      "soak: %s; crashes %d (exit status %d); calls %lld, delivered %lld, lost %lld; server "
      "memory %ld KB -> %ld KB (%+.1f%%)\n",
      shared.streamers, shared.players - shared.streamers, rate, seconds,
      static_cast<long long>(line.relayed), static_cast<long long>(line.dropped),
      static_cast<long long>(line.unsent),
      joined ? "every bot joined"
             : ("only " + std::to_string(shared.ready.load()) + " bots joined").c_str(),
      crashed ? 1 : 0, status, static_cast<long long>(shared.expected),
      static_cast<long long>(shared.delivered), static_cast<long long>(lost), startKb, endKb,
      growth);
  return joined && !crashed && lost == 0 && shared.expected > 0 && growth < 5;
}

struct ProcessesResult {
  bool ok = false;
  int64_t expected = 0;
  int64_t delivered = 0;
  double p99 = 0;            // bots' latency
  double worstAddedP99 = 0;  // the worst server's own share
  double worstWallP99 = 0;   // the same with its waits for a core
  double worstCpuShare = 0;  // of the one core each process has
  int64_t udpDrops = 0;      // machine-wide, in the window and its drain
  int redirects = 0;
};

// `processes` server binaries on cores 0.., sharing the directory at `redisUrl`; rooms are spread
// by bot thread, and placed by the directory among the servers.
ProcessesResult RunProcesses(const std::string& binary, const std::string& redisUrl, int processes,
                             int players, int rate, double seconds, int botThreads) {
  Shared shared;
  shared.binary = true;
  static int run = 0;
  shared.roomPrefix = "bench-" + std::to_string(++run) + "-";
  int rooms = Prepare(shared, Mode::SERVER, players, rate);
  std::string peers = std::to_string(shared.players + 16);
  std::vector<std::unique_ptr<citydrive::ServerProcess>> servers;
  std::vector<uint16_t> ports;
  for (int i = 0; i < processes; ++i) {
    servers.push_back(std::make_unique<citydrive::ServerProcess>(
        binary, std::vector<std::string>{"--directory", redisUrl, "--report-delay", "--max-players",
                                         peers, "--max-peers-per-address", peers, "--max-rooms",
                                         std::to_string(rooms + 16)}));
    if (servers.back()->Port() == 0) {
      return {};
    }
    PinProcess(servers.back()->Pid(), i);
    FavourServer(servers.back()->Pid());
    ports.push_back(servers.back()->Port());
  }
  std::vector<std::thread> bots = StartBots(shared, rooms, botThreads, ports);
  ProcessesResult result;
  if (WaitReady(shared, 60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int64_t dropsStart = UdpReceiveBufferDrops();
    std::vector<double> cpuStart;
    for (auto& server : servers) {
      cpuStart.push_back(server->CpuSeconds());
      kill(server->Pid(), SIGUSR1);
    }
    auto wallStart = Clock::now();
    shared.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    shared.measuring = false;
    double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    for (size_t i = 0; i < servers.size(); ++i) {
      kill(servers[i]->Pid(), SIGUSR2);
      result.worstCpuShare =
          std::max(result.worstCpuShare, (servers[i]->CpuSeconds() - cpuStart[i]) / wall);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(DRAIN_SECONDS));
    result.udpDrops = UdpReceiveBufferDrops() - dropsStart;
    result.ok = true;
    result.expected = shared.expected;
    result.delivered = shared.delivered;
    result.redirects = shared.redirects;
  } else {
    PrintPhases("processes", shared);
  }
  shared.stop = true;
  for (auto& t : bots) {
    t.join();
  }
  for (auto& server : servers) {
    server->Stop();
    // "citydrive-server added delay: N packets, p50 X us, p99 Y us (wall clock p99 Z us)"
    const std::string& out = server->LaterOutput();
    auto figure = [&](const char* label) {
      size_t at = out.find(label);
      return at == std::string::npos ? 1e9 : std::atof(out.c_str() + at + std::strlen(label));
    };
    result.worstAddedP99 = std::max(result.worstAddedP99, figure(", p99 "));
    result.worstWallP99 = std::max(result.worstWallP99, figure("wall clock p99 "));
  }
  // The stopped servers' listings expire before the next run, or its rooms would be sent to them.
  std::this_thread::sleep_for(std::chrono::milliseconds(RedisRoomDirectory::LISTING_TTL_MS + 500));
  std::vector<double>& lat = shared.latencyUs;
  if (!lat.empty()) {
    std::sort(lat.begin(), lat.end());
    result.p99 = lat[std::min(lat.size() - 1, lat.size() * 99 / 100)];
  }
  return result;
}

// The most players a setup holds: `counts` are tried rising until one fails, then the gap between
// the last that held and the first that failed is halved down to a room or 5%.
int SearchHeld(const std::vector<int>& counts, const std::function<bool(int)>& holds) {
  int held = 0;
  int failed = 0;
  for (int count : counts) {
    if (!holds(count)) {
      failed = count;
      break;
    }
    held = count;
  }
  while (failed > 0) {
    int step = std::max(ROOM_SIZE, held / 20);
    int middle = (held + failed) / 2 / ROOM_SIZE * ROOM_SIZE;
    if (failed - held <= step || middle <= held) {
      break;
    }
    (holds(middle) ? held : failed) = middle;
  }
  return held;
}

// One process against two: the most players each holds, every message delivered and the
// server-added p99 at most 1 ms; true when two hold at least 1.8 times what one holds. Two
// processes are tried at twice each count.
bool RunScaleOut(const std::vector<int>& playerCounts, int rate, double seconds, int botThreads) {
  unsigned cores = std::thread::hardware_concurrency();
  if (!SeparateCores()) {
    std::printf("processes: needs 4 cores (2 for the servers, the rest for the bots)\n");
    return false;
  }
  citydrive::RedisProcess redis(CITYDRIVE_REDIS_SERVER);
  if (!redis.Start()) {
    std::printf("processes: needs redis-server (scripts/setup installs it)\n");
    return false;
  }
  std::printf(
      "Servers on cores 0 and 1, bots and redis on cores 2-%u. udp drops: datagrams the kernel "
      "dropped for a full receive buffer, machine-wide (other work's included).\n",
      cores - 1);
  std::printf("%9s %7s | %9s %7s %8s %9s %9s %8s %9s %9s | %s\n", "processes", "players",
              "delivered", "lost", "p99 us", "added99", "wall99", "max cpu", "redirects",
              "udp drops", "holds");
  int held[3] = {0, 0, 0};
  for (int processes : {1, 2}) {
    std::vector<int> counts;
    for (int players : playerCounts) {
      counts.push_back(players * processes);
    }
    held[processes] = SearchHeld(counts, [&](int players) {
      ProcessesResult r = RunProcesses(CITYDRIVE_SERVER_BINARY, redis.Url(), processes, players,
                                       rate, seconds, botThreads);
      int64_t lost = r.expected - r.delivered;
      bool pass = r.ok && lost == 0 && r.expected > 0 && r.worstAddedP99 <= 1000;
      if (!r.ok) {
        std::printf("%9d %7d | bots could not all join\n", processes, players);
      } else {
        std::printf("%9d %7d | %9lld %7lld %8.0f %9.1f %9.1f %7.1f%% %9d %9lld | %s\n", processes,
                    players, static_cast<long long>(r.delivered), static_cast<long long>(lost),
                    r.p99, r.worstAddedP99, r.worstWallP99, r.worstCpuShare * 100, r.redirects,
                    static_cast<long long>(r.udpDrops), pass ? "yes" : "no");
      }
      std::fflush(stdout);
      return pass;
    });
  }
  double ratio = held[1] > 0 ? static_cast<double>(held[2]) / held[1] : 0;
  std::printf(
      "rate %d: one process holds %d players, two hold %d: %.2fx (goal 1.8x; every message "
      "delivered, server-added p99 <= 1 ms)\n",
      rate, held[1], held[2], ratio);
  return ratio >= 1.8;
}

int Finish(bool ok) {
  if (favourRefused) {
    std::printf("note: the measured servers ran at the normal priority (raising it was refused)\n");
  }
  return ok ? 0 : 1;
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
  double soakSeconds = 0;
  app.add_option("--soak-seconds", soakSeconds,
                 "instead: a soak of the server binary behind a lossy relay for this long, with "
                 "the first of --players and --rates (0: off). The relay is one thread: 1,000 "
                 "bots fit at --rates 2 (38 calls a second reach each bot)");
  bool processes = false;
  app.add_flag("--processes", processes,
               "instead: one and then two server binaries sharing a Redis room directory, one core "
               "each, at the first of --rates: --players counts per process, tried rising, the "
               "gap to the first that fails halved");
  app.add_flag("--parked", parkedCars,
               "every car keeps still (else every car drives: every value but the wheels' "
               "positions changes on every tick)");
  CLI11_PARSE(app, argc, argv);

  Log::SetConsoleEnabled(false);
  if (SeparateCores()) {
    // Every thread and child started from here on inherits this; servers are pinned apart.
    PinThread(pthread_self(), 2, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  }
  if (processes) {
    return Finish(RunScaleOut(playerCounts, rates.front(), seconds, botThreads));
  }
  if (soakSeconds > 0) {
    return Finish(RunSoak(CITYDRIVE_SERVER_BINARY, playerCounts.front(), rates.front(), soakSeconds,
                          botThreads));
  }
  std::printf(
      "Bot latency includes the bots' own loop; 'added' is the server's share (socket read to "
      "its send flush) less its waits for a core, wall99 with them;\n"
      "lost: stream messages of the window that never reached a room mate; B/s/plr: bytes down "
      "per player on the wire, headers included;\n"
      "us/msg is the service's CPU per message delivered to a bot; cost x is server over relay; "
      "joins: churn joins in the window;\n"
      "udp drops: datagrams the kernel dropped for a full receive buffer, machine-wide.\n"
      "Goals: every message delivered, down <= %d B/s per player, added p99 <= 1 ms, server "
      "thread <= 60%% of its core, cost <= %.1fx the relay.\n",
      DOWN_GOAL_BYTES, COST_GOAL);
  std::printf(
      "%5s %7s | %8s %9s %7s %6s %8s %8s %8s %8s %8s %8s %7s %6s | %8s %7s %8s %7s | %6s | %s\n",
      "rate", "players", "srv cpu", "delivered", "lost", "joins", "p50 us", "p99 us", "added50",
      "added99", "wall99", "B/s/plr", "us/msg", "udp dr", "rly cpu", "lost", "p99 us", "us/msg",
      "cost x", "goals missed");
  bool allDelivered = true;
  for (int rate : rates) {
    int held = 0;
    for (int players : playerCounts) {
      Result s = RunOnce(Mode::SERVER, players, rate, seconds, botThreads);
      Result r = RunOnce(Mode::RELAY, players, rate, seconds, botThreads);
      if (!s.ok || !r.ok) {
        std::printf("%5d %7d | bots could not all join: FAIL\n", rate, players);
        allDelivered = false;
        continue;
      }
      int64_t lost = s.expected - s.delivered;
      int64_t relayLost = r.expected - r.delivered;
      double cost = r.cpuPerMessageUs > 0 ? s.cpuPerMessageUs / r.cpuPerMessageUs : 0;
      std::string missed;
      auto miss = [&](bool met, const char* goal) {
        missed += met ? "" : (missed.empty() ? "" : ", ") + std::string(goal);
      };
      miss(lost == 0 && s.expected > 0, "messages lost");
      miss(s.bytesPerPlayer <= DOWN_GOAL_BYTES, "down");
      miss(s.serverP99 <= 1000, "added p99");
      miss(s.cpuShare <= 0.6, "cpu");
      miss(cost <= COST_GOAL, "cost");
      allDelivered = allDelivered && lost == 0 && s.expected > 0;
      if (lost == 0 && s.expected > 0 && s.cpuShare <= 0.6 && s.serverP99 <= 1000) {
        held = players;
      }
      std::printf(
          "%5d %7d | %7.1f%% %9lld %7lld %6lld %8.0f %8.0f %8.1f %8.1f %8.1f %8.0f %7.2f %6lld | "
          "%7.1f%% %7lld %8.0f %7.2f | %6.2f | %s\n",
          rate, players, s.cpuShare * 100, static_cast<long long>(s.delivered),
          static_cast<long long>(lost), static_cast<long long>(s.joins), s.p50, s.p99, s.serverP50,
          s.serverP99, s.serverWallP99, s.bytesPerPlayer, s.cpuPerMessageUs,
          static_cast<long long>(s.udpDrops), r.cpuShare * 100, static_cast<long long>(relayLost),
          r.p99, r.cpuPerMessageUs, cost, missed.empty() ? "none" : missed.c_str());
      std::fflush(stdout);
    }
    std::printf(
        "rate %d: %d players held (every message delivered, added p99 <= 1 ms, server thread <= "
        "60%% of its one core; largest count tried)\n",
        rate, held);
  }
  return Finish(allDelivered);
}
