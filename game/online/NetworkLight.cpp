/*
 * Carries one float, a lamp's intensity, from the owning device to the others. OnCreated finds the
 * lamp and the identity and registers for stream calls, OnSerializeView writes the value or stores
 * the one heard, and OnFrame applies the stored value while another device drives the object.
 */
#include "game/online/NetworkLight.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/online/NetworkPresence.h"
#include "game/online/SyncRecords.h"

namespace game {

void NetworkLight::OnCreated() {
  pv = engine::Ref<engine::NetworkIdentity>(NetworkPresence::IdentityOf(Owner()));
  light = engine::Ref<CarLightBase>(Owner().GetComponent<CarLightBase>());
  if (!pv || !light) {
    engine::Log::Warning("NetworkLight: " + Owner().Name() + " has no " +
                         (pv ? "car lamp" : "network identity above it") +
                         "; its lamp is not shared");
    return;
  }
  pv->AddObserved(*this);
}

void NetworkLight::OnFrame() {
  // Applied each frame, not on arrival; until a first record is read the lamp gets the initial 0.
  if (CarLightBase* lamp = light.Get(); lamp && NetworkPresence::DrivenRemotely(Owner())) {
    lamp->Lighting(intensity);
  }
}

void NetworkLight::OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo&) {
  if (stream.IsWriting()) {
    SyncRecords::WriteIntensity(stream, light ? light->LightIntencity : 0.0f);
    return;
  }
  // A record that cannot be read leaves `intensity` at the last good value.
  if (std::optional<float> heard = SyncRecords::ReadIntensity(stream)) {
    intensity = *heard;
  } else {
    dropped_.Write(engine::LogLevel::WARNING,
                   "NetworkLight: a malformed lamp record for " + Owner().Name() + " was dropped");
  }
}

}  // namespace game
