// The online free ride in the real city, against the room server core in this process, with a
// second player as a protocol client: into the start volume, a nickname, OK; the player drives a
// networked copy of the own car while the other player's car follows its stream with the
// other's name tag; what the other sends that does not fit is dropped (a broken record, a second
// car, a start call); Leave gives the own car back where the copy stood with the kilometres
// driven online, which the other player's car of the same model never writes over. Each car
// wears its owner's shared tuning, which never reaches the player's store; a tuning text that
// cannot be read shows the factory look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkService.h"
#include "engine/net/StreamDelta.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/interaction/Odometer.h"
#include "game/multiplayer/OnlineFreeRide.h"
#include "game/multiplayer/OnlineFreeRideUI.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/online/BillboardObject.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkCarRecord.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/RemoteCallNames.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/TuningController.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;

class OnlineFreeRideScenarioTest : public scenario::CityScenario {
 protected:
  void SetUp() override {
    CityScenario::SetUp();
    engine::NetworkService::Current().SetTransportFactory(
        [this] { return server.CreateTransport(); });
    ride = engine::FindComponent<game::OnlineFreeRide>();
    ASSERT_NE(ride, nullptr);
    panel = dynamic_cast<game::OnlineMissionUI*>(ride->ui.Get());
    ASSERT_NE(panel, nullptr);
  }
  // Game time with the other player listening.
  void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / scenario::FRAME + 0.5f); ++i) {
      Frames(1);
      peer.Poll();
      stranger.Poll();
    }
  }
  void PlayUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / scenario::FRAME) && !done(); ++i) {
      Play(scenario::FRAME);
    }
  }
  // Another player in the free-ride room, sharing `tuning` as its tuning text.
  void OtherJoins(engine::testing::NetTestClient& who, const char* nickname,
                  const std::string& tuning) {
    engine::ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = game::PhotonMatchmaker::GAME_VERSION;
    target.contentVersion = engine::NetworkService::ContentVersion();
    who.client.Connect(target);
    PlayUntil([&] { return who.client.IsConnected(); }, 2);
    game::PhotonPlayerHolder shared;
    shared.nickname = nickname;
    shared.tuningState = tuning;
    who.client.SetLocalPlayerProperties(shared.GenerateProperties());
    who.client.JoinRandomRoom(
        game::PhotonMatchmaker::GenerateRoomProperties(game::RoomType::GENERIC, ride->missionID),
        static_cast<int>(ride->spawn->points.size()), engine::MatchMode::RANDOM,
        game::PhotonMatchmaker::Lobby());
    PlayUntil([&] { return who.client.InRoom(); }, 2);
  }
  int32_t OtherCar(const std::string& templateName, Vector3 at,
                   engine::testing::NetTestClient* who = nullptr) {
    engine::NetworkClient& client = (who ? who : &peer)->client;
    const int32_t view = client.AllocateViewId();
    client.SendInstantiate({templateName, {view}, at, engine::Quaternion::Identity(), 0, {}});
    return view;
  }
  // The other player's tick for its car: the shared sounds and lamps as the player's own car of
  // the same model last sent them, then the car's record.
  void Stream(int32_t view, const game::NetworkCarRecord& record) {
    engine::NetworkStream out;
    for (size_t i = 0; i + game::NetworkCarRecord::VALUES < heard.size(); ++i) {
      out.SendNext(heard[i]);
    }
    record.Write(out);
    peer.client.SendSerialize(++tick, {{view, out.TakeValues()}});
  }
  // Keeps the values the player's car streams, completed as a game client completes them.
  void Listen(int32_t view) {
    peer.onEvent = [this, view](const engine::ClientEvent& e) {
      if (e.kind != engine::ClientEvent::Kind::SERIALIZED) {
        return;
      }
      for (const engine::wire::StreamEntry& entry : *e.entries) {
        if (entry.viewId == view) {
          if (auto whole = delta.Fill(view, entry.values)) {
            heard = std::move(*whole);
          }
        }
      }
    };
  }
  static std::string Plate(const engine::SceneObject& car) {
    const engine::Transform* plate = car.transform.Find("NumberPlateRear Text/Number");
    return plate ? plate->Owner().GetComponent<engine::Text>()->text : "(none)";
  }
  game::NetworkCarController* RemoteCar() const {
    for (auto* car : engine::FindComponents<game::NetworkCarController>()) {
      if (car->IsRemote()) {
        return car;
      }
    }
    return nullptr;
  }

  engine::LoopbackServer server;
  engine::testing::NetTestClient peer{server};
  engine::testing::NetTestClient stranger{server};
  game::OnlineFreeRide* ride = nullptr;
  game::OnlineMissionUI* panel = nullptr;
  int32_t tick = 0;
  std::vector<engine::NetValue> heard;
  engine::StreamDelta delta;
};

