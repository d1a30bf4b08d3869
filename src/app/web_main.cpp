// SPDX-License-Identifier: MIT
// Piramelo in the browser: the page's words, the emulated machine, the web back end and the game
// wired together. The trace always goes to the page, which offers it for download.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay_keeper.h"
#include "app/replay_reading.h"
#include "app/web_options.h"
#include "app/wiring.h"
#include "backends/web/page_trace.h"
#include "backends/web/score_storage.h"
#include "backends/web/web_host.h"
#include "game/screens/high_score_file.h"
#include "harness/frame_log.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace {

// The old keyboard buffer held 15 keys, as in the window; a replay keeps every scripted key, as
// the headless mode does, so that it plays as it does there.
constexpr std::size_t kPageKeyboardBuffer = 15;
// The folder of the browser's storage that holds QZ.SCO.
constexpr const char* kScoreDirectory = "/scores";

// clang-format off
EM_JS(void, pageEnded, (int code), { Module["page"]["ended"](code); });
// clang-format on

int usageError(const std::string& message) {
  std::cerr << "piramelo: " << message << "\n";
  pageEnded(platform::kExitUsage);
  return platform::kExitUsage;
}

platform::MachineConfig machineConfig(const platform::web::WebOptions& options) {
  platform::MachineConfig config;
  config.maxTime = options.maxTime;
  if (options.script.empty()) config.keyboardCapacity = kPageKeyboardBuffer;
  return config;
}

// A replay chosen on the page, watched in a private folder: the page's own table is never
// touched.
int watch(const platform::web::WebOptions& options) {
  constexpr platform::Micros kShownAfterTheSave = 5'000'000;
  platform::Replay replay;
  std::unique_ptr<app::ReplayFolder> folder;
  try {
    replay = app::readReplay(options.watch);
    folder = std::make_unique<app::ReplayFolder>(replay.header);
  } catch (const std::exception& error) {
    std::cerr << "piramelo: " << error.what() << "\n";
    pageEnded(platform::kExitError);
    return platform::kExitError;
  }
  platform::web::WebHostSettings settings;
  settings.watching =
      platform::sdl::Watching{replay.header.gameStart, app::entryText(replay.header)};
  platform::web::WebHost host(settings);
  app::Run run;
  run.machine.colorAdapter = replay.header.colorAdapter;
  run.machine.maxTime = replay.header.gameEnd + kShownAfterTheSave;
  run.backEnd = &host;
  run.listeners.push_back(&host);
  run.script = platform::ScriptPlayer(std::move(replay.input));
  run.game = core::GameConfig{folder->path()};
  const int code = app::playRun(std::move(run)).code;
  pageEnded(code);
  return code;
}

int play(const platform::web::WebOptions& options) {
  if (!options.watch.empty()) return watch(options);
  // The session is always recorded, so that every entry it saves keeps its replay.
  platform::SessionRecording session(&std::cerr);
  platform::Recorder pageInput;
  pageInput.keepIn(&session);
  platform::web::WebHostSettings settings;
  settings.paced = !options.unpaced;
  settings.recorder = &pageInput;
  settings.speedPercent = options.speed;
  platform::web::WebHost host(settings);
  app::Run run;
  run.machine = machineConfig(options);
  run.backEnd = &host;
  run.watcher = &host;
  run.listeners.push_back(&host);
  try {
    if (!options.script.empty()) {
      run.script = platform::ScriptPlayer(platform::loadScript(options.script));
    }
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  platform::web::PageTraceBuffer traceBuffer;
  std::ostream traceStream(&traceBuffer);
  platform::Trace trace(&traceStream);
  run.trace = &trace;
  platform::web::PageTraceBuffer frameLogBuffer(platform::web::PageTraceBuffer::Text::FrameLog);
  std::ostream frameLogStream(&frameLogBuffer);
  platform::FrameLog frameLog(&frameLogStream);
  if (options.frameLog) run.frameLog = &frameLog;

  platform::web::ScoreStorage storage(kScoreDirectory);
  core::GameConfig config{kScoreDirectory};
  // A storage that fails is a score file that fails, with the file's name in the report.
  const auto asScoreFileError = [](const platform::web::StorageError& error) {
    return scoring::HighScoreFileError(scoring::HighScoreFile(kScoreDirectory).path(),
                                       error.what());
  };
  config.fetchScores = [&storage, asScoreFileError] {
    try {
      storage.fetch();
    } catch (const platform::web::StorageError& error) {
      throw asScoreFileError(error);
    }
  };
  config.storeScores = [&storage, asScoreFileError] {
    try {
      storage.store();
    } catch (const platform::web::StorageError& error) {
      throw asScoreFileError(error);
    }
  };
  app::ReplayKeeper replays(session, true);
  config.replays = replays.hooks();
  run.game = std::move(config);
  run.session = &session;
  const int code = app::playRun(std::move(run)).code;
  pageEnded(code);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  platform::web::WebOptions options;
  try {
    options = platform::web::parseWebOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const platform::UsageError& error) {
    return usageError(error.what());
  }
  return play(options);
}
