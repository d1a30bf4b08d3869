// SPDX-License-Identifier: MIT
#include "app/desktop/run_program.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "app/output_names.h"
#include "app/replay_check.h"
#include "app/replay_keeper.h"
#include "app/stop_signals.h"
#include "app/wiring.h"
#include "backends/support/display_check.h"
#include "files/file_error.h"
#include "files/standard_error.h"
#include "files/whole_file.h"
#include "game/state/high_scores.h"
#include "harness/sound_log.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace piramelo::app::desktop {

namespace {

// Turns a command line into an exit code. runProgram parses the options, answers help, version and
// verify itself, hands a windowed run to another process when its launcher cannot open one, and
// otherwise calls watch or play. Both settle the folders, read their input, open the window, fill
// an app::Run and give it to app::playRun; play also opens the output files before the run and
// completes them after it. The Run holds raw pointers to the window, the outputs and the session,
// so these stay in the caller's locals until playRun has returned.
constexpr std::size_t kWindowKeyboardBuffer = 15;

// For faults in the command line or the script, with kExitUsage; reportFailure is for a run that
// cannot be made or completed, with kExitError.
int usageError(const std::string& message) {
  files::sayToStandardError(message + "\nTry 'piramelo --help' for the options.");
  return machine::kExitUsage;
}

machine::MachineConfig machineConfig(const app::Options& options) {
  machine::MachineConfig config;
  config.colorAdapter = options.colorAdapter;
  config.maxTime = options.maxTime;
  // Without a limit of its own a headless run takes the default one; a windowed run without a
  // limit stays without one.
  if (options.headless && !config.maxTime) config.maxTime = app::kDefaultHeadlessMaxTime;
  // The old keyboard buffer held 15 keys; the headless mode keeps every scripted one.
  if (!options.headless) config.keyboardCapacity = kWindowKeyboardBuffer;
  return config;
}

// A recording made by another version may play another game: said once, the replay goes on.
void warnOfAnotherVersion(const std::string& script, const std::string& firstLine) {
  const std::string version = harness::recordedVersion(firstLine);
  // With no version found in the first line there is nothing to compare, so nothing is said.
  if (version.empty() || version == app::versionText()) return;
  files::sayToStandardError("warning: " + script + " was recorded by " + version + ", this is " +
                            app::versionText() + "; the replay may differ");
}

// Every input is read before any output is opened, and no output may name an input: a
// recording over its own script would be emptied before it was played.
std::vector<harness::ScriptEvent> readInputs(const app::Options& options, std::string* firstLine) {
  std::vector<harness::ScriptEvent> events;
  if (!options.script.empty()) events = harness::loadScript(options.script, firstLine);
  // The script has to be loaded by now, as its events go into the check. The check is made without
  // a script too, and the score file's path counts among the names.
  app::checkOutputNames(options, events,
                        files::nameIn(options.dir, game::state::kHighScoreFileName).string());
  return events;
}

// The files the run writes as it goes. Each is closed, checked and put in place at the end.
struct Outputs {
  // The recorder and the trace exist in every run and are merely left as constructed when no file
  // is asked for; the two logs are null instead and need a test before use.
  harness::Recorder recorder;
  harness::Trace trace;
  std::unique_ptr<harness::SoundLog> soundLog;
  std::unique_ptr<harness::FrameLog> frameLog;

