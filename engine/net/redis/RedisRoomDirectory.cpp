/*
 * Keeps a set of server ids, an expiring listing per server and an expiring key per room name in
 * Redis. Calls go through RunAll, which connects on demand, sends a batch and leaves the replies
 * to its caller to free. A failure there drops the connection through Lost, and calls come back
 * empty-handed until a later attempt, at least a second on, succeeds. Publish is the heartbeat
 * that renews the keys, Servers reads the listings back and prunes ids without one, and Claim and
 * Release each run a script on one name key.
 */
#include "engine/net/redis/RedisRoomDirectory.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/net/DirectoryListing.h"

namespace engine {
namespace {

// This set has no expiry of its own, so Servers takes out the ids whose listing has lapsed.
const std::string SERVERS_KEY = "citydrive:servers";
const std::string SERVER_PREFIX = "citydrive:server:";
const std::string ROOM_PREFIX = "citydrive:room:";
// Bounds the connection attempt and, through redisSetTimeout, each later read or write, since
// these calls block the caller.
constexpr int TIMEOUT_MS = 200;

// The holder after the attempt: the claimant when the name was free.
const char* CLAIM_SCRIPT =
    "local holder = redis.call('GET', KEYS[1]) "
    "if holder then return holder end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) "
    "return ARGV[1]";
// Deletes the name only while the given server still holds it. A late release cannot drop a name
// that lapsed and went to another server.
const char* RELEASE_SCRIPT =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end "
    "return 0";

struct ReplyFree {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// Splits the milliseconds into whole seconds and microseconds: 200 gives {0, 200000}.
timeval Timeout() {
  return {TIMEOUT_MS / 1000, (TIMEOUT_MS % 1000) * 1000};
}

// Passes explicit lengths, so an encoded listing with zero bytes inside arrives whole.
void Append(redisContext* context, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  // hiredis formats the command into its own output buffer here, so the pointer vectors may die on
  // return.
  redisAppendCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

}  // namespace

std::optional<RedisRoomDirectory::Address> RedisRoomDirectory::ParseUrl(const std::string& url,
                                                                        std::string& error) {
  const std::string scheme = "redis://";
  size_t colon = url.rfind(':');
  if (url.rfind(scheme, 0) != 0 || colon == std::string::npos || colon < scheme.size() + 1) {
    error = "\"" + url + "\" is not redis://HOST:PORT";
    return std::nullopt;
  }
  Address address;
  address.host = url.substr(scheme.size(), colon - scheme.size());
  const char* first = url.data() + colon + 1;
  const char* last = url.data() + url.size();
  unsigned port = 0;
  auto [end, ec] = std::from_chars(first, last, port);
  // Trailing text such as "6379/0" stops the parse before `last` and is refused, as are an empty
  // port and a number too large for `unsigned`.
  if (ec != std::errc() || end != last || port == 0 || port > 65535) {
    error = "\"" + url + "\" has no port in 1..65535";
    return std::nullopt;
  }
  address.port = static_cast<uint16_t>(port);
  return address;
}

RedisRoomDirectory::RedisRoomDirectory(Address address) : address_(std::move(address)) {}

RedisRoomDirectory::~RedisRoomDirectory() {
  if (context_) {
    redisFree(context_);
  }
}

std::string RedisRoomDirectory::Describe() const {
  return "redis://" + address_.host + ":" + std::to_string(address_.port);
}

bool RedisRoomDirectory::Connect() {
  if (context_) {
    return true;
  }
  // A lost directory is tried again at most once a second, so requests meanwhile cost nothing.
  auto now = std::chrono::steady_clock::now();
  if (now < nextAttempt_) {
    return false;
  }
  // Set before the attempt, so a failed one also starts the one-second wait.
  nextAttempt_ = now + std::chrono::seconds(1);
  redisContext* context = redisConnectWithTimeout(address_.host.c_str(), address_.port, Timeout());
  if (!context || context->err) {
    std::string why = context ? context->errstr : "out of memory";
    if (context) {
      redisFree(context);
    }
    // One warning per outage: the flag stays set through failed retries until Publish succeeds.
    if (!lossLogged_) {
      Log::Warning("room directory: cannot reach " + Describe() + " (" + why +
                   "); only this server's rooms can be joined until it answers");
      lossLogged_ = true;
    }
    return false;
  }
  redisSetTimeout(context, Timeout());
  context_ = context;
  return true;
}

void RedisRoomDirectory::Lost(const std::string& why) {
  if (context_) {
    redisFree(context_);
    context_ = nullptr;
  }
  nextAttempt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  Log::Warning("room directory: lost " + Describe() + " (" + why +
               "); only this server's rooms can be joined until it returns");
  lossLogged_ = true;
}

// Sends the commands as one pipeline, so a batch costs about one round trip. On success `replies`
// holds one reply per command in the same order, owned by the caller; on failure it is empty,
// though Redis may have carried out some of the commands.
bool RedisRoomDirectory::RunAll(const std::vector<std::vector<std::string>>& commands,
                                std::vector<redisReply*>& replies) {
  if (!Connect()) {
    return false;
  }
  for (const auto& args : commands) {
    Append(context_, args);
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    void* reply = nullptr;
    if (redisGetReply(context_, &reply) != REDIS_OK || !reply) {
      for (redisReply* r : replies) {
        freeReplyObject(r);
      }
      replies.clear();
      // The parameter is a std::string, so errstr is copied before Lost frees the context that
      // holds it.
      Lost(context_->errstr);
      return false;
    }
    replies.push_back(static_cast<redisReply*>(reply));
  }
  return true;
}

// The caller owns the reply; the methods below wrap it in Reply to free it.
redisReply* RedisRoomDirectory::Run(const std::vector<std::string>& args) {
  std::vector<redisReply*> replies;
  return RunAll({args}, replies) ? replies.front() : nullptr;
}

void RedisRoomDirectory::Publish(const ServerListing& self) {
  if (!Connect()) {
    return;
  }
  std::vector<uint8_t> bytes = wire::EncodeListing(self);
  std::vector<std::vector<std::string>> commands;
  // Sent on each heartbeat, so an id that Servers pruned returns with the server's next one.
  commands.push_back({"SADD", SERVERS_KEY, self.id});
  commands.push_back({"SET", SERVER_PREFIX + self.id, std::string(bytes.begin(), bytes.end()), "PX",
                      std::to_string(LISTING_TTL_MS)});
  for (const ListedRoom& room : self.listed) {
    commands.push_back(
        {"SET", ROOM_PREFIX + room.name, self.id, "PX", std::to_string(NAME_TTL_MS)});
  }
  std::vector<redisReply*> replies;
  if (!RunAll(commands, replies)) {
    return;
  }
  for (redisReply* reply : replies) {
    freeReplyObject(reply);
  }
  // Logs the first listing and the first one after a loss, not each heartbeat.
  if (!everListed_ || lossLogged_) {
    Log::Info("room directory: " + self.id + " listed on " + Describe());
    everListed_ = true;
    lossLogged_ = false;
  }
}

std::vector<ServerListing> RedisRoomDirectory::Servers() {
  std::vector<ServerListing> servers;
  Reply members(Run({"SMEMBERS", SERVERS_KEY}));
  if (!members || members->type != REDIS_REPLY_ARRAY) {
    return servers;
  }
  std::vector<std::string> ids;
  std::vector<std::vector<std::string>> gets;
  for (size_t i = 0; i < members->elements; ++i) {
    const redisReply* member = members->element[i];
    if (member->type == REDIS_REPLY_STRING) {
      ids.emplace_back(member->str, member->len);
      gets.push_back({"GET", SERVER_PREFIX + ids.back()});
    }
  }
  std::vector<redisReply*> replies;
  if (gets.empty() || !RunAll(gets, replies)) {
    return servers;
  }
  std::vector<std::vector<std::string>> gone;
  // Reply i answers the GET for ids[i]. Wrapping it at once frees it on each path through the
  // loop, `continue` included.
  for (size_t i = 0; i < replies.size(); ++i) {
    Reply reply(replies[i]);
    if (reply->type != REDIS_REPLY_STRING) {
      // Its listing lapsed: the server stopped renewing it.
      gone.push_back({"SREM", SERVERS_KEY, ids[i]});
      continue;
    }
    std::string error;
    std::optional<ServerListing> listing =
        wire::DecodeListing(reinterpret_cast<const uint8_t*>(reply->str), reply->len, error);
    if (!listing) {
      Log::Warning("room directory: skipped the unreadable listing of " + ids[i] + " (" + error +
                   ")");
      continue;
    }
    servers.push_back(std::move(*listing));
  }
  // Pruning is a courtesy: if it fails, the listings already decoded are still returned.
  std::vector<redisReply*> removed;
  if (!gone.empty() && RunAll(gone, removed)) {
    for (redisReply* reply : removed) {
      freeReplyObject(reply);
    }
  }
  return servers;
}

// Returns the holder's id, which equals `serverId` when the claim succeeded or was already held,
// and an empty string when Redis gave no usable answer.
std::string RedisRoomDirectory::Claim(const std::string& room, const std::string& serverId) {
  Reply reply(
      Run({"EVAL", CLAIM_SCRIPT, "1", ROOM_PREFIX + room, serverId, std::to_string(NAME_TTL_MS)}));
  if (!reply) {
    return {};
  }
  if (reply->type != REDIS_REPLY_STRING) {
    Log::Warning("room directory: claiming \"" + room + "\" got no holder back from " + Describe());
    return {};
  }
  return std::string(reply->str, reply->len);
}

void RedisRoomDirectory::Release(const std::string& room, const std::string& serverId) {
  Reply reply(Run({"EVAL", RELEASE_SCRIPT, "1", ROOM_PREFIX + room, serverId}));
}

}  // namespace engine
