// SPDX-License-Identifier: MIT
// piramelo-window: the program with its window, sound and game controllers. `piramelo` hands a
// windowed run over to it; it runs headless too.
#include <iostream>
#include <memory>

#include "app/desktop/run_program.h"
#include "backends/sdl/sdl_host.h"

namespace app = piramelo::app;
namespace desktop = piramelo::app::desktop;
namespace sdl = piramelo::backends::sdl;
namespace support = piramelo::backends::support;

namespace {

// Connects the program runner to the SDL host. main gives runProgram a launcher whose open
// function is openWindow; that turns the options into host settings, opens the host and returns it
// with a callback that saves what was changed in the window.
sdl::WindowSettings windowSettings(const app::Options& options, const desktop::DesktopFiles& files,
                                   piramelo::harness::Recorder* recorder,
                                   const support::Watching* watching) {
  sdl::WindowSettings settings;
  settings.video.scale = options.scale;
  settings.video.fullscreen = options.fullscreen;
  settings.video.shape =
      options.squarePixels ? support::PixelShape::Square : support::PixelShape::OldMonitor;
  settings.video.integerScale = options.integerScale;
  settings.mute = options.mute;
  // The cast comes before the division: volume 50 gives 0.5, where whole-number division would
  // turn everything below 100 into 0.
  settings.volume = static_cast<float>(options.volume) / app::kFullVolume;
  settings.muteUnfocused = options.muteUnfocused;
  settings.pauseUnfocused = options.pauseUnfocused;
  settings.speedPercent = options.speed;
  settings.recorder = recorder;
  if (watching != nullptr) settings.watching = *watching;
  settings.shotFolder = files.shotFolder;
  return settings;
}

desktop::OpenedWindow openWindow(const app::Options& options, const desktop::DesktopFiles& files,
                                 piramelo::harness::Recorder* recorder,
                                 const support::Watching* watching, std::string* error) {
  auto host = std::make_shared<sdl::SdlHost>(windowSettings(options, files, recorder, watching));
  // A host that fails to open gives an empty OpenedWindow, with the reason left to `error`.
  if (!host->open(error)) return {};
  // One host fills four places: the shared pointer keeps it alive, and the three plain pointers
  // are valid only as long as it does.
  desktop::OpenedWindow window{host, host.get(), host.get(), host.get(), {}};
  sdl::SdlHost* shown = host.get();
  // The state is asked of the host when the callback runs, not when the window opens, so it is the
  // final one. The captured pointer owns nothing: the host must still exist then.
  window.keepChanges = [shown](const desktop::DesktopFiles& kept, const app::Options& chosen) {
    desktop::keepWindowChanges(kept, chosen, shown->fullscreen(), shown->muted(), std::cerr);
  };
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  desktop::WindowLauncher launcher;
  launcher.open = &openWindow;
  return desktop::runProgram(argc, argv, launcher);
}
