/*
 * Keeps one list of live receivers per thread, which the constructors extend and the destructor
 * shrinks, and finds a receiver's remote operations by name for the service to run.
 */
#include "engine/net/NetworkReceiver.h"

#include <algorithm>

#include "engine/net/RemoteCallRegistry.h"

namespace engine {
namespace {

// Receivers in the order they were made. A thread runs one engine at a time.
std::vector<NetworkReceiver*>& Receivers() {
  thread_local std::vector<NetworkReceiver*> receivers;
  return receivers;
}

}  // namespace

NetworkReceiver::NetworkReceiver() {
  Receivers().push_back(this);
}

NetworkReceiver::NetworkReceiver(const NetworkReceiver& other) : Component(other) {
  CopyFields(*this, other);
  Receivers().push_back(this);
}

NetworkReceiver::~NetworkReceiver() {
  auto& receivers = Receivers();
  auto it = std::find(receivers.rbegin(), receivers.rend(), this);
  if (it != receivers.rend()) {
    // A reverse iterator's base() points one past its element, so stepping on once first gives the
    // forward position of this receiver; the others keep their order.
    receivers.erase(std::next(it).base());
  }
}

std::vector<Ref<NetworkReceiver>> NetworkReceiver::All() {
  std::vector<Ref<NetworkReceiver>> out;
  out.reserve(Receivers().size());
  for (NetworkReceiver* receiver : Receivers()) {
    // The caller gets its own list of Refs, so callbacks may make or destroy receivers while it
    // walks them.
    out.emplace_back(receiver);
  }
  return out;
}

bool NetworkReceiver::HasRemoteCall(std::string_view name) const {
  return std::any_of(remoteCalls_.begin(), remoteCalls_.end(),
                     [&](const RemoteCall& c) { return c.name == name; });
}

bool NetworkReceiver::RunRemoteCall(std::string_view name, const std::vector<NetValue>& args,
                                    const std::function<NetworkPlayer(int32_t)>& resolve,
                                    std::string& error, const NetworkPlayer& sender) {
  for (const RemoteCall& c : remoteCalls_) {
    // The first definition of a name wins; a later one with the same name is not reached, even
    // when the first refuses the arguments.
    if (c.name == name) {
      remoteCaller_ = sender;
      // Cleared however the operation ends, a throw included.
      struct Clear {
        NetworkPlayer& caller;
        ~Clear() { caller = {}; }
      } clear{remoteCaller_};
      return c.call(*this, args, resolve, error);
    }
  }
  error = "no such operation";
  return false;
}

void NetworkReceiver::RegisterRemoteCallName(std::string_view name) {
  RemoteCallRegistry::Register(name);
}

}  // namespace engine
