// The small sync components between two clients of the real room server core in this process:
// the game's world is one client, a protocol client the other, which reads what the world sends
// and sends what another device's game would (and what a broken or hostile one might).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "engine/net/StreamDelta.h"
#include "engine/render/Light.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/Sun.h"
#include "game/interaction/CarLightBase.h"
#include "game/online/NetworkAudioSource.h"
#include "game/online/NetworkLight.h"
#include "game/online/NetworkObject.h"
#include "game/online/NetworkSun.h"
#include "game/online/NetworkTransform.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::NetValue;
using engine::Quaternion;
using engine::Vector3;
using Values = std::vector<NetValue>;

// Drives the game's networked components in a headless world while a second protocol client in the
// same process plays the other device. Step() runs a world frame and then polls the peers, so
// records the world sends land in heard, and Send() pushes a record the other way. A car's record
// is one flat list, three sound values and then the lamp's, so the order of its observed
// components matters. Who opens the room decides the master: HostRoom() before Peer() makes it the
// world, ConnectWorld() before Peer() makes it the peer.
const engine::LobbyDescriptor LOBBY{engine::LobbyType::ASYNC_RANDOM, ""};
// MakeSun() gives this id to the sun's identity and the peer addresses its records to it, so both
// sides must use the same number.
constexpr int32_t SUN_VIEW = 7;
constexpr char SYNC_CAR[] = "SyncTestCar";

// A car's shared parts: engine sound, one head lamp, a name tag for others, a dashboard for self.
void BuildSyncCar(engine::SceneObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  engine::Scene& scene = root.GetScene();
  // The sound child comes before the lamp child, and records are read in that order. Swapping the
  // two would put the wrong values in front of each reader.
  engine::SceneObject& engineSound = scene.CreateObject("Engine", &root.transform);
  auto& source = engineSound.AddComponent<engine::AudioSource>();
  // 80000 samples at 8000 per second in one channel make 10 seconds, and the clip loops, so the
  // source does not run out during the waits of 60 frames.
  source.clip = engine::AudioClip::Create("hum", 8000, 1, std::vector<float>(80000, 0.1f));
  source.loop = true;
  // Off, so that a remote car's source starts playing because of a record and not by itself.
  source.playOnAwake = false;
  engineSound.AddComponent<NetworkAudioSource>();
  engine::SceneObject& head = scene.CreateObject("HeadLight", &root.transform);
  head.AddComponent<engine::Light>().type = engine::LightType::SPOT;
  head.AddComponent<CarLightBase>();
  head.AddComponent<NetworkLight>();
  // Neither this part nor the next adds to the record: a car still observes two components.
  scene.CreateObject("Tag", &root.transform).AddComponent<NetworkObject>().type =
      ObjectType::NetworkOpponent;
  scene.CreateObject("Dash", &root.transform).AddComponent<NetworkObject>().type =
      ObjectType::NetworkLocal;
}

// What the lamp shines with (the game's own Intensity works it out from a car).
float Lit(const CarLightBase& lamp) {
  return static_cast<const kits::CarLamp&>(lamp).Intensity();
}

// Members are destroyed in reverse order, so the peers go before the server they were built on,
// and the world goes last.
class SyncComponentsTest : public ::testing::Test {
 protected:
  SyncComponentsTest() {
    engine::TemplateLibrary::Register(SYNC_CAR, BuildSyncCar);
    // Has to be set before the first Connect(), since it puts the service on the in-process
    // server.
    service.SetTransportFactory([this] { return server.CreateTransport(); });
  }