TEST_F(OnlineFreeRideScenarioTest, DriveTogetherSeeTheOtherCarAndLeaveWithTheOwnCarBack) {
  Seconds(1);
  OpenDoorAndGetIn();
  game::EnterExitCar* own = controller->CurrentCar()->enterExit.Get();
  ASSERT_NE(own, nullptr);
  const std::string model = own->Owner().GetComponent<game::CarStateHolder>()->state->id;
  auto* ownOdometer = own->Owner().GetComponent<game::Odometer>();
  ASSERT_NE(ownOdometer, nullptr);
  const float kmBefore = ownOdometer->TotalPassedDistance();
  game::TuningState mine;
  mine.ChasisColor = 1;
  mine.Number = "ZED 1";
  ASSERT_TRUE(game::TuningController::StoreTuningState(model, mine));
  // Set-up: the own car is brought to the free ride's start volume.
  engine::Transform* volume = ride->OwnerTransform().Find("StartVolume");
  ASSERT_NE(volume, nullptr);
  own->Owner().transform.SetPositionAndRotation(volume->Position() + Vector3{0, -1, 0},
                                                ride->OwnerTransform().Rotation());
  own->Owner().GetComponent<engine::RigidBody>()->SetVelocity({});
  Seconds(1);

  // The nickname: the stored one cleared, a new one typed, OK.
  ASSERT_TRUE(panel->nicknameDialog->Owner().ActiveInHierarchy()) << "the dialog is offered";
  engine::SceneObject& field =
      panel->nicknameDialog->Owner().transform.Find("NicknameField")->Owner();
  Tap(ScreenOf(field));
  for (int i = 0; i < 20; ++i) {
    input.InjectKey(engine::KeyCode::BACKSPACE, true);
    Frames(1);
    input.InjectKey(engine::KeyCode::BACKSPACE, false);
    Frames(1);
  }
  input.InjectText("Zed");
  Frames(1);
  TapButton(panel->nicknameDialog->Owner().transform.Find("OK")->Owner(), "OK");
  EXPECT_EQ(game::GameState::Nickname(), "Zed");
  ASSERT_TRUE(ride->Running());
  PlayUntil([&] { return ride->HasNetworkCar(); }, 5);
  ASSERT_TRUE(ride->HasNetworkCar());
  EXPECT_EQ(ride->CurrentStage, game::Mission::Stage::PLAYING);
  EXPECT_FALSE(own->Owner().ActiveSelf()) << "the own car is parked";
  game::EnterExitCar* copy = controller->CurrentCar()->enterExit.Get();
  ASSERT_NE(copy, own);
  EXPECT_TRUE(copy->isPlayerIn);
  EXPECT_TRUE(copy->dashboard) << "the copy has the driving controls";
  EXPECT_FALSE(copy->Owner().transform.Find("NameTag")->Owner().ActiveSelf())
      << "no tag over the own car";
  EXPECT_TRUE(panel->gameUI->Owner().ActiveInHierarchy()) << "Leave shows";

  // A local model of the networked template, made while connected, stays an ordinary car.
  engine::SceneObject& local = engine::Instantiate(
      *engine::TemplateLibrary::Get("Car_" + model + "_Online"),
      ride->OwnerTransform().Position() + Vector3{0, 0.2f, 70}, engine::Quaternion::Identity());
  Play(0.5f);
  EXPECT_FALSE(local.GetComponent<game::NetworkCarController>()->IsNetworked());
  EXPECT_FALSE(local.GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_TRUE(local.GetComponent<kits::CarController>()->Enabled());
  local.SetActive(false);
  engine::Destroy(local);

  const int32_t ownView = copy->Owner().GetComponent<engine::NetworkIdentity>()->ViewId();
  Listen(ownView);
  game::TuningState bobs;
  bobs.ChasisColor = 2;
  bobs.Number = "BOB 7";
  OtherJoins(peer, "Bob\n\x01", bobs.Serialize());
  ASSERT_TRUE(peer.client.InRoom()) << ::testing::PrintToString(peer.events);
  EXPECT_EQ(game::PhotonPlayerHolder::With(peer.client.Room()->FindPlayer(1)).TuningState(),
            mine.Serialize())
      << "the player shares the stored tuning";
  EXPECT_TRUE(peer.Heard(
      "instantiated:Car_" + model + "_Online:" +
      std::to_string(copy->Owner().GetComponent<engine::NetworkIdentity>()->ViewId()) + ":1"))
      << "a late joiner gets the player's car";
  PlayUntil([&] { return !heard.empty(); }, 1);
  ASSERT_GE(heard.size(), static_cast<size_t>(game::NetworkCarRecord::VALUES));
  // The other player drives the same model: its car must never touch the player's totals.
  const Vector3 start = ride->spawn->points[1]->transform.Position();
  const int32_t view = OtherCar("Car_" + model + "_Online", start);
  Play(0.5f);
  game::NetworkCarController* other = RemoteCar();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Owner().Name(), "Car_" + model + "_Online_Bob") << "control characters dropped";
  EXPECT_TRUE(other->Owner().GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_EQ(other->Owner().transform.Find("Body")->Owner().Layer(), other->targetLayer);
  EXPECT_TRUE(other->profile->Owner().ActiveInHierarchy());
  EXPECT_EQ(other->profile->nicknameText->text, "Bob");
  auto* billboard = other->profile->Owner().GetComponentInChildren<game::BillboardObject>(true);
  ASSERT_NE(billboard, nullptr);
  ASSERT_NE(engine::Camera::Main(), nullptr);
  EXPECT_EQ(billboard->lookTransform.Get(), &engine::Camera::Main()->Owner())
      << "the tag turns to the live camera";
  auto* otherTuning = other->Owner().GetComponent<game::TuningController>();
  ASSERT_NE(otherTuning, nullptr);
  EXPECT_EQ(otherTuning->currentState, bobs) << "the other car wears its owner's tuning";
  EXPECT_EQ(Plate(other->Owner()), "BOB 7");
  EXPECT_EQ(game::TuningController::GetTuningState(model), mine) << "the own store untouched";
  auto* otherOdometer = other->Owner().GetComponent<game::Odometer>();
  EXPECT_FALSE(otherOdometer->Enabled());
  EXPECT_FALSE(other->Owner().GetComponent<kits::CarController>()->Enabled());

  // It drives off at 36 km/h, ten records a second; the copy here follows without jumps.
  float worstStep = 0;
  Vector3 last = other->OwnerTransform().Position();
  for (int i = 1; i <= 20; ++i) {
    game::NetworkCarRecord r;
    r.position = start + Vector3{0, 0, i * 1.0f};
    r.velocity = {0, 0, 10};
    Stream(view, r);
    for (int f = 0; f < 2; ++f) {
      Play(scenario::FRAME);
      worstStep = std::max(worstStep, (other->OwnerTransform().Position() - last).Length());
      last = other->OwnerTransform().Position();
    }
  }
  EXPECT_GT(other->OwnerTransform().Position().z, start.z + 15);
  EXPECT_LT(worstStep, 1.5f);

  engine::LogCapture capture;
  game::NetworkCarRecord broken;
  broken.position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  Stream(view, broken);
  OtherCar("Car_" + model + "_Online", start);
  peer.client.SendRemoteCall(801, std::string(game::RemoteCallNames::ON_RACE_START),
                             engine::RemoteTarget::ALL, {});
  Play(0.5f);
  EXPECT_TRUE(std::isfinite(other->OwnerTransform().Position().x)) << "the broken record dropped";
  EXPECT_TRUE(capture.Contains("has a car already")) << "a second car stays inactive";
  EXPECT_TRUE(capture.Contains("dropped"));
  EXPECT_EQ(RemoteCar(), other);
  EXPECT_TRUE(ride->Running());

  // A line in the chat reaches the other player.
  auto* freeRidePanel = dynamic_cast<game::OnlineFreeRideUI*>(panel);
  ASSERT_NE(freeRidePanel, nullptr);
  EXPECT_EQ(freeRidePanel->playersInRoomText->text, "1");
  TapButton(panel->mainUI->Owner().transform.Find("ChatButton")->Owner(), "Chat");
  Play(0.5f);
  Tap(ScreenOf(freeRidePanel->messageField->Owner()));
  input.InjectText("hello");
  Frames(1);
  peer.Take();
  TapButton(freeRidePanel->chatButton->Owner(), "Send");
  Play(0.5f);
  EXPECT_TRUE(peer.Heard("call:Chat:1:text \"hello\":player 1"));
  ASSERT_FALSE(freeRidePanel->chatMessages.empty());
  EXPECT_EQ(freeRidePanel->chatMessages.back().message, "hello");
  TapButton(freeRidePanel->chatUI->Owner().transform.Find("Close")->Owner(), "Close");
  Play(0.5f);

  // The player drives; the other player hears the car's records, its record last.
  input.InjectKey(engine::KeyCode::W, true);
  Play(2);
  input.InjectKey(engine::KeyCode::W, false);
  input.InjectKey(engine::KeyCode::SPACE, true);
  Play(2);
  input.InjectKey(engine::KeyCode::SPACE, false);
  engine::NetworkStream in(
      std::vector<engine::NetValue>(heard.end() - game::NetworkCarRecord::VALUES, heard.end()));
  std::optional<game::NetworkCarRecord> sent = game::NetworkCarRecord::Read(in);
  ASSERT_TRUE(sent) << "the player's car streams its record";
  EXPECT_LT(Vector3::Distance(sent->position, copy->Owner().transform.Position()), 3);

  // A third player whose tuning text cannot be read drives the factory look.
  capture.Clear();
  OtherJoins(stranger, "Cy", R"({"ChasisColor":"red","Number":7})");
  OtherCar("Car_" + model + "_Online", ride->spawn->points[2]->transform.Position(), &stranger);
  Play(0.5f);
  game::NetworkCarController* strangers = nullptr;
  for (auto* car : engine::FindComponents<game::NetworkCarController>()) {
    strangers = car->IsRemote() && car != other ? car : strangers;
  }
  ASSERT_NE(strangers, nullptr);
  EXPECT_EQ(strangers->Owner().GetComponent<game::TuningController>()->currentState,
            game::TuningState{});
  EXPECT_EQ(Plate(strangers->Owner()), game::TuningState::DEFAULT_NUMBER);
  const std::vector<engine::LogLine> lines = capture.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& l) {
                            return l.text.find("using the defaults") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(game::TuningController::GetTuningState(model), mine);

  const Vector3 copyAt = copy->Owner().transform.Position();
  TapButton(panel->mainUI->Owner().transform.Find("Leave")->Owner(), "Leave");
  EXPECT_FALSE(ride->Running());
  Play(1);
  EXPECT_TRUE(own->Owner().ActiveSelf());
  EXPECT_TRUE(own->isPlayerIn) << "seated in the own car again";
  EXPECT_LT(scenario::Flat(own->Owner().transform.Position(), copyAt), 1);
  EXPECT_FALSE(engine::NetworkService::Current().IsConnected());
  EXPECT_EQ(RemoteCar(), nullptr) << "the other car went with the room";
  const float kmAfter = ownOdometer->TotalPassedDistance();
  EXPECT_GT(kmAfter, kmBefore + 0.003f) << "the kilometres driven online count";
  EXPECT_GT(ownOdometer->PassedDistance(), kmBefore + 0.003f);
}

}  // namespace
