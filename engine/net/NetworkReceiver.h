// A component that hears the networking service: every enabled receiver in the scene gets each
// callback, in the order receivers were made, during the service's poll at the start of a frame.
// A receiver also names the operations that may be called on it remotely (DefineRemoteCall),
// and when an identity observes it, it writes or reads that identity's stream each tick.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCodes.h"
#include "engine/net/NetValue.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkStream.h"
#include "engine/net/PropertyTable.h"

namespace engine {

class NetworkIdentity;

// Who sent what a callback reports, and on which identity.
struct NetworkCallInfo {
  NetworkPlayer sender;
  Ref<NetworkIdentity> identity;
  double receivedGameTime = 0;  // local game time when it arrived
};

// Turns a remote call's argument into a parameter of the receiving operation.
template <class T>
struct RemoteArgument;
template <>
struct RemoteArgument<int32_t> {
  static constexpr NetValueType TYPE = NetValueType::INT;
  static int32_t From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsInt();
  }
};
template <>
struct RemoteArgument<float> {
  static constexpr NetValueType TYPE = NetValueType::FLOAT;
  static float From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsFloat();
  }
};
template <>
struct RemoteArgument<bool> {
  static constexpr NetValueType TYPE = NetValueType::BOOL;
  static bool From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsBool();
  }
};
template <>
struct RemoteArgument<std::string> {
  static constexpr NetValueType TYPE = NetValueType::TEXT;
  static std::string From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsText();
  }
};
template <>
struct RemoteArgument<Vector3> {
  static constexpr NetValueType TYPE = NetValueType::VECTOR3;
  static Vector3 From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsVector3();
  }
};
template <>
struct RemoteArgument<Quaternion> {
  static constexpr NetValueType TYPE = NetValueType::QUATERNION;
  static Quaternion From(const NetValue& v, const std::function<NetworkPlayer(int32_t)>&) {
    return v.AsQuaternion();
  }
};
// A player argument travels as an actor number and resolves to the room's player, or to no one
// once that player has left.
template <>
struct RemoteArgument<NetworkPlayer> {
  static constexpr NetValueType TYPE = NetValueType::PLAYER;
  static NetworkPlayer From(const NetValue& v,
                            const std::function<NetworkPlayer(int32_t)>& resolve) {
    return resolve(v.AsPlayer().actorNumber);
  }
};

// The value an argument of a remote call travels as.
inline NetValue ToRemoteValue(int32_t v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(float v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(bool v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(const char* v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(std::string v) {
  return NetValue(std::move(v));
}
inline NetValue ToRemoteValue(Vector3 v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(Quaternion v) {
  return NetValue(v);
}
inline NetValue ToRemoteValue(const NetworkPlayer& v) {
  return NetValue(PlayerRef{v.ActorNumber()});
}

class NetworkReceiver : public Component {
 public:
  NetworkReceiver();
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("remoteCalls", &NetworkReceiver::remoteCalls_);
  }
  NetworkReceiver(const NetworkReceiver& other);
  ~NetworkReceiver() override;

  // Lets `method` be called remotely by `name`, with arguments of the types int32_t, float,
  // bool, std::string, Vector3, Quaternion and NetworkPlayer. The name is admitted by the room
  // server of this process from then on. Copies of this component call their own method.
  template <class T, class... A>
  void DefineRemoteCall(std::string name, void (T::*method)(A...)) {
    static_assert(std::is_base_of_v<NetworkReceiver, T>);
    RegisterRemoteCallName(name);
    remoteCalls_.push_back(
        {std::move(name),
         [method](NetworkReceiver& self, const std::vector<NetValue>& args,
                  const std::function<NetworkPlayer(int32_t)>& resolve, std::string& error) {
           return Dispatch<T, std::decay_t<A>...>(static_cast<T&>(self), method, args, resolve,
                                                  error, std::index_sequence_for<A...>());
         }});
  }
  bool HasRemoteCall(std::string_view name) const;

  // The receivers of this thread made so far and still alive, in the order they were made.
  static std::vector<Ref<NetworkReceiver>> All();

  // While a remote operation runs: who sent the call, as the server stamped it (never an
  // argument the caller fills). No one outside a remote call.
  const NetworkPlayer& RemoteCaller() const { return remoteCaller_; }

 protected:
  friend class NetworkService;

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinRandomFailed(ErrorCode code, const std::string& message) {}
  virtual void OnCreateRoomFailed(ErrorCode code, const std::string& message) {}
  virtual void OnJoinRoomFailed(ErrorCode code, const std::string& message) {}
  // Also heard by the creator of a room.
  virtual void OnJoinedRoom() {}
  // The master-connected callback follows.
  virtual void OnLeftRoom() {}
  // Other players only; their properties are there already.
  virtual void OnPlayerEntered(const NetworkPlayer& player) {}
  // Heard before the master switch when the master left.
  virtual void OnPlayerLeft(const NetworkPlayer& player) {}
  virtual void OnMasterClientSwitched(const NetworkPlayer& newMaster) {}
  virtual void OnRoomPropertiesChanged(const PropertyTable& changes) {}
  virtual void OnPlayerPropertiesChanged(const NetworkPlayer& player,
                                         const PropertyTable& changes) {}
  // The disconnected callback follows.
  virtual void OnConnectionFailed(DisconnectCause cause) {}
  virtual void OnDisconnected() {}
  // On the receivers of a networked object just made, on every client, the creator included.
  virtual void OnNetworkInstantiated(const NetworkCallInfo& info) {}
  // Once per tick on each observed component: the owner writes, the others read.
  virtual void OnSerializeView(NetworkStream& stream, const NetworkCallInfo& info) {}

 private:
  using Call = std::function<bool(NetworkReceiver&, const std::vector<NetValue>&,
                                  const std::function<NetworkPlayer(int32_t)>&, std::string&)>;
  struct RemoteCall {
    std::string name;
    Call call;
  };

  // False, naming the problem, when the arguments do not fit the operation.
  bool RunRemoteCall(std::string_view name, const std::vector<NetValue>& args,
                     const std::function<NetworkPlayer(int32_t)>& resolve, std::string& error,
                     const NetworkPlayer& sender = {});
  static void RegisterRemoteCallName(std::string_view name);

  template <class T, class... A, class M, size_t... I>
  static bool Dispatch(T& self, M method, const std::vector<NetValue>& args,
                       const std::function<NetworkPlayer(int32_t)>& resolve, std::string& error,
                       std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
      error = std::to_string(args.size()) + " arguments, the operation takes " +
              std::to_string(sizeof...(A));
      return false;
    }
    NetValueType types[] = {RemoteArgument<A>::TYPE..., NetValueType::NONE};
    for (size_t i = 0; i < sizeof...(A); ++i) {
      if (args[i].Type() != types[i]) {
        error = "argument " + std::to_string(i) + " is " + NetValue::TypeName(args[i].Type()) +
                ", the operation takes " + NetValue::TypeName(types[i]);
        return false;
      }
    }
    (self.*method)(RemoteArgument<A>::From(args[I], resolve)...);
    return true;
  }

  std::vector<RemoteCall> remoteCalls_;
  NetworkPlayer remoteCaller_;
};

}  // namespace engine
