// A car's radio, an interactive object: each interaction pauses it when playing and plays it
// otherwise. Playing resumes the current track and, when it ends, goes on with the next one
// (list order, or a random other track with `randomize`), for as long as the radio is not
// paused or disabled. The track and its play time are kept while the car exists.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/interaction/InteractiveObject.h"

namespace game {

class MusicPlayer final : public InteractiveObject {
 public:
  CITYDRIVE_COMPONENT(MusicPlayer)

  std::vector<std::shared_ptr<engine::AudioClip>> playlist;
  bool randomize = false;
  // On this object, found when created.
  engine::Ref<engine::AudioSource> source;
  int index = -1;
  // Seconds the current track has played.
  float playingTime = 0;
  // Real time since start when the current track began.
  float clipStartedTime = 0;

  MusicPlayer() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    InteractiveObject::Fields(v);
    v("playlist", &MusicPlayer::playlist);
    v("randomize", &MusicPlayer::randomize);
  }
  CITYDRIVE_COPY_BY_FIELDS(MusicPlayer, InteractiveObject)

  bool IsPlaying() const { return source && source->IsPlaying(); }
  void Play();
  void Pause();
  bool IsAvailable() const override { return true; }

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void StartInteraction() override;

 private:
  engine::Routine NextTrack(float waitSeconds);
  int NextIndex() const;

  engine::RoutineHandle nextTrack_;
};

}  // namespace game
