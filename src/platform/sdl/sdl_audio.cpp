/*
 * Opens a mono float device whose callback pulls its samples from the renderer. The game thread
 * reaches the renderer through add and follow, SDL's audio thread through fill, and the mutex
 * keeps the two apart. While no device is open, add and follow return before they touch the lock.
 */
#include "platform/sdl/sdl_audio.h"

namespace platform::sdl {

SdlAudio::SdlAudio() : renderer_(AudioTiming{kAudioSampleRate}) {}

SdlAudio::~SdlAudio() {
  close();
}

bool SdlAudio::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kAudioBufferSamples;
  wanted.callback = &SdlAudio::fill;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device really takes, so the renderer's
  // rate and format always hold.
  SDL_AudioSpec obtained{};
  device_.reset(SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0));
  if (!device_) {
    *error = SDL_GetError();
    return false;
  }
  // SDL opens a device paused; the callback does not run until this call.
  SDL_PauseAudioDevice(device_.id(), 0);
  return true;
}

void SdlAudio::close() {
  device_.reset();
}

void SdlAudio::add(const Sound& sound) {
  if (!device_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  renderer_.add(sound);
}

void SdlAudio::follow(Micros now) {
  if (!device_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  renderer_.follow(now);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::lock_guard<std::mutex> lock(audio->mutex_);
  // SDL counts bytes, the renderer samples: 2048 bytes of four-byte floats are 512 samples.
  audio->renderer_.render(reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

}  // namespace platform::sdl
