// SPDX-License-Identifier: MIT
#pragma once
// The desktop's run from its command line to its exit code, shared by the two programs
// that make it: `piramelo`, which loads no window library and hands a windowed run over to the
// window program, and `piramelo-window`, which opens the window itself. A headless run, the
// one that tests and checks start by the thousand, so never pays for loading SDL and what it
// brings with it.
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/desktop_files.h"
#include "app/options.h"
#include "backends/support/viewer.h"
#include "harness/game_watcher.h"
#include "harness/recorder.h"
#include "machine/host.h"
#include "machine/speaker.h"

namespace piramelo::app::desktop {

struct OpenedWindow {
  std::shared_ptr<void> owner;  // keeps the back end alive for the run
  machine::Host* host = nullptr;
  machine::SoundListener* sound = nullptr;
  harness::GameWatcher* watcher = nullptr;
  // After the run: keeps what the player changed in the window (full screen, sound off).
  std::function<void(const desktop::DesktopFiles&, const app::Options&)> keepChanges;
};

struct WindowLauncher {
  // Opens the window for a run (a replay watched when `watching` is given); on failure sets
  // `error` and gives no host.
  OpenedWindow (*open)(const app::Options& options, const desktop::DesktopFiles& files,
                       harness::Recorder* recorder, const backends::support::Watching* watching,
                       std::string* error) = nullptr;
  // Replaces this process by the window program with the same arguments; returns the exit code
  // only when that fails.
  int (*handOver)(char** argv) = nullptr;
};

int runProgram(int argc, char** argv, const WindowLauncher& launcher);

}  // namespace piramelo::app::desktop
