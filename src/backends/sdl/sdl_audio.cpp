// SPDX-License-Identifier: MIT
#include "backends/sdl/sdl_audio.h"

namespace piramelo::backends::sdl {

using machine::Micros;
using support::AudioTiming;

namespace {
constexpr Micros kQuietBeforePause = 1'000'000;
}

namespace {
AudioTiming timingAt(int speedPercent) {
  AudioTiming timing;
  timing.sampleRate = kAudioSampleRate;
  timing.speedPercent = speedPercent;
  return timing;
}
}  // namespace

SdlAudio::SdlAudio(int speedPercent) : renderer_(timingAt(speedPercent)) {}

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
  SDL_PauseAudioDevice(device_.id(), 0);
  return true;
}

void SdlAudio::close() {
  device_.reset();
}

void SdlAudio::add(const machine::Sound& sound, Micros now) {
  if (!device_) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    renderer_.add(sound);
    // Tied to the present again before the device runs, so nothing of the sound is lost.
    if (paused_) renderer_.follow(now);
  }
  quietSince_ = now;
  if (paused_) pause(false);
}

void SdlAudio::follow(Micros now) {
  if (!device_) return;
  bool quiet = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    renderer_.follow(now);
    quiet = renderer_.quiet();
  }
  if (!quiet) quietSince_ = now;
  // Outside the lock: pausing waits for a callback in progress, which takes the lock.
  if (quiet && !paused_ && now - quietSince_ >= kQuietBeforePause) pause(true);
}

void SdlAudio::pause(bool paused) {
  SDL_PauseAudioDevice(device_.id(), paused || held_ ? 1 : 0);
  paused_ = paused;
}

void SdlAudio::hold(bool held) {
  if (!device_) return;
  held_ = held;
  SDL_PauseAudioDevice(device_.id(), held_ || paused_ ? 1 : 0);
}

void SdlAudio::setVolume(float volume) {
  if (!device_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  renderer_.setVolume(volume);
}

Micros SdlAudio::latency() {
  constexpr Micros kMicrosPerSecond = 1'000'000;
  const Micros delay = support::BandLimitedSteps::kDelaySamples + kAudioBufferSamples;
  return AudioTiming{}.latency + delay * kMicrosPerSecond / kAudioSampleRate;
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::lock_guard<std::mutex> lock(audio->mutex_);
  audio->renderer_.render(reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

}  // namespace piramelo::backends::sdl
