/*
 * Parses the command line, answers help and version at once, and otherwise plays the game in this
 * process or hands a windowed run to another program. play sets up in a fixed order: file places,
 * recording, window, machine, then script, trace and sound log, so that a setup error returns an
 * exit code before the game starts. After the game, the recording is finished with the machine's
 * last time, window changes are kept and the sound log is flushed.
 */
#include "run_program.h"

#include <iostream>
#include <vector>

#include "core/program.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/sound_log.h"

namespace program {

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
  // A headless run without a limit of its own gets the default one; a windowed run gets a limit
  // only from the options.
  if (options.headless && !config.maxTime) config.maxTime = platform::kDefaultHeadlessMaxTime;
  // The old keyboard buffer held 15 keys; the headless mode keeps every scripted one.
  if (!options.headless) config.keyboardCapacity = kWindowKeyboardBuffer;
  return config;
}

// A recording made by another version may play another game: said once, the replay goes on.
void warnOfAnotherVersion(const std::string& script) {
  const std::string version = platform::recordedVersion(script);
  // An empty version gives no warning, as there is nothing to compare.
  if (version.empty() || version == platform::versionText()) return;
  std::cerr << "piramelo: warning: " << script << " was recorded by " << version << ", this is "
            << platform::versionText() << "; the replay may differ\n";
}

int play(platform::Options options, const WindowLauncher& launcher) {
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
  // Declared after the recorder and before the machine: locals are destroyed in reverse order, so
  // the window outlives the machine that was given its host, and the recorder outlives the window
  // that was given its address.
  OpenedWindow window;
  if (!options.headless) {
    // This text stands when the launcher has no open; otherwise open sets its own reason on
    // failure.
    std::string error = "this program has no window";
    if (launcher.open != nullptr) window = launcher.open(options, files, &recorder, &error);
    if (window.host == nullptr) {
      std::cerr << "piramelo: cannot open the window: " << error << "\n"
                << "(use --headless to run without a display)\n";
      return platform::kExitError;
    }
  }
  platform::Machine machine(machineConfig(options), window.host);
  if (window.sound != nullptr) machine.speaker().addListener(window.sound);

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
  if (window.keepChanges) window.keepChanges(files, options);
  if (soundLog) soundLog->flush();
  return code;
}

}  // namespace

int runProgram(int argc, char** argv, const WindowLauncher& launcher) {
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
  // Reached only after help, version and usage errors, which therefore need no window program.
  // With neither open nor handOver, a windowed run goes on to play, which reports that there is no
  // window.
  if (!options.headless && launcher.open == nullptr && launcher.handOver != nullptr) {
    return launcher.handOver(argv);
  }
  return play(options, launcher);
}

}  // namespace program
