/*
 * Follows audio sources through play, pause, stop, one-shots and looping, and checks the gain and
 * direction worked out for the listener. Calls on a source change its state at once, while
 * playback time, gains and the voices given to the backend move on only when the world steps. The
 * fixture therefore calls, steps and then reads either the source or the last frame kept by
 * NullAudioBackend. Master volume and time scale are shared between tests and have to be back at 1
 * when a test ends.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

constexpr float FRAME = testing::HeadlessWorld::FRAME_SECONDS;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Members are initialized in the order they are declared, so the world must stay first and each
  // object must come before the component added to it.
  AudioSourceTest()
      : listenerObject(world.Create("Listener")),
        listener(listenerObject.AddComponent<AudioListener>()),
        object(world.Create("Radio")),
        source(AddSource(object)) {}

  AudioSource& AddSource(SceneObject& o) {
    // Not playing by itself, as the game adds its run-time sources.
    AudioSource& s = o.AddComponent<AudioSource>();
    // The flag is on by default. Left on, it would start the source whenever a test enables it
    // again.
    s.playOnAwake = false;
    s.clip = ClipSynth::Tone("Beep", 440, 1.0f);
    return s;
  }
  const NullAudioBackend& Backend() {
    // Casting to a reference throws if another backend is in use, so a wrong setup fails here
    // instead of giving odd readings.
    return dynamic_cast<const NullAudioBackend&>(AudioSystem::Current().Backend());
  }

  testing::HeadlessWorld world;
  SceneObject& listenerObject;
  AudioListener& listener;
  SceneObject& object;
  AudioSource& source;
};

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayResumesFromIt) {
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Times are compared as a number of frames times FRAME, so the tests do not depend on the actual
  // frame length.
  world.Step(30);
  float paused = source.Time();
  EXPECT_NEAR(paused, 30 * FRAME, 1e-4);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.State(), AudioSourceState::PAUSED);
  world.Step(20);
  EXPECT_FLOAT_EQ(source.Time(), paused);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), paused);
  world.Step(6);
  EXPECT_NEAR(source.Time(), paused + 6 * FRAME, 1e-4);
}

// Stop puts the position back to zero at once, without waiting for a step. A clip that runs out by
// itself must end in the same STOPPED state.
TEST_F(AudioSourceTest, PlayAfterStopOrEndStartsAgainFromTheTop) {
  source.Play();
  world.Step(10);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0);
  source.Play();
  EXPECT_EQ(source.Time(), 0);
  world.Step(70);  // past the one-second clip
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.State(), AudioSourceState::STOPPED);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
  source.loop = true;
  source.Play();
  world.Step(90);
  EXPECT_TRUE(source.IsPlaying());
  // The clip lasts one second, so after a single wrap the position is the elapsed time less 1.
  EXPECT_NEAR(source.Time(), 90 * FRAME - 1.0f, 1e-3);
}

TEST_F(AudioSourceTest, PitchSpeedsThePositionUp) {
  source.pitch = 2;
  source.Play();
  world.Step(15);
  // At pitch 2, 15 frames move the position as far as 30 would at normal speed.
  EXPECT_NEAR(source.Time(), 30 * FRAME, 1e-4);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutCountingAsPlaying) {
  auto clip = source.clip;
  auto coin = ClipSynth::Coin();
  // This coin has not advanced when the next one starts, because no step runs in between; both are
  // still sounding at the first frame.
  source.PlayOneShot(coin);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.clip, clip);
  EXPECT_EQ(source.OneShotCount(), 1);

  source.Play();
  source.PlayOneShot(coin, 0.5f);
  world.Step();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(Backend().LastFrame().size(), 3u);  // the clip and two coins
  EXPECT_EQ(Backend().LastFrame()[0].clip, clip);
  // Voices come with the clip first and then the one-shots in the order they were started, so
  // index 1 is the coin at full volume and index 2 the one at half.
  EXPECT_FLOAT_EQ(Backend().LastFrame()[2].gain, Backend().LastFrame()[1].gain * 0.5f);

  // The cast rounds down, so one extra frame covers the remainder and the second gives a margin.
  // The main clip must still be playing afterwards.
  world.Step(static_cast<int>(coin->LengthSeconds() / FRAME) + 2);
  EXPECT_EQ(source.OneShotCount(), 0);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
  source.Play();
  source.PlayOneShot(ClipSynth::Horn());
  source.Stop();
  EXPECT_EQ(source.OneShotCount(), 0);
  world.Step();
  EXPECT_TRUE(Backend().LastFrame().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenSwitchedOnAndDisablingStops) {
  SceneObject& alarm = world.Create("Alarm");
  // Inactive before the source is added, so that the clip can be set before playOnAwake takes
  // effect. On a live object the start would come too early.
  alarm.SetActive(false);
  AudioSource& siren = alarm.AddComponent<AudioSource>();
  siren.clip = ClipSynth::Siren();
  siren.loop = true;
  EXPECT_TRUE(siren.playOnAwake);
  EXPECT_FALSE(siren.IsPlaying());
  alarm.SetActive(true);
  EXPECT_TRUE(siren.IsPlaying());
  world.Step(10);
  siren.SetEnabled(false);
  EXPECT_FALSE(siren.IsPlaying());
  // Enabling starts the source again from zero, unlike Play after Pause, which carries on from the
  // old position.
  siren.SetEnabled(true);
  EXPECT_TRUE(siren.IsPlaying());
  EXPECT_EQ(siren.Time(), 0);
}

TEST_F(AudioSourceTest, PlayNeedsAnEnabledSourceAndAClip) {
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(true);
  source.clip = nullptr;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.ClipLengthSeconds(), 0);
}

TEST_F(AudioSourceTest, SourcesRunOnWhileTheGameIsPaused) {
  source.Play();
  // With a time scale of 0 the scaled game time stands still, so the position can advance only if
  // sources run on real frame time.
  Time::SetTimeScale(0);
  world.Step(12);
  EXPECT_NEAR(source.Time(), 12 * FRAME, 1e-4);
  // The time scale is global and would otherwise stay at zero for later tests.
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
  source.Play();
  source.SetTime(0.25f);
  EXPECT_FLOAT_EQ(source.Time(), 0.25f);
  // Seeking is clamped to the clip, so 9 lands on its end at 1.0 and -1 on its start.
  source.SetTime(9);
  EXPECT_FLOAT_EQ(source.Time(), 1.0f);
  source.SetTime(-1);
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, RollOffCurves) {
  struct Case {
    AudioRolloff rolloff;
    float distance;
    float expected;
  };
  // With a range of 1 to 10, linear fades evenly: at 5.5 it is (10 - 5.5) / (10 - 1) = 0.5.
  // Logarithmic is minimum over distance, 1 / 4 = 0.25 at 4, and drops from about 0.1 straight to
  // 0 at the maximum.
  const Case cases[] = {
      {AudioRolloff::LINEAR, 0.5f, 1.0f},    {AudioRolloff::LINEAR, 1, 1.0f},
      {AudioRolloff::LINEAR, 5.5f, 0.5f},    {AudioRolloff::LINEAR, 10, 0.0f},
      {AudioRolloff::LINEAR, 50, 0.0f},      {AudioRolloff::LOGARITHMIC, 1, 1.0f},
      {AudioRolloff::LOGARITHMIC, 4, 0.25f}, {AudioRolloff::LOGARITHMIC, 9.99f, 1 / 9.99f},
      {AudioRolloff::LOGARITHMIC, 10, 0.0f},
  };
  source.spatialBlend = 1;
  source.minDistance = 1;
  source.maxDistance = 10;
  for (const Case& c : cases) {
    source.rolloff = c.rolloff;
    EXPECT_NEAR(source.Attenuation(c.distance), c.expected, 1e-5)
        << static_cast<int>(c.rolloff) << " at " << c.distance;
  }
  source.spatialBlend = 0;
  EXPECT_FLOAT_EQ(source.Attenuation(50), 1.0f);
  // The blend mixes full volume with the distance curve. At 50 the curve gives 0, so half of each
  // makes 0.5 * 1 + 0.5 * 0 = 0.5.
  source.spatialBlend = 0.5f;
  EXPECT_FLOAT_EQ(source.Attenuation(50), 0.5f);
}

TEST_F(AudioSourceTest, GainHeardFromTheListenerWithMasterVolume) {
  source.spatialBlend = 1;
  source.rolloff = AudioRolloff::LINEAR;
  source.minDistance = 0.5f;
  source.maxDistance = 40;
  source.volume = 0.8f;
  // The listener is at the origin, so the distance is 20.25 and the fade is (40 - 20.25) / (40 -
  // 0.5) = 0.5. Times the volume of 0.8 that makes 0.4.
  object.transform.SetPosition({0, 0, 20.25f});
  source.Play();
  world.Step();
  EXPECT_NEAR(source.LastGain(), 0.8f * 0.5f, 1e-5);

  AudioListener::SetVolume(0.5f);
  world.Step();
  EXPECT_NEAR(source.LastGain(), 0.2f, 1e-5);
  // Master volume is clamped to 0 to 1. The call with 7 also leaves it at full, which later tests
  // rely on because the value is shared.
  AudioListener::SetVolume(-3);
  EXPECT_EQ(AudioListener::Volume(), 0);
  AudioListener::SetVolume(7);
  EXPECT_EQ(AudioListener::Volume(), 1);

  object.transform.SetPosition({0, 0, 45});
  world.Step();
  EXPECT_EQ(source.LastGain(), 0);  // silent from the maximum distance
}

TEST_F(AudioSourceTest, DirectionIsInTheListenersFrame) {
  source.spatialBlend = 1;
  source.Play();
  listenerObject.transform.SetEulerAngles({0, 90, 0});  // facing +X
  // Turned to face +X, the listener has the source straight ahead, which is +Z in its own frame. A
  // direction left in world space would read (1, 0, 0).
  object.transform.SetPosition({5, 0, 0});
  world.Step();
  ASSERT_EQ(Backend().LastFrame().size(), 1u);
  EXPECT_TRUE(Vector3::ApproxEqual(Backend().LastFrame()[0].listenerDirection, {0, 0, 1}, 1e-5f));
  // A source with no spatial blend has no place in the room, so its direction is the zero vector.
  source.spatialBlend = 0;
  world.Step();
  EXPECT_TRUE(Vector3::ApproxEqual(Backend().LastFrame()[0].listenerDirection, {}));
}

TEST_F(AudioSourceTest, NoListenerMeansSilence) {
  listener.SetEnabled(false);
  EXPECT_EQ(AudioListener::Current(), nullptr);
  source.Play();
  world.Step();
  EXPECT_EQ(source.LastGain(), 0);
  // Silence affects only the gain; the source keeps its playing state.
  EXPECT_TRUE(source.IsPlaying());
  listener.SetEnabled(true);
  EXPECT_EQ(AudioListener::Current(), &listener);
}

TEST_F(AudioSourceTest, PausedVoicesStayWithTheBackendAsPaused) {
  source.Play();
  world.Step();
  source.Pause();
  world.Step();
  ASSERT_EQ(Backend().LastFrame().size(), 1u);
  EXPECT_EQ(Backend().LastFrame()[0].state, VoiceState::PAUSED);
  // The backend can tell a resume from a restart by this counter: it stays the same after a pause
  // and grows after Stop and Play, even when both happen between two steps.
  std::uint64_t starts = Backend().LastFrame()[0].startCount;
  source.Play();
  world.Step();
  EXPECT_EQ(Backend().LastFrame()[0].startCount, starts);  // resumed, not restarted
  source.Stop();
  source.Play();
  world.Step();
  EXPECT_GT(Backend().LastFrame()[0].startCount, starts);
}

TEST_F(AudioSourceTest, CloneCopiesSettingsButNotPlayState) {
  source.volume = 0.3f;
  source.loop = true;
  source.Play();
  world.Step(5);
  // Copied while the original is five frames in, so a copied position or state would show up as a
  // time other than zero or as playing.
  AudioSource copy(source);
  EXPECT_FLOAT_EQ(copy.volume, 0.3f);
  EXPECT_TRUE(copy.loop);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.Time(), 0);
}

TEST(AudioSystemTest, NoDeviceIsNeverAFailure) {
  testing::HeadlessWorld world;
  AudioSystem& system = AudioSystem::Current();
  EXPECT_FALSE(system.Backend().HasDevice());
  // Passing null must still leave a usable backend behind, since Backend returns a reference and
  // is called right after.
  system.SetBackend(nullptr);
  EXPECT_FALSE(system.Backend().HasDevice());
}

}  // namespace
}  // namespace engine
