// Piramelo: wires the command line, the emulated machine, its back end and the game together.
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/desktop/desktop_files.h"
#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/output_names.h"
#include "platform/recorder.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sound_log.h"
#include "platform/stop_signals.h"
#include "scoring/high_scores.h"

namespace {

constexpr std::size_t kWindowKeyboardBuffer = 15;

// Returns the usage exit code as well as printing, so that a caller can end with a plain return of
// this call.
int usageError(const std::string& message) {
  std::cerr << "piramelo: " << message << "\nTry 'piramelo --help' for the options.\n";
  return platform::kExitUsage;
}

platform::MachineConfig machineConfig(const platform::Options& options) {
  platform::MachineConfig config;
  config.colorAdapter = options.colorAdapter;
  config.maxTime = options.maxTime;
  // An explicit limit is kept in both modes. Without one, a headless run gets one virtual hour,
  // while a run with a window keeps the limit unset.
  if (options.headless && !config.maxTime) config.maxTime = platform::kDefaultHeadlessMaxTime;
  // The old keyboard buffer held 15 keys; the headless mode keeps every scripted one.
  if (!options.headless) config.keyboardCapacity = kWindowKeyboardBuffer;
  return config;
}

// The recorder is only borrowed: the settings carry a bare pointer, so play creates the outputs
// before the window and they are destroyed after it.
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
  // The cast comes first to force a floating-point division; between two integers every level
  // below full would be cut to 0.
  settings.volume = static_cast<float>(options.volume) / platform::kFullVolume;
  settings.muteUnfocused = options.muteUnfocused;
  settings.recorder = recorder;
  settings.shotFolder = files.shotFolder;
  return settings;
}

// A recording made by another version may play another game: said once, the replay goes on.
void warnOfAnotherVersion(const std::string& script) {
  const std::string version = platform::recordedVersion(script);
  // An empty version, like a matching one, gives no warning.
  if (version.empty() || version == platform::versionText()) return;
  std::cerr << "piramelo: warning: " << script << " was recorded by " << version << ", this is "
            << platform::versionText() << "; the replay may differ\n";
}

// Every input is read before any output is opened, and no output may name an input: a
// recording over its own script would be emptied before it was played.
std::vector<platform::ScriptEvent> readInputs(const platform::Options& options) {
  std::vector<platform::ScriptEvent> events;
  if (!options.script.empty()) events = platform::loadScript(options.script);
  // The check runs without a script too, with an empty event list. The high-score path is
  // normalised first: with the default folder "." the joined path loses its leading "./" and is
  // the bare file name.
  platform::checkOutputNames(options, events,
                             (std::filesystem::path(options.dir) / scoring::kHighScoreFileName)
                                 .lexically_normal()
                                 .string());
  return events;
}

// The files the run writes as it goes. Each is closed, checked and put in place at the end.
struct Outputs {
  // Recorder and trace always exist, left in their default state when no name was given, so they
  // can be handed out without a test; the sound log is null unless asked for and needs one.
  platform::Recorder recorder;
  platform::Trace trace;
  std::unique_ptr<platform::SoundLog> soundLog;

  explicit Outputs(const platform::Options& options) {
    if (!options.record.empty()) recorder = platform::Recorder(options.record);
    if (!options.trace.empty()) trace = platform::Trace(options.trace);
    if (!options.soundLog.empty())
      soundLog = std::make_unique<platform::SoundLog>(options.soundLog);
  }
  void watchedBy(platform::Machine& machine) {
    machine.watchOutput(recorder.file());
    machine.watchOutput(trace.file());
    if (soundLog) machine.watchOutput(soundLog->file());
  }
  void close() {
    recorder.close();
    trace.close();
    if (soundLog) soundLog->close();
  }
};

int reportFailure(const std::string& message) {
  std::cerr << "piramelo: " << message << "\n";
  return platform::kExitError;
}

// Sets up a run in a fixed order: places, inputs, outputs, window, machine, game. Locals are
// destroyed in reverse, which suits the bare pointers between them: the machine is given the
// window and the outputs, and the window the recorder. The options are a copy, so any change made
// here stays out of main.
int play(platform::Options options) {
  platform::desktop::DesktopFiles files;
  std::string placeError;
  if (!platform::desktop::settleFiles(options, platform::desktop::processEnvironment(), files,
                                      std::cerr, &placeError)) {
    std::cerr << "piramelo: " << placeError << "\n";
    return platform::kExitError;
  }
  std::vector<platform::ScriptEvent> events;
  try {
    events = readInputs(options);
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  if (!options.script.empty()) warnOfAnotherVersion(options.script);
  // Held by pointer so that it can be built inside the try block and yet outlive it at one fixed
  // address: the window and the machine are given pointers to its members.
  std::unique_ptr<Outputs> outputs;
  try {
    outputs = std::make_unique<Outputs>(options);
  } catch (const platform::FileError& error) {
    return reportFailure(error.what());
  }
  std::unique_ptr<platform::sdl::SdlHost> window;
  if (!options.headless) {
    window = std::make_unique<platform::sdl::SdlHost>(
        windowSettings(options, files, &outputs->recorder));
    std::string error;
    if (!window->open(&error)) {
      std::cerr << "piramelo: cannot open the window: " << error << "\n"
                << "(use --headless to run without a display)\n";
      return platform::kExitError;
    }
  }
  platform::Machine machine(machineConfig(options), window.get());
  if (window) machine.speaker().addListener(window.get());
  // A script without events is treated like no script. The events are moved out, so the vector
  // must not be read after this line.
  if (!events.empty()) machine.setScript(platform::ScriptPlayer(std::move(events)));
  if (outputs->soundLog) machine.speaker().addListener(outputs->soundLog.get());
  machine.setTrace(&outputs->trace);
  outputs->watchedBy(machine);

  core::Game game(machine, core::GameConfig{options.dir});
  int code = core::runToExit(game);
  if (window) {
    platform::desktop::keepWindowChanges(files, options, window->fullscreen(), window->muted(),
                                         std::cerr);
  }
  try {
    // The recorder takes the final virtual time before it is closed. A FileError here replaces the
    // game's own exit code, so a run that ended normally still reports an error when its files
    // could not be completed.
    outputs->recorder.finish(machine.now());
    outputs->close();
  } catch (const platform::FileError& error) {
    code = reportFailure(error.what());
  }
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
  // Help wins when both help and version are asked for; either one ends the program before play
  // opens anything.
  if (options.help) {
    std::cout << platform::helpText();
    return platform::kExitNormal;
  }
  if (options.version) {
    std::cout << platform::versionText() << "\n";
    return platform::kExitNormal;
  }
  platform::catchStopSignals();
  // Failures that play does not turn into an exit code itself end here, after its locals have been
  // destroyed.
  try {
    return play(options);
  } catch (const std::exception& error) {
    // Nothing may end the program without a word (the game's own failures are reported in it).
    return reportFailure(error.what());
  } catch (...) {
    return reportFailure("an unexpected failure");
  }
}
