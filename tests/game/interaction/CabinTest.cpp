/*
 * Checks what a driver works or watches in the cabin: radio, lamps, needles and horn. The radio
 * tests advance time in fixed frames and compare the track index and playing time with the track
 * lengths. In the lamp tests the state of the car sets the intensity of each lamp, and a mesh then
 * turns those intensities into one glow colour. Thumbs are tapped through their on-screen control
 * and act on the radio or the horn, which also reports to the event bus. Several objects are built
 * inactive and switched on once their settings are in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CarLightBase.h"
#include "game/interaction/CarLightEmission.h"
#include "game/interaction/Dashboard.h"
#include "game/interaction/HornThumb.h"
#include "game/interaction/InteractiveMusicThumb.h"
#include "game/interaction/MusicPlayer.h"
#include "tests/game/interaction/ThumbTesting.h"

namespace game {
namespace {

// Seconds per frame in the radio tests, so Frames(10) is one second and the 400 frames below are
// 40 seconds.
constexpr float FRAME = 0.1f;

// Black at 0 to `full` at 1, alpha 0 throughout.
engine::Gradient Ramp(engine::Color full) {
  // The second list holds the alpha keys, 0 at both ends, and is separate from the alpha of 1
  // inside the colour keys. That difference matters to the emission test, which expects an alpha
  // of 1.
  return engine::Gradient({{engine::Color{0, 0, 0, 1}, 0}, {full, 1}}, {{0, 0}, {0, 1}});
}

// Makes a silent clip with RATE samples for each second, so 180 seconds take 18000 samples. The
// low rate keeps long tracks cheap, since the tests care about duration and not sound.
std::shared_ptr<engine::AudioClip> Track(const char* name, float seconds) {
  constexpr int RATE = 100;
  return engine::AudioClip::Create(name, RATE, 1,
                                   std::vector<float>(static_cast<size_t>(seconds * RATE), 0.0f));
}

class CabinTest : public testing::ThumbTest {
 protected:
  MusicPlayer& Radio(std::vector<std::shared_ptr<engine::AudioClip>> playlist,
                     bool randomize = false) {
    engine::SceneObject& o = world.Create("Radio");
    // The object stays inactive while the playlist and the flags are filled in, so the player
    // wakes with its final settings. With playOnAwake off, the source does not start before the
    // player is told to play.
    o.SetActive(false);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& radio = o.AddComponent<MusicPlayer>();
    radio.playlist = std::move(playlist);
    radio.randomize = randomize;
    radio.time = 0;
    o.SetActive(true);
    return radio;
  }
  // The lamp is a child of the car. For an indicator the sign of x picks its side: -0.8 is a left
  // lamp and 0.8 a right one.
  CarLightBase& Lamp(kits::CarController& car, CarLightType type, float x = 0) {
    engine::SceneObject& o = world.Create("Lamp", &car.Owner().transform);
    o.transform.SetLocalPosition({x, 0.5f, 2});
    auto& lamp = o.AddComponent<CarLightBase>();
    lamp.lightType = type;
    return lamp;
  }
  void Frames(int n) { world.Step(n, FRAME); }
};

TEST_F(CabinTest, ARadioPausedMidTrackPlaysTheRestThenTheNextTrack) {
  MusicPlayer& radio = Radio({Track("first", 180), Track("second", 60)});
  EXPECT_EQ(radio.index, -1);
  radio.Interact();
  Frames(1);
  ASSERT_TRUE(radio.IsPlaying());
  EXPECT_EQ(radio.index, 0);
  // 400 frames are 40 seconds. The tolerance of 0.2 leaves room for the frames on which playback
  // starts.
  Frames(400);
  EXPECT_NEAR(radio.playingTime, 40, 0.2f);
  radio.Interact();
  Frames(1);
  EXPECT_FALSE(radio.IsPlaying());
  const float pausedAt = radio.playingTime;
  Frames(300);  // paused for half a minute: nothing moves on
  EXPECT_FLOAT_EQ(radio.playingTime, pausedAt);
  radio.Interact();
  Frames(1);
  EXPECT_TRUE(radio.IsPlaying());
  EXPECT_EQ(radio.index, 0);
  Frames(1390);  // 139 s more: still the first track
  EXPECT_EQ(radio.index, 0);
  // About 40 seconds before the pause and 139 after it make some 179 of the 180 seconds. Three
  // more seconds cross the end and leave the second track about two seconds in, hence the limit of
  // 3. A player that counted the paused half minute would have changed track too early.
  Frames(30);
  EXPECT_EQ(radio.index, 1) << "the next track after the rest of the first";
  EXPECT_EQ(radio.source->clip->Name(), "second");
  EXPECT_LT(radio.playingTime, 3.0f);
}

TEST_F(CabinTest, ASingleRandomTrackPlaysAgainAndTheListWraps) {
  MusicPlayer& single = Radio({Track("only", 10)}, /*randomize=*/true);
  single.Play();
  Frames(2);
  EXPECT_EQ(single.index, 0);
  // Together with the two frames above this is 10.7 seconds, just past the end of the 10-second
  // track. With no other track to choose, the same index starts again and its playing time drops
  // below one second.
  Frames(105);
  EXPECT_EQ(single.index, 0);
  EXPECT_TRUE(single.IsPlaying());
  EXPECT_LT(single.playingTime, 1.0f) << "started again";

  MusicPlayer& pair = Radio({Track("a", 5), Track("b", 5)}, /*randomize=*/true);
  pair.Play();
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    // 51 frames are 5.1 seconds, a little more than one track, so each sample falls in the track
    // after the last one. The surplus adds up to only about 0.6 seconds over six rounds, too
    // little to skip a track. With two tracks, never repeating means strict alternation even in
    // random order.
    Frames(51);
    order.push_back(pair.index);
  }
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_NE(order[i], order[i - 1]) << "random order never repeats the current track";
  }
}