  // Checks before each step and gives up after 60 steps without failing, so a caller that depends
  // on the condition has to assert it afterwards.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 60 && !done(); ++i) {
      Step();
    }
  }
  // The world goes first, so peers can read what it sent in the same pass. What a peer sends back
  // waits for the next world frame, hence the two steps after peer actions.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      for (auto& p : peers) {
        p->Poll();
      }
    }
  }
  void ConnectWorld() {
    service.Connect({}, "1.0");
    StepUntil([&] { return service.State() == engine::ClientState::ON_MASTER; });
  }
  void HostRoom() {
    ConnectWorld();
    engine::RoomCreation options;
    options.maxPlayers = 8;
    service.CreateRoom(options, LOBBY);
    StepUntil([&] { return service.InRoom(); });
    ASSERT_TRUE(service.InRoom());
  }
  // A protocol client in the world's room, keeping the last values it heard for each view.
  engine::testing::NetTestClient& Peer() {
    // Each client has its own heap allocation, so a reference returned earlier stays valid when
    // the vector grows.
    peers.push_back(std::make_unique<engine::testing::NetTestClient>(server));
    engine::testing::NetTestClient& peer = *peers.back();
    peer.onEvent = [this](const engine::ClientEvent& e) {
      if (e.kind == engine::ClientEvent::Kind::SERIALIZED) {
        for (const engine::wire::StreamEntry& entry : *e.entries) {
          // Records travel thinned to what changed: completed as the game's reader does.
          if (std::optional<Values> whole = streams.Fill(entry.viewId, entry.values)) {
            // When a record cannot be completed, the last whole one stays, so tests compare full
            // lists.
            heard[entry.viewId] = std::move(*whole);
          }
        }
      }
    };
    engine::ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = "1.0";
    peer.client.Connect(target);
    peer.Poll();
    peer.Poll();
    // With the world already in a room the peer joins it as a guest. Otherwise the peer opens a
    // room and is its master, and the world can join by name.
    if (service.CurrentRoom()) {
      peer.client.JoinRoom(service.CurrentRoom()->Name());
    } else {
      engine::RoomCreation options;
      options.maxPlayers = 8;
      peer.client.CreateRoom(options, LOBBY);
    }
    peer.Poll();
    Step(2);
    return peer;
  }
  void Send(engine::testing::NetTestClient& peer, int32_t view, Values values) {
    // The tick goes up with each send (1, 2, 3), so no record shares a tick with an earlier one.
    peer.client.SendSerialize(++tick, {{view, std::move(values)}});
    Step(2);
  }

  engine::testing::HeadlessWorld world;
  engine::LoopbackServer server;
  engine::NetworkService& service = engine::NetworkService::Current();
  std::vector<std::unique_ptr<engine::testing::NetTestClient>> peers;
  engine::StreamDelta streams;
  // Reading a view that was not heard yields an empty list, so a comparison with expected values
  // fails instead of passing by chance.
  std::map<int32_t, Values> heard;
  int32_t tick = 0;
};

TEST_F(SyncComponentsTest, OfflineTheLocalKindsShowAndTheNetworkKindsHide) {
  // The three flags are the expected visibility offline, on the owner's device and on another
  // device. NetworkSwap, for example, shows offline and to others but not to the owner.
  struct Case {
    ObjectType type;
    bool offline, own, theirs;
  };
  const Case cases[] = {{ObjectType::LocalOnly, true, false, false},
                        {ObjectType::NetworkOnly, false, true, true},
                        {ObjectType::NetworkLocal, false, true, false},
                        {ObjectType::NetworkOpponent, false, false, true},
                        {ObjectType::NetworkSwap, true, false, true},
                        {ObjectType::OnlySelf, true, true, false}};
  for (const Case& c : cases) {
    std::string name(ObjectTypeName(c.type));
    EXPECT_EQ(NetworkObject::ActiveFor(c.type, false, true, true), c.offline) << name;
    EXPECT_EQ(NetworkObject::ActiveFor(c.type, true, true, true), c.own) << name;
    EXPECT_EQ(NetworkObject::ActiveFor(c.type, true, true, false), c.theirs) << name;
    engine::SceneObject& part = world.Create(name);
    // Inactive while the component is added, because the type must be set before activation acts
    // on it.
    part.SetActive(false);
    part.AddComponent<NetworkObject>().type = c.type;
    part.SetActive(true);  // created now, as at a scene's load
    EXPECT_EQ(part.ActiveSelf(), c.offline) << name << " in a scene made offline";
  }
}