  explicit Outputs(const app::Options& options) {
    if (!options.record.empty()) recorder = harness::Recorder(options.record);
    if (!options.trace.empty()) trace = harness::Trace(options.trace);
    if (!options.soundLog.empty()) soundLog = std::make_unique<harness::SoundLog>(options.soundLog);
    if (!options.frameLog.empty()) frameLog = std::make_unique<harness::FrameLog>(options.frameLog);
  }
  std::vector<files::OutputFile*> watched() {
    // The first two entries go in untested and may be null, which is why play tests each pointer
    // before using it.
    std::vector<files::OutputFile*> files = {recorder.file(), trace.file()};
    if (soundLog) files.push_back(soundLog->file());
    if (frameLog) files.push_back(frameLog->file());
    return files;
  }
  void close() {
    recorder.close();
    trace.close();
    if (soundLog) soundLog->close();
    if (frameLog) frameLog->close();
  }
};

int reportFailure(const std::string& message) {
  files::sayToStandardError(message);
  return machine::kExitError;
}

// Takes its own copy of the options, because settleFiles writes the folder and the preferences
// into it. The steps after that call depend on the settled copy.
int play(app::Options options, const WindowLauncher& launcher) {
  // Before the window's settings are read: without a display there is nothing to set.
  if (!options.headless) {
    if (const std::optional<std::string> missing = backends::support::missingDisplay()) {
      files::sayToStandardError("cannot open the window: " + *missing +
                                "\n(use --headless to run without a display)");
      return machine::kExitError;
    }
  }
  desktop::DesktopFiles files;
  std::string placeError;
  // Comes before readInputs, which builds the score file's path from the options.dir settled here.
  if (!desktop::settleFiles(options, desktop::processEnvironment(), files, std::cerr,
                            &placeError)) {
    files::sayToStandardError(placeError);
    return machine::kExitError;
  }
  std::vector<harness::ScriptEvent> events;
  std::string scriptFirstLine;
  // Only a UsageError is answered here; any other exception goes on to runProgram, which reports
  // it with kExitError.
  try {
    events = readInputs(options, &scriptFirstLine);
  } catch (const machine::UsageError& error) {
    return usageError(error.what());
  }
  if (!options.script.empty()) warnOfAnotherVersion(options.script, scriptFirstLine);
  // Declared outside the try block because the run needs the outputs to the end, while only their
  // opening is answered with this catch.
  std::unique_ptr<Outputs> outputs;
  try {
    outputs = std::make_unique<Outputs>(options);
  } catch (const files::FileError& error) {
    return reportFailure(error.what());
  }
  OpenedWindow window;
  if (!options.headless) {
    // This text stands when the launcher has no open function; otherwise open replaces it with its
    // own reason when it fails.
    std::string error = "this program has no window";
    if (launcher.open != nullptr) {
      window = launcher.open(options, files, &outputs->recorder, nullptr, &error);
    }
    if (window.host == nullptr) {
      files::sayToStandardError("cannot open the window: " + error +
                                "\n(use --headless to run without a display)");
      return machine::kExitError;
    }
  }
  app::Run run;
  run.machine = machineConfig(options);
  // A headless run never filled the window, so the back end and the watcher are null here.
  run.backEnd = window.host;
  run.watcher = window.watcher;
  if (window.sound != nullptr) run.listeners.push_back(window.sound);
  if (!events.empty()) run.script = harness::ScriptPlayer(std::move(events));
  if (outputs->soundLog) run.listeners.push_back(outputs->soundLog.get());
  run.trace = &outputs->trace;
  run.frameLog = outputs->frameLog.get();
  run.watched = outputs->watched();
  run.game = game::state::GameConfig{options.dir};
  // The session is always recorded, so that every entry it saves keeps its replay.
  harness::SessionRecording session(&files::standardError());
  outputs->recorder.keepIn(&session);
  run.session = &session;
  app::ReplayKeeper replays(session, options.colorAdapter);
  run.game.replays = replays.hooks();
  run.stopAsked = app::stopRequested;

  // The run is moved away and must not be read afterwards; what follows uses only the end it
  // returned and the locals it pointed to.
  const app::RunEnd end = app::playRun(std::move(run));
  int code = end.code;
  if (window.keepChanges) window.keepChanges(files, options);
  // Has to come before finish and close below, so that it holds for the last work on the files.
  if (app::stopRequested()) {
    for (files::OutputFile* file : outputs->watched())
      if (file != nullptr) file->stopWaiting();
  }
  try {
    outputs->recorder.finish(end.clock);
    outputs->close();
  } catch (const files::FileError& error) {
    // Replaces the game's own code: a run that ended normally still returns kExitError when an
    // output could not be completed.
    code = reportFailure(error.what());
  }
  return code;
}

// A replay played in the window, in a private folder of its own: the player's QZ.SCO is never
// touched, and the real input is the viewer's.
int watch(app::Options options, const WindowLauncher& launcher) {
  constexpr machine::Micros kShownAfterTheSave = 5'000'000;
  if (const std::optional<std::string> missing = backends::support::missingDisplay()) {
    return reportFailure("cannot open the window: " + *missing);
  }
  desktop::DesktopFiles files;
  std::string error;
  if (!desktop::settleFiles(options, desktop::processEnvironment(), files, std::cerr, &error)) {
    return reportFailure(error);
  }
  harness::Replay replay;
  // Must outlive playRun, since the game is given this folder's path in place of options.dir.
  std::unique_ptr<app::ReplayFolder> folder;
  try {
    replay = app::readReplay(options.watch);
    folder = std::make_unique<app::ReplayFolder>(replay.header);
  } catch (const harness::ReplayError& failure) {
    return reportFailure(failure.what());
  } catch (const files::FileError& failure) {
    return reportFailure(failure.what());
  }
  // The window is given the address of this object, so it stays in scope until the run is over.
  const backends::support::Watching watching{replay.header.gameStart,
                                             app::entryText(replay.header)};
  OpenedWindow window;
  error = "this program has no window";
  // The null recorder is for a watched replay: it is not recorded again, and no Outputs are opened
  // for it.
  if (launcher.open != nullptr) window = launcher.open(options, files, nullptr, &watching, &error);
  if (window.host == nullptr) return reportFailure("cannot open the window: " + error);
  app::Run run;
  // The adapter and the time limit come from the replay's header, not from the command line. The
  // limit lies five seconds past the recorded end: a gameEnd of 60'000'000 microseconds gives
  // 65'000'000.
  run.machine.colorAdapter = replay.header.colorAdapter;
  run.machine.maxTime = replay.header.gameEnd + kShownAfterTheSave;
  run.backEnd = window.host;
  if (window.sound != nullptr) run.listeners.push_back(window.sound);
  run.script = harness::ScriptPlayer(std::move(replay.input));
  run.game = game::state::GameConfig{folder->path()};
  run.stopAsked = app::stopRequested;
  const app::RunEnd end = app::playRun(std::move(run));
  if (window.keepChanges) window.keepChanges(files, options);
  return end.code;
}

}  // namespace

