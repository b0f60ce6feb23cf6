/*
 * Runs audio sources against the OpenAL backend and counts the voices and buffers it holds. SetUp
 * gives the backend to the AudioSystem and keeps a plain pointer for reading the counts. Calls on
 * the source reach OpenAL when the world steps, so each change is followed by a step before
 * counting.
 */
#include "engine/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Drives the real OpenAL backend on OpenAL Soft's silent output driver, so no sound card is
// needed; skipped where even that cannot be opened.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Open, because OpenAL Soft reads the variable when it starts up; the last argument
    // replaces any value already present.
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto opened = OpenAlBackend::Open();
    if (!opened) {
      GTEST_SKIP() << "no OpenAL output, not even the null driver";
    }
    // Taken before the move, which hands ownership to the AudioSystem and leaves opened empty.
    backend = opened.get();
    AudioSystem::Current().SetBackend(std::move(opened));
    world.Create("Listener").AddComponent<AudioListener>();
    SceneObject& o = world.Create("Source");
    source = &o.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = ClipSynth::Tone("Tone", 330, 2.0f);
  }

  testing::HeadlessWorld world;
  OpenAlBackend* backend = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(OpenAlBackendTest, VoicesFollowPlayPauseResumeAndStop) {
  source->Play();
  world.Step();
  EXPECT_EQ(backend->VoiceCount(), 1);
  EXPECT_EQ(backend->PlayingVoiceCount(), 1);
  source->Pause();
  world.Step();
  // A paused source keeps its voice so that it can resume; only the count of playing voices drops.
  EXPECT_EQ(backend->VoiceCount(), 1);
  EXPECT_EQ(backend->PlayingVoiceCount(), 0);
  source->Play();
  world.Step();
  EXPECT_EQ(backend->PlayingVoiceCount(), 1);
  source->PlayOneShot(ClipSynth::Click());
  world.Step();
  EXPECT_EQ(backend->VoiceCount(), 2);
  EXPECT_EQ(backend->BufferCount(), 2);  // one per clip
  source->Stop();
  world.Step();
  EXPECT_EQ(backend->VoiceCount(), 0);
  EXPECT_FALSE(backend->TakeError());
}

TEST_F(OpenAlBackendTest, DestroyedSourcesAndClipsAreReleased) {
  source->Play();
  world.Step();
  Destroy(source->Owner());
  // The test keeps no reference to the clip, so once the source is gone its buffer must be freed
  // as well as its voice.
  world.Step(2);
  EXPECT_EQ(backend->VoiceCount(), 0);
  EXPECT_EQ(backend->BufferCount(), 0);
  EXPECT_FALSE(backend->TakeError());
}

}  // namespace
}  // namespace engine