TEST_F(SyncComponentsTest, OwnPartsShowOnTheOwnCarAndTheTagOnTheOthersCar) {
  HostRoom();
  engine::testing::NetTestClient& peer = Peer();
  engine::SceneObject* own = service.Instantiate(SYNC_CAR, {}, Quaternion::Identity());
  ASSERT_NE(own, nullptr);
  peer.client.SendInstantiate({SYNC_CAR, {2001}, {10, 0, 0}, Quaternion::Identity(), 0, {}});
  Step(2);
  engine::NetworkIdentity* remote = service.FindIdentity(2001);
  ASSERT_NE(remote, nullptr);
  // ActiveSelf() looks at the part alone, so a hidden parent cannot pass for a hidden part.
  auto part = [](engine::NetworkIdentity& car, const char* name) {
    return car.OwnerTransform().Find(name)->Owner().ActiveSelf();
  };
  engine::NetworkIdentity& mine = *own->GetComponent<engine::NetworkIdentity>();
  EXPECT_FALSE(part(mine, "Tag"));
  EXPECT_TRUE(part(mine, "Dash"));
  EXPECT_TRUE(part(*remote, "Tag"));
  EXPECT_FALSE(part(*remote, "Dash"));
  EXPECT_EQ(mine.Observed().size(), 2u) << "sound, then lamp, on every device";
  EXPECT_EQ(remote->Observed().size(), 2u);
}

TEST_F(SyncComponentsTest, TheOwnersSoundAndLampGoOutAndTheOtherDeviceFollowsThem) {
  HostRoom();
  engine::testing::NetTestClient& peer = Peer();
  engine::SceneObject* own = service.Instantiate(SYNC_CAR, {}, Quaternion::Identity());
  auto& source = *own->GetComponentInChildren<engine::AudioSource>();
  // All the numbers differ, so a swapped order would show in the list compared below.
  source.volume = 0.75f;
  source.pitch = 1.5f;
  source.Play();
  auto& lamp = *own->GetComponentInChildren<CarLightBase>();
  lamp.SetEnabled(false);  // its own logic would light it from a car it does not have
  lamp.LightIntencity = 0.25f;
  Step(12);
  // Playing, volume and pitch come from the sound and the last value from the lamp, all under the
  // view of the world's own car.
  EXPECT_EQ(heard[1001], (Values{true, 0.75f, 1.5f, 0.25f}));

  peer.client.SendInstantiate({SYNC_CAR, {2001}, {10, 0, 0}, Quaternion::Identity(), 0, {}});
  Step(2);
  engine::SceneObject& remote = service.FindIdentity(2001)->Owner();
  auto& heardSource = *remote.GetComponentInChildren<engine::AudioSource>();
  auto& heardLamp = *remote.GetComponentInChildren<CarLightBase>();
  // Switched off like the owner's lamp, so that only the received record sets the intensity.
  heardLamp.SetEnabled(false);
  Send(peer, 2001, {true, 0.5f, 2.0f, 0.8f});
  // Volume and pitch get 60 frames to settle and are then checked to a thousandth.
  Step(60);
  EXPECT_TRUE(heardSource.IsPlaying());
  EXPECT_NEAR(heardSource.volume, 0.5f, 1e-3f);
  EXPECT_NEAR(heardSource.pitch, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Lit(heardLamp), 0.8f);

  // Playing again does not restart; a pause then a play goes on where it stopped.
  float at = heardSource.Time();
  Send(peer, 2001, {true, 0.5f, 2.0f, 0.8f});
  // A restart would throw the time back towards zero, below the moment noted before the send.
  EXPECT_GE(heardSource.Time(), at);
  Send(peer, 2001, {false, 0.5f, 2.0f, 0.8f});
  EXPECT_EQ(heardSource.State(), engine::AudioSourceState::PAUSED);
  at = heardSource.Time();
  Send(peer, 2001, {true, 0.5f, 2.0f, 0.8f});
  EXPECT_TRUE(heardSource.IsPlaying());
  EXPECT_GE(heardSource.Time(), at);

  // Absurd values are clamped to what can be heard and shown.
  Send(peer, 2001, {true, 7.0f, 50.0f, 9.0f});
  Step(60);
  // Volume 7 ends at 1, pitch 50 at 3 and the lamp's 9 at 1.
  EXPECT_NEAR(heardSource.volume, 1, 1e-3f);
  EXPECT_NEAR(heardSource.pitch, 3, 1e-3f);
  EXPECT_FLOAT_EQ(Lit(heardLamp), 1);
}