int runProgram(int argc, char** argv, const WindowLauncher& launcher) {
  app::Options options;
  try {
    options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const machine::UsageError& error) {
    return usageError(error.what());
  }
  if (options.help) {
    std::cout << app::helpText();
    return machine::kExitNormal;
  }
  if (options.version) {
    std::cout << app::versionText() << "\n";
    return machine::kExitNormal;
  }
  // A check needs no window: it runs here, in the program without one.
  if (!options.verify.empty()) return app::verifyReplays(options.verify, std::cout, std::cerr);
  // True in the program that has only handOver. The arguments go over unchanged and are parsed
  // again there, so faulty options, help, version and checks are answered before this point
  // without starting a second program. A return from handOver means that it failed, and its code
  // becomes the exit code.
  if (!options.headless && launcher.open == nullptr && launcher.handOver != nullptr) {
    return launcher.handOver(argv);
  }
  // Set up after the hand-over, so only a process that plays the run itself catches the signals.
  app::catchStopSignals();
  try {
    if (!options.watch.empty()) return watch(options, launcher);
    return play(options, launcher);
  } catch (const std::exception& error) {
    // Nothing may end the program without a word (the game's own failures are reported in it).
    return reportFailure(error.what());
  } catch (...) {
    return reportFailure("an unexpected failure");
  }
}

}  // namespace piramelo::app::desktop