TEST_F(CabinTest, TheRadioThumbShowsThePlayStateAndOnlyInteractsOnADifference) {
  MusicPlayer& radio = Radio({Track("song", 100)});
  radio.Play();
  Frames(1);
  InteractiveMusicThumb& thumb = Thumb<InteractiveMusicThumb>({0, 1, 0}, [&](auto& t) {
    t.attachedObject = &radio;
    t.controlTemplate = toggleTemplate;
  });
  thumb.Show();
  ASSERT_TRUE(thumb.toggle);
  // The toggle takes its first state from the radio, which is already playing. If it started off,
  // the mismatch could be taken for a request to stop.
  engine::Toggle& toggle = *thumb.toggle->Toggle();
  EXPECT_TRUE(toggle.IsOn());
  Frames(1);
  EXPECT_TRUE(radio.IsPlaying()) << "making the toggle does not stop the radio";
  thumb.OnInteract();  // toggle and radio agree: nothing
  Frames(1);
  EXPECT_TRUE(radio.IsPlaying());
  Steps(1);
  // The tap flips the toggle to off while the radio still plays. That difference is what makes the
  // thumb call the radio, unlike the direct OnInteract above, where both agreed.
  Tap(ControlAt(thumb));
  Frames(1);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(radio.IsPlaying());
}

