// SPDX-License-Identifier: MIT
#pragma once
// How the window is to look and sound, as the command line asks. Knows nothing of SDL.
#include <filesystem>
#include <optional>

#include "backends/support/letterbox.h"
#include "backends/support/renderer_choice.h"
#include "backends/support/viewer.h"
#include "harness/recorder.h"

namespace piramelo::backends::sdl {

struct VideoSettings {
  std::optional<int> scale;  // the window's first size in multiples of the picture
  bool fullscreen = false;
  support::PixelShape shape = support::PixelShape::OldMonitor;
  bool integerScale = false;
  support::RendererChoice renderer = support::RendererChoice::Automatic;
};

struct WindowSettings {
  VideoSettings video;
  bool mute = false;
  float volume = 1.0f;  // 0..1
  bool muteUnfocused = false;
  bool pauseUnfocused = true;                 // losing the focus pauses the game
  int speedPercent = 100;                     // the old machine's clock against real time, 50..100
  harness::Recorder* recorder = nullptr;      // where the real input is written down, if anywhere
  std::filesystem::path shotFolder = ".";     // where F12 writes, made when the first shot is taken
  std::optional<support::Watching> watching;  // a replay watched: the real input is the viewer's
};

}  // namespace piramelo::backends::sdl
