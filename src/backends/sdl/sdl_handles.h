// SPDX-License-Identifier: MIT
#pragma once
// Owners for SDL's handles, so that none outlives its scope and every one is given back in the
// right order on every path out.
#include <SDL.h>

#include <memory>

namespace piramelo::backends::sdl {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
  void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, SdlDeleter>;

// The library itself: SDL_Quit once everything else is gone.
class SdlSession {
 public:
  SdlSession() = default;
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

// An open audio device; closing it also stops its callback.
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() { reset(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset(SDL_AudioDeviceID id = 0) {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = id;
  }

 private:
  SDL_AudioDeviceID id_ = 0;
};

}  // namespace piramelo::backends::sdl
