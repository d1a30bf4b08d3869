#pragma once
// The speaker through the sound card: the game thread hands over sounds on the virtual clock,
// the device's callback renders them as a square wave a fixed latency later. Without a device
// the sounds are simply dropped; nothing else changes.
#include <mutex>
#include <string>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sound_renderer.h"
#include "platform/speaker.h"

namespace platform::sdl {

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioBufferSamples = 512;  // about 11 ms a callback

class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False (with the reason) when there is no sound; the window runs on without it.
  bool open(std::string* error);
  void close();
  bool playing() const { return static_cast<bool>(device_); }

  void add(const Sound& sound);
  void follow(Micros now);

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);

  std::mutex mutex_;  // between the game thread and the audio callback
  SquareWaveRenderer renderer_;
  AudioDevice device_;  // last, so that the callback stops before the renderer goes
};

}  // namespace platform::sdl
