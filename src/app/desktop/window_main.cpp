// SPDX-License-Identifier: MIT
// piramelo-window: the program with its window, sound and game controllers. `piramelo` hands a
// windowed run over to it; it runs headless too.
#include <iostream>
#include <memory>

#include "app/desktop/run_program.h"
#include "backends/sdl/sdl_host.h"

namespace {

platform::sdl::WindowSettings windowSettings(const platform::Options& options,
                                             const platform::desktop::DesktopFiles& files,
                                             platform::Recorder* recorder,
                                             const platform::sdl::Watching* watching) {
  platform::sdl::WindowSettings settings;
  settings.video.scale = options.scale;
  settings.video.fullscreen = options.fullscreen;
  settings.video.shape = options.squarePixels ? platform::sdl::PixelShape::Square
                                              : platform::sdl::PixelShape::OldMonitor;
  settings.video.integerScale = options.integerScale;
  settings.mute = options.mute;
  settings.volume = static_cast<float>(options.volume) / platform::kFullVolume;
  settings.muteUnfocused = options.muteUnfocused;
  settings.pauseUnfocused = options.pauseUnfocused;
  settings.speedPercent = options.speed;
  settings.recorder = recorder;
  if (watching != nullptr) settings.watching = *watching;
  settings.shotFolder = files.shotFolder;
  return settings;
}

program::OpenedWindow openWindow(const platform::Options& options,
                                 const platform::desktop::DesktopFiles& files,
                                 platform::Recorder* recorder,
                                 const platform::sdl::Watching* watching, std::string* error) {
  auto host =
      std::make_shared<platform::sdl::SdlHost>(windowSettings(options, files, recorder, watching));
  if (!host->open(error)) return {};
  program::OpenedWindow window{host, host.get(), host.get(), host.get(), {}};
  platform::sdl::SdlHost* shown = host.get();
  window.keepChanges = [shown](const platform::desktop::DesktopFiles& kept,
                               const platform::Options& chosen) {
    platform::desktop::keepWindowChanges(kept, chosen, shown->fullscreen(), shown->muted(),
                                         std::cerr);
  };
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  program::WindowLauncher launcher;
  launcher.open = &openWindow;
  return program::runProgram(argc, argv, launcher);
}