TEST_F(CabinTest, BrakeLampsGlowWhileTheEngineRunsAndIndicatorsBlinkOnTheirSide) {
  kits::CarController& car = Car();
  CarLightBase& brake = Lamp(car, CarLightType::BrakeLight);
  CarLightBase& head = Lamp(car, CarLightType::HeadLight);
  CarLightBase& reverse = Lamp(car, CarLightType::ReverseLight);
  CarLightBase& left = Lamp(car, CarLightType::Indicator, -0.8f);
  CarLightBase& right = Lamp(car, CarLightType::Indicator, 0.8f);
  car.StartEngine(true);
  Steps(1);
  // A brake lamp has three levels: the running level while the engine is on, full at a pressed
  // pedal, and 0 with the engine off and the pedal free. The pedal at 0.5 already gives the full
  // 1, so the lamp does not scale with the pedal.
  EXPECT_FLOAT_EQ(brake.LightIntencity, CarLightBase::RUNNING_LIGHT_INTENCITY);
  car.inputs.brake = 0.5f;
  Steps(1);
  EXPECT_FLOAT_EQ(brake.LightIntencity, 1);
  car.inputs.brake = 0;
  car.KillEngine();
  Steps(1);
  EXPECT_FLOAT_EQ(brake.LightIntencity, 0);
  EXPECT_FLOAT_EQ(head.LightIntencity, 0);
  // The engine is off from here on, so these checks show that the low beam follows its switch and
  // the reverse lamp follows a direction of -1, without a running engine.
  car.lowBeamHeadLightsOn = true;
  car.direction = -1;
  Steps(1);
  EXPECT_FLOAT_EQ(head.LightIntencity, 1);
  EXPECT_FLOAT_EQ(head.Intensity(), 1);
  EXPECT_FLOAT_EQ(reverse.LightIntencity, 1);

  car.SetIndicatorMode(kits::IndicatorMode::LEFT);
  // The timer is set by hand to choose the phase of the blink. At 0.2 and 0.1 the lamp on the
  // chosen side is lit, at 0.6 it is dark, and at 1.0 the cycle wraps to near 0.
  car.indicatorTimer = 0.2f;
  Steps(1);
  EXPECT_FLOAT_EQ(left.LightIntencity, 1);
  EXPECT_FLOAT_EQ(right.LightIntencity, 0);
  car.SetIndicatorMode(kits::IndicatorMode::RIGHT);
  car.indicatorTimer = 0.6f;
  Steps(1);
  EXPECT_FLOAT_EQ(right.LightIntencity, 0) << "the dark half of the blink";
  car.indicatorTimer = 0.1f;
  Steps(1);
  EXPECT_FLOAT_EQ(right.LightIntencity, 1);
  EXPECT_FLOAT_EQ(left.LightIntencity, 0);
  car.indicatorTimer = 1.0f;
  Steps(1);
  EXPECT_LT(car.indicatorTimer, 0.1f) << "a full cycle starts again";
  car.SetIndicatorMode(kits::IndicatorMode::OFF);
  // With the indicators off, a leftover timer value is set back to exactly 0, so the next blink
  // begins with its lit half.
  car.indicatorTimer = 0.3f;
  Steps(1);
  EXPECT_FLOAT_EQ(car.indicatorTimer, 0);
  EXPECT_FLOAT_EQ(left.LightIntencity + right.LightIntencity, 0);
}

TEST_F(CabinTest, LampMeshesGlowWithTheSumOfTheirLampsGradients) {
  kits::CarController& car = Car();
  CarLightBase& brake = Lamp(car, CarLightType::BrakeLight);
  CarLightBase& reverse = Lamp(car, CarLightType::ReverseLight);
  engine::SceneObject& mesh = world.Create("Tail light", &car.Owner().transform);
  // The mesh stays inactive until it has its material and both lamp entries, so the glow component
  // starts with a complete setup.
  mesh.SetActive(false);
  auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>("Lit"));
  auto& glow = mesh.AddComponent<CarLightEmission>();
  glow.lightConfigs.push_back({&brake, Ramp({1, 0, 0, 1})});
  glow.lightConfigs.push_back({&reverse, Ramp({0, 1, 1, 1})});
  mesh.SetActive(true);
  car.StartEngine(true);
  car.direction = -1;
  Steps(2);
  const engine::Color emission =
      renderer.GetMaterial(0)->GetColor(CarLightEmission::EMISSION_COLOR);
  // The brake lamp is at its running level, which on the red ramp gives 0.4, and the reverse lamp
  // is at 1, which adds full green and blue. The sum is (0.4, 1, 1). Alpha is not summed: both
  // ramps have alpha 0, yet the material gets 1.
  EXPECT_NEAR(emission.r, 0.4f, 1e-4f);
  EXPECT_NEAR(emission.g, 1, 1e-4f);
  EXPECT_NEAR(emission.b, 1, 1e-4f);
  EXPECT_NEAR(emission.a, 1, 1e-4f);
  glow.material = 3;  // no such material: nothing is written, nothing fails
  Steps(1);
}

