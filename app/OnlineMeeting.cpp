#include "app/OnlineMeeting.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/PhotonMatchmakerBehaviour.h"

namespace app {
namespace {

// Joins free ride on connecting and counts the players in the room.
class MeetingPoint final : public game::PhotonMatchmakerBehaviour {
 public:
  CITYDRIVE_COMPONENT(MeetingPoint)

  void OnMatchmakerEvent(game::MatchmakerEventType e,
                         const game::MatchmakerEventArgument&) override {
    using Type = game::MatchmakerEventType;
    if (e == Type::CONNECTED) {
      JoinFreeRide(game::PhotonMatchmaker::FREE_RIDE_MAP);
    } else if (e == Type::ROOM_JOINED || e == Type::PLAYER_CONNECTED ||
               e == Type::PLAYER_DISCONNECTED) {
      std::optional<game::PhotonRoomHolder> room = game::PhotonMatchmaker::Room();
      engine::Log::Info("Meeting: " + std::to_string(room ? room->PhotonRoom->PlayerCount() : 0) +
                        " players in " + (room ? room->ToString() : std::string("no room")));
    }
  }
};

}  // namespace

void OnlineMeeting::OnInput() {
  pace_.Wait();
  engine::Engine& engine = engine::Engine::Current();
  if (started_ || !engine.ActiveScene()) {
    return;
  }
  started_ = true;
  // Among the objects that survive scene loads, so the meeting goes on from menu to city.
  engine::SceneObject& host = engine.SurvivingScene().CreateObject("OnlineMeeting");
  auto& meeting = host.AddComponent<MeetingPoint>();
  meeting.Connect(game::PhotonMatchmaker::GAME_VERSION);
}

}  // namespace app