// A record that fails to read drops with every record after it in that tick (their values would
// be out of step); the next tick reads again.
TEST_F(SyncComponentsTest, AMalformedRecordIsDroppedWithTheRestOfItsTick) {
  engine::LogCapture log;
  HostRoom();
  engine::testing::NetTestClient& peer = Peer();
  peer.client.SendInstantiate({SYNC_CAR, {2001}, {10, 0, 0}, Quaternion::Identity(), 0, {}});
  Step(2);
  engine::SceneObject& remote = service.FindIdentity(2001)->Owner();
  auto& source = *remote.GetComponentInChildren<engine::AudioSource>();
  auto& lamp = *remote.GetComponentInChildren<CarLightBase>();
  lamp.SetEnabled(false);
  // A good record first, with values that differ from those in the bad ones, so anything that
  // leaks through below can be seen.
  Send(peer, 2001, {false, 0.3f, 1.0f, 0.6f});
  Step(60);
  EXPECT_NEAR(source.volume, 0.3f, 1e-3f);
  EXPECT_FLOAT_EQ(Lit(lamp), 0.6f);

  struct Case {
    const char* what;
    Values values;
  };
  // Each list breaks the sound part at another point: a number where the flag belongs, nothing
  // after the flag, text in place of the volume.
  const Case cases[] = {{"wrong type", {int32_t{1}, 0.9f, 1.0f, 0.9f}},
                        {"short", {true}},
                        {"text for a number", {true, std::string("loud"), 1.0f, 0.9f}}};
  for (const Case& c : cases) {
    Send(peer, 2001, c.values);
    Step(30);
    // In the last two cases the flag is a valid true, yet the source stays silent: a sound record
    // is applied whole or not at all. The lamp's 0.9, where present, is well formed too, but it
    // stands behind the failed record.
    EXPECT_FALSE(source.IsPlaying()) << c.what;
    EXPECT_NEAR(source.volume, 0.3f, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(Lit(lamp), 0.6f) << c.what;
  }
  EXPECT_TRUE(log.Contains("NetworkAudioSource: a malformed sound record for Engine was dropped"));
  EXPECT_TRUE(log.Contains("NetworkLight: a malformed lamp record for HeadLight was dropped"));
  Send(peer, 2001, {true, 0.3f, 1.0f, 0.9f});
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(Lit(lamp), 0.9f);
}

class NetworkSunTest : public SyncComponentsTest {
 protected:
  // The NetworkSun is registered by hand with AddObserved(), whereas the car template makes no
  // such call. Both sun tests build the sun before the world enters a room.
  Sun& MakeSun() {
    engine::SceneObject& object = world.Create("Sun");
    object.transform.SetRotation(Quaternion::Euler(40, 0, 0));
    object.AddComponent<engine::Light>();
    Sun& sun = object.AddComponent<Sun>();
    auto& identity = object.AddComponent<engine::NetworkIdentity>();
    identity.SetSceneViewId(SUN_VIEW);
    identity.AddObserved(object.AddComponent<NetworkSun>());
    return sun;
  }
  // Angles read back between 0 and 360, so a rotation sent as 330 compares as 330 and not as -30.
  static float X(const Sun& sun) { return sun.OwnerTransform().Rotation().EulerAngles().x; }
};

TEST_F(NetworkSunTest, TheMastersSunIsSentAsItsCycleStandsNeverAsTheCarServiceShowsIt) {
  Sun& sun = MakeSun();
  HostRoom();
  // The freeze shows 90 degrees, 50 away from the cycle's 40, so a record taken from the shown
  // rotation would fail the half degree tolerance below.
  sun.Freeze(Quaternion::Euler(90, 0, 0));  // in the car service
  Peer();
  Step(12);
  ASSERT_EQ(heard[SUN_VIEW].size(), 1u);
  Vector3 angles = heard[SUN_VIEW][0].AsVector3();
  EXPECT_NEAR(angles.x, 40, 0.5f);
  EXPECT_GE(angles.y, 0);
  EXPECT_LT(angles.y, 360);
}

TEST_F(NetworkSunTest, AnotherDevicesSunIsFollowedCheckedAndLetGoWhenThatMasterLeaves) {
  engine::LogCapture log;
  Sun& sun = MakeSun();
  ConnectWorld();
  // The world is connected but in no room, so Peer() creates one and is its master. The world then
  // joins as a guest and listens.
  engine::testing::NetTestClient& master = Peer();
  ASSERT_TRUE(master.client.InRoom());
  service.JoinRoom(master.client.Room()->Name());
  StepUntil([&] { return service.InRoom(); });
  ASSERT_FALSE(service.IsMasterClient());

  Send(master, SUN_VIEW, {Vector3{330, 90, 0}});
  EXPECT_TRUE(sun.IsFollowing());
  // Following switches the component off, which fits the check below that the angle holds for 30
  // frames.
  EXPECT_FALSE(sun.Enabled());
  EXPECT_NEAR(X(sun), 330, 0.01f);
  EXPECT_TRUE(sun.IsLightsEnabled()) << "the lighting follows at once";
  Step(30);
  EXPECT_NEAR(X(sun), 330, 0.01f) << "no turning of its own";

  // A number instead of a vector, an angle above the range, one below it, and an empty record.
  // None may move the sun from 330.
  for (const Values& bad :
       {Values{5.0f}, Values{Vector3{400, 0, 0}}, Values{Vector3{-1, 0, 0}}, Values{}}) {
    Send(master, SUN_VIEW, bad);
    EXPECT_NEAR(X(sun), 330, 0.01f) << ::testing::PrintToString(bad.size());
  }
  EXPECT_TRUE(log.Contains("NetworkSun: a malformed sun record was dropped"));

  // A local freeze shows over the followed sun; the followed rotation waits beneath it.
  Sun::FreezeId carService = sun.Freeze(Quaternion::Euler(90, 0, 0));
  Send(master, SUN_VIEW, {Vector3{300, 90, 0}});
  // The height belongs to the frozen 90 degrees although 300 arrived after the freeze.
  EXPECT_NEAR(sun.Height(), 1, 1e-4f);
  sun.Release(carService);
  // Releasing uncovers the newest angle received, 300, not the 330 that was showing when the
  // freeze began.
  EXPECT_NEAR(X(sun), 300, 0.01f);

  master.client.LeaveRoom();
  master.Poll();
  StepUntil([&] { return service.IsMasterClient(); });
  // The world is the only client left and is master by now; two more frames let the sun drop its
  // following.
  Step(2);
  EXPECT_FALSE(sun.IsFollowing());
  EXPECT_TRUE(sun.Enabled());
  Step(60);
  EXPECT_LT(X(sun), 300) << "turns on from where the old master left it";
}

TEST_F(SyncComponentsTest, APoseIsSetAsHeardAndAPoseOutsideTheWorldIsClamped) {
  ConnectWorld();
  engine::testing::NetTestClient& master = Peer();
  service.JoinRoom(master.client.Room()->Name());
  StepUntil([&] { return service.InRoom(); });
  engine::SceneObject& gate = world.Create("Gate");
  auto& identity = gate.AddComponent<engine::NetworkIdentity>();
  identity.SetSceneViewId(9);
  identity.AddObserved(gate.AddComponent<NetworkTransform>());
  Send(master, 9, {Vector3{1, 2, 3}, Vector3{0, 270, 0}});
  EXPECT_EQ(gate.transform.Position(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(gate.transform.EulerAngles().y, 270, 0.01f);
  // Each axis is clamped by itself to 5000 either way: 1e9 becomes 5000, -1e9 becomes -5000 and 0
  // stays.
  Send(master, 9, {Vector3{1e9f, 0, -1e9f}, Vector3{0, 90, 0}});
  EXPECT_EQ(gate.transform.Position(), (Vector3{5000, 0, -5000}));
  // The position is within bounds, but a turn of 720 is not accepted. The unchanged position shows
  // that both values are checked before either is applied.
  Send(master, 9, {Vector3{7, 7, 7}, Vector3{0, 720, 0}});
  EXPECT_EQ(gate.transform.Position(), (Vector3{5000, 0, -5000})) << "dropped whole";
}

}  // namespace
}  // namespace game