TEST_F(CabinTest, NeedlesTurnWithTheShareOfTheScaleOnlyWhileDriven) {
  kits::CarController& car = Car();
  engine::SceneObject& cabin = world.Create("Dashboard", &car.Owner().transform);
  cabin.SetActive(false);
  engine::SceneObject& needle = world.Create("Needle", &cabin.transform);
  auto& dashboard = cabin.AddComponent<game::Dashboard>();
  dashboard.rpm.transform = &needle;
  dashboard.rpm.minAngle = 10;
  dashboard.rpm.maxAngle = -200;
  cabin.SetActive(true);
  // The angle is interpolated from minAngle to maxAngle: 10 + 0.5 * (-200 - 10) = -95. A share
  // outside 0 to 1 is clamped, so 2 gives -200 and -1 gives 10, and the needle cannot leave its
  // scale.
  EXPECT_FLOAT_EQ(game::Dashboard::NeedleAngle(dashboard.rpm, 0.5f), -95);
  EXPECT_FLOAT_EQ(game::Dashboard::NeedleAngle(dashboard.rpm, 2), -200);
  EXPECT_FLOAT_EQ(game::Dashboard::NeedleAngle(dashboard.rpm, -1), 10);
  // Without control the needle is not written at all. It keeps its initial rotation and does not
  // move to minAngle, which would be a turn of 10 degrees.
  car.canControl = false;
  Steps(1);
  EXPECT_EQ(needle.transform.LocalRotation(), engine::Quaternion());
  car.canControl = true;
  car.aiControlled = true;
  car.StartEngine(true);
  Steps(2);
  // The expected angle is worked out from the engine speed the car has after the steps, so the
  // test does not depend on a particular speed. The needle turns about its local z axis.
  const float expected =
      game::Dashboard::NeedleAngle(dashboard.rpm, car.EngineRpm() / car.maxEngineRpm);
  EXPECT_NEAR(engine::Quaternion::Angle(needle.transform.LocalRotation(),
                                        engine::Quaternion::AngleAxis(expected, {0, 0, 1})),
              0, 0.01f);
}

TEST_F(CabinTest, TheHornThumbHonksOnceAndTellsTheBus) {
  kits::CarController& car = Car();
  engine::SceneObject& hornObject = world.Create("Horn", &car.Owner().transform);
  hornObject.SetActive(false);
  auto& source = hornObject.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.clip = engine::ClipSynth::Horn();
  hornObject.AddComponent<Horn>();
  hornObject.SetActive(true);
  // The setup callback is empty on purpose: placed under the car, the thumb has to find both the
  // car and its horn by itself, as the two assertions check.
  HornThumb& thumb = Thumb<HornThumb>(
      {0, 1, 0}, [](auto&) {}, &car.Owner().transform);
  ASSERT_EQ(thumb.car.Get(), &car);
  ASSERT_TRUE(thumb.horn);
  std::vector<kits::CarController*> honks;
  auto listen = [&honks](kits::CarController* c) { honks.push_back(c); };
  GlobalEvents::onCarHorn.Add(listen);
  thumb.Show();
  Steps(1);
  Tap(ControlAt(thumb));
  // The listener refers to the local vector honks, so it must be off the bus before this function
  // returns. The tap has already been handled by now, and the list keeps its single entry.
  ProcessState::Reset();
  EXPECT_EQ(honks, std::vector<kits::CarController*>{&car});
  EXPECT_EQ(source.OneShotCount(), 1);
  EXPECT_FALSE(source.IsPlaying()) << "a one-shot leaves the looping clip alone";
}

}  // namespace
}  // namespace game
