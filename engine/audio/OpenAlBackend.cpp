/*
 * Mirrors the voices submitted each frame onto OpenAL sources. BeginFrame clears every seen mark,
 * Submit creates or updates the source for a voice id and marks it, and EndFrame releases the
 * unmarked ones, so a voice left out for one frame is stopped. Samples are converted once per live
 * clip and the buffer is shared by the voices that play it. Open sets up the device and context
 * that all the other calls rely on.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The sound libraries print a page of their own errors when there is no device; the game says
// it in one line. Error output is parked on /dev/null while the device is probed.
ALCdevice* OpenDeviceQuietly() {
  // Text already written must reach the real stderr before the descriptor is swapped.
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Redirects only when both descriptors are valid; without the saved copy stderr could not be
  // restored.
  if (saved >= 0 && sink >= 0) {
    dup2(sink, STDERR_FILENO);
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0 && sink >= 0) {
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
  }
  for (int fd : {saved, sink}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  return device;
}

}  // namespace

// Owns the device and context, and also cleans up a half-finished Open. The order matters: the
// context is detached, then destroyed, and the device is closed last, because OpenAL will not
// close a device that still has a context.
struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context) {
      alcDestroyContext(context);
    }
    if (device) {
      alcCloseDevice(device);
    }
  }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  auto device = std::make_unique<Device>();
  device->device = OpenDeviceQuietly();
  if (!device->device) {
    return nullptr;
  }
  device->context = alcCreateContext(device->device, nullptr);
  if (!device->context || !alcMakeContextCurrent(device->context)) {
    Log::Warning("Audio: the sound device opened but gave no context");
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0, 0, 0);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before buffers, since OpenAL refuses to delete a buffer attached to a source.
  // device_ is destroyed after this body, so the context is still current here.
  for (auto& [id, voice] : voices_) {
    Release(voice);
  }
  for (auto& [clip, buffer] : buffers_) {
    alDeleteBuffers(1, &buffer.buffer);
  }
}

unsigned OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  // The key is a bare address, which a new clip can reuse after the old one dies. The weak pointer
  // must lock to this same clip before the stored buffer counts as a match.
  if (it != buffers_.end() && it->second.clip.lock() == clip) {
    return it->second.buffer;
  }
  std::vector<std::int16_t> pcm(clip->Samples().size());
  std::transform(clip->Samples().begin(), clip->Samples().end(), pcm.begin(), [](float s) {
    // The clamp keeps samples beyond full scale from overflowing 16 bits: 1.5 gives 32767, 0.5
    // gives 16384 and -1 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
  if (it != buffers_.end()) {
    alDeleteBuffers(1, &it->second.buffer);
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

void OpenAlBackend::Release(Voice& voice) {
  if (voice.source) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice.source = 0;
  }
}

void OpenAlBackend::BeginFrame() {
  for (auto& [id, voice] : voices_) {
    voice.seen = false;
  }
}

void OpenAlBackend::Submit(const AudioVoice& v) {
  if (!v.clip) {
    return;
  }
  Voice& voice = voices_[v.id];
  voice.seen = true;
  if (!voice.source) {
    alGenSources(1, &voice.source);
    // The position is read relative to the listener, matching listenerDirection.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  // Worked out before voice.clip is updated below, or a clip change would go unnoticed.
  bool restart = voice.clip != v.clip.get() || voice.startCount != v.startCount;
  if (voice.clip != v.clip.get()) {
    // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
    voice.clip = v.clip.get();
  }
  alSourcef(voice.source, AL_GAIN, std::max(0.0f, v.gain));
  // OpenAL needs a pitch above zero, so 0 or less becomes 0.01.
  alSourcef(voice.source, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
  alSourcei(voice.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  // OpenAL's frame is right-handed with -Z ahead; ours is left-handed with +Z ahead.
  alSource3f(voice.source, AL_POSITION, v.listenerDirection.x, v.listenerDirection.y,
             -v.listenerDirection.z);
  if (restart) {
    voice.startCount = v.startCount;
    alSourceStop(voice.source);
    // An offset set on a stopped source takes effect at the next play. A voice that arrives paused
    // stays stopped here, and the later resume starts it from this offset.
    alSourcef(voice.source, AL_SEC_OFFSET, v.timeSeconds);
    if (v.state == VoiceState::PLAYING) {
      alSourcePlay(voice.source);
    }
    voice.paused = v.state == VoiceState::PAUSED;
    return;
  }
  bool paused = v.state == VoiceState::PAUSED;
  // Acts only on a change, because alSourcePlay on a source already playing would start it again
  // from the beginning.
  if (paused != voice.paused) {
    if (paused) {
      alSourcePause(voice.source);
    } else {
      alSourcePlay(voice.source);
    }
    voice.paused = paused;
  }
}

void OpenAlBackend::EndFrame() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.seen) {
      Release(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the sources of ended voices are gone, so their buffers are no longer attached.
  DropDeadBuffers();
}

int OpenAlBackend::PlayingVoiceCount() const {
  int playing = 0;
  for (const auto& [id, voice] : voices_) {
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    playing += state == AL_PLAYING;
  }
  return playing;
}

bool OpenAlBackend::TakeError() const {
  // alGetError also clears the stored error, so a second call reports only newer ones.
  return alGetError() != AL_NO_ERROR;
}

void OpenAlBackend::DropDeadBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // The table holds clips weakly, so it never keeps one alive; a buffer goes once its clip's
    // last owner has let go.
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
