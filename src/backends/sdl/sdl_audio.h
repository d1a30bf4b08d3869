// SPDX-License-Identifier: MIT
#pragma once
// The speaker through the sound card: the game thread hands over sounds on the virtual clock,
// the device's callback renders them as a square wave a fixed latency later. Without a device
// the sounds are simply dropped; nothing else changes. After a second of silence the device
// is paused, so a game that waits does not wake for sound it will not make.
#include <mutex>
#include <string>

#include "backends/sdl/sdl_handles.h"
#include "backends/support/sound_renderer.h"
#include "machine/speaker.h"

namespace piramelo::backends::sdl {

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioBufferSamples = 512;  // about 11 ms a callback

class SdlAudio {
 public:
  explicit SdlAudio(int speedPercent = 100);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False (with the reason) when there is no sound; the window runs on without it.
  bool open(std::string* error);
  void close();
  bool playing() const { return static_cast<bool>(device_); }

  // `now` is the moment being lived on the virtual clock.
  void add(const machine::Sound& sound, machine::Micros now);
  void follow(machine::Micros now);
  // 0 silent .. 1 full; the change glides, so it never clicks.
  void setVolume(float volume);
  // The window's pause: nothing more is played until it is let go, and nothing is lost.
  void hold(bool held);
  // From the virtual clock to the device: the renderer's latency, the edges' delay and one
  // device buffer, which is all that the program itself holds back.
  static machine::Micros latency();

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);

  void pause(bool paused);

  std::mutex mutex_;  // between the game thread and the audio callback
  support::SquareWaveRenderer renderer_;
  bool paused_ = false;  // game thread only
  bool held_ = false;
  machine::Micros quietSince_ = 0;
  AudioDevice device_;  // last, so that the callback stops before the renderer goes
};

}  // namespace piramelo::backends::sdl
