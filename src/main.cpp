// Piramelo: wires the command line, the emulated machine, its back end and the game together.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/desktop/desktop_files.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/recorder.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sound_log.h"

namespace {

constexpr std::size_t kWindowKeyboardBuffer = 15;

int usageError(const std::string& message) {
  std::cerr << "piramelo: " << message << "\nTry 'piramelo --help' for the options.\n";
  return platform::kExitUsage;
}

platform::MachineConfig machineConfig(const platform::Options& options) {
  platform::MachineConfig config;
  config.colorAdapter = options.colorAdapter;
  config.maxTime = options.maxTime;
  if (options.headless && !config.maxTime) config.maxTime = platform::kDefaultHeadlessMaxTime;
  // The old keyboard buffer held 15 keys; the headless mode keeps every scripted one.
  if (!options.headless) config.keyboardCapacity = kWindowKeyboardBuffer;
  return config;
}

platform::sdl::WindowSettings windowSettings(const platform::Options& options,
                                             const platform::desktop::DesktopFiles& files,
                                             platform::Recorder* recorder) {
  platform::sdl::WindowSettings settings;
  settings.video.scale = options.scale;
  settings.video.fullscreen = options.fullscreen;
  settings.video.shape = options.squarePixels ? platform::sdl::PixelShape::Square
                                              : platform::sdl::PixelShape::OldMonitor;
  settings.video.integerScale = options.integerScale;
  settings.mute = options.mute;
  settings.volume = static_cast<float>(options.volume) / platform::kFullVolume;
  settings.muteUnfocused = options.muteUnfocused;
  settings.recorder = recorder;
  settings.shotFolder = files.shotFolder;
  return settings;
}

// A recording made by another version may play another game: said once, the replay goes on.
void warnOfAnotherVersion(const std::string& script) {
  const std::string version = platform::recordedVersion(script);
  if (version.empty() || version == platform::versionText()) return;
  std::cerr << "piramelo: warning: " << script << " was recorded by " << version << ", this is "
            << platform::versionText() << "; the replay may differ\n";
}

int play(platform::Options options) {
  platform::desktop::DesktopFiles files;
  std::string placeError;
  if (!platform::desktop::settleFiles(options, platform::desktop::processEnvironment(), files,
                                      std::cerr, &placeError)) {
    std::cerr << "piramelo: " << placeError << "\n";
    return platform::kExitError;
  }
  // Opened first, so that a recording that cannot be written stops the run before a window.
  platform::Recorder recorder;
  try {
    if (!options.record.empty()) recorder = platform::Recorder(options.record);
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  std::unique_ptr<platform::sdl::SdlHost> window;
  if (!options.headless) {
    window = std::make_unique<platform::sdl::SdlHost>(windowSettings(options, files, &recorder));
    std::string error;
    if (!window->open(&error)) {
      std::cerr << "piramelo: cannot open the window: " << error << "\n"
                << "(use --headless to run without a display)\n";
      return platform::kExitError;
    }
  }
  platform::Machine machine(machineConfig(options), window.get());
  if (window) machine.speaker().addListener(window.get());

  platform::Trace trace;
  std::unique_ptr<platform::SoundLog> soundLog;
  try {
    if (!options.script.empty()) {
      machine.setScript(platform::ScriptPlayer(platform::loadScript(options.script)));
      warnOfAnotherVersion(options.script);
    }
    if (!options.trace.empty()) trace = platform::Trace(options.trace);
    if (!options.soundLog.empty()) {
      soundLog = std::make_unique<platform::SoundLog>(options.soundLog);
      machine.speaker().addListener(soundLog.get());
    }
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  machine.setTrace(&trace);

  core::Game game(machine, core::GameConfig{options.dir});
  const int code = core::runToExit(game);
  recorder.finish(machine.now());
  if (window) {
    platform::desktop::keepWindowChanges(files, options, window->fullscreen(), window->muted(),
                                         std::cerr);
  }
  if (soundLog) soundLog->flush();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Options options;
  try {
    options = platform::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  if (options.help) {
    std::cout << platform::helpText();
    return platform::kExitNormal;
  }
  if (options.version) {
    std::cout << platform::versionText() << "\n";
    return platform::kExitNormal;
  }
  return play(options);
}
