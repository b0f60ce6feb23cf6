/*
 * Plays a playlist through one audio source, with a routine that sleeps until the current track
 * ends and then starts the next. playingTime grows only while the source plays, so after a pause
 * Play can work out how long the routine must still wait. Play and Pause both stop the pending
 * routine first.
 */
#include "game/interaction/MusicPlayer.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void MusicPlayer::Play() {
  float rest = 0;
  if (source && source->clip) {
    source->Play();
    // A 180 second clip with 50 seconds played leaves a wait of 130. With no clip the wait stays 0
    // and NextTrack picks the first track.
    rest = source->ClipLengthSeconds() - playingTime;
  }
  StopRoutine(nextTrack_);
  nextTrack_ = StartRoutine(NextTrack(rest));
}

void MusicPlayer::Pause() {
  StopRoutine(nextTrack_);
  nextTrack_ = {};
  if (source) {
    source->Pause();
  }
}

void MusicPlayer::OnCreated() {
  InteractiveObject::OnCreated();
  source = Owner().GetComponent<engine::AudioSource>();
  index = -1;
}

void MusicPlayer::OnFrame() {
  if (IsPlaying()) {
    playingTime += engine::Time::DeltaTime();
  }
}

void MusicPlayer::StartInteraction() {
  if (IsPlaying()) {
    Pause();
  } else {
    Play();
  }
  onInteractionStateChanged(true);
}

// The playlist must not be empty, or the modulo divides by zero; NextTrack checks this first. In
// list order with three tracks, index 2 wraps to 0 and the initial -1 gives 0.
int MusicPlayer::NextIndex() const {
  const int count = static_cast<int>(playlist.size());
  if (!randomize) {
    return (index + 1) % count;
  }
  if (count == 1) {
    return 0;
  }
  // A random track other than the current one: draw among the others and step over it.
  int next = engine::Random::Range(0, index >= 0 && index < count ? count - 1 : count);
  // With index 2 of 5, a draw of 1 stays 1 and a draw of 2 becomes 3.
  if (index >= 0 && next >= index) {
    ++next;
  }
  return next;
}

engine::Routine MusicPlayer::NextTrack(float waitSeconds) {
  float wait = waitSeconds;
  while (true) {
    co_await engine::WaitSeconds{wait};
    if (playlist.empty() || !source) {
      co_return;
    }
    index = NextIndex();
    source->clip = playlist[static_cast<size_t>(index)];
    source->Play();
    playingTime = 0;
    clipStartedTime = static_cast<float>(engine::Time::RealTimeSinceStartup());
    wait = source->ClipLengthSeconds();
  }
}

}  // namespace game
