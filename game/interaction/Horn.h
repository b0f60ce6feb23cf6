// A car's horn: the audio source (with the horn clip) on its own object, among the children of
// the car controller. Without a source it does nothing.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Horn final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Horn)

  // Found on this object when created.
  engine::Ref<engine::AudioSource> source;

  void Play();
  void Stop();
  // The source's clip once, over whatever plays.
  void PlayOnShot();

 protected:
  void OnCreated() override;
};

}  // namespace game
