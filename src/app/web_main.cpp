// SPDX-License-Identifier: MIT
// Piramelo in the browser: the page's words, the emulated machine, the web back end and the game
// wired together. The trace always goes to the page, which offers it for download.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/replay_keeper.h"
#include "app/replay_reading.h"
#include "app/web_options.h"
#include "app/wiring.h"
#include "backends/web/page_trace.h"
#include "backends/web/score_storage.h"
#include "backends/web/web_host.h"
#include "files/standard_error.h"
#include "game/screens/high_score_file.h"
#include "harness/frame_log.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace app = piramelo::app;
namespace web = piramelo::backends::web;
namespace harness = piramelo::harness;
namespace machine = piramelo::machine;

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
  piramelo::files::sayToStandardError(message);
  pageEnded(machine::kExitUsage);
  return machine::kExitUsage;
}

machine::MachineConfig machineConfig(const app::WebOptions& options) {
  machine::MachineConfig config;
  config.maxTime = options.maxTime;
  if (options.script.empty()) config.keyboardCapacity = kPageKeyboardBuffer;
  return config;
}

// A replay chosen on the page, watched in a private folder: the page's own table is never
// touched.
int watch(const app::WebOptions& options) {
  constexpr machine::Micros kShownAfterTheSave = 5'000'000;
  harness::Replay replay;
  std::unique_ptr<app::ReplayFolder> folder;
  try {
    replay = app::readReplay(options.watch);
    folder = std::make_unique<app::ReplayFolder>(replay.header);
  } catch (const std::exception& error) {
    piramelo::files::sayToStandardError(error.what());
    pageEnded(machine::kExitError);
    return machine::kExitError;
  }
  web::WebHostSettings settings;
  settings.watching =
      piramelo::backends::support::Watching{replay.header.gameStart, app::entryText(replay.header)};
  web::WebHost host(settings);
  app::Run run;
  run.machine.colorAdapter = replay.header.colorAdapter;
  run.machine.maxTime = replay.header.gameEnd + kShownAfterTheSave;
  run.backEnd = &host;
  run.listeners.push_back(&host);
  run.script = harness::ScriptPlayer(std::move(replay.input));
  run.game = piramelo::game::state::GameConfig{folder->path()};
  const int code = app::playRun(std::move(run)).code;
  pageEnded(code);
  return code;
}

int play(const app::WebOptions& options) {
  if (!options.watch.empty()) return watch(options);
  // The session is always recorded, so that every entry it saves keeps its replay.
  harness::SessionRecording session(&piramelo::files::standardError());
  harness::Recorder pageInput;
  pageInput.keepIn(&session);
  web::WebHostSettings settings;
  settings.paced = !options.unpaced;
  settings.recorder = &pageInput;
  settings.speedPercent = options.speed;
  web::WebHost host(settings);
  app::Run run;
  run.machine = machineConfig(options);
  run.backEnd = &host;
  run.watcher = &host;
  run.listeners.push_back(&host);
  try {
    if (!options.script.empty()) {
      run.script = harness::ScriptPlayer(harness::loadScript(options.script));
    }
  } catch (const machine::UsageError& error) {
    return usageError(error.what());
  }
  web::PageTraceOut traceOut;
  harness::Trace trace(&traceOut);
  run.trace = &trace;
  web::PageTraceOut frameLogOut(web::PageTraceOut::Text::FrameLog);
  harness::FrameLog frameLog(&frameLogOut);
  if (options.frameLog) run.frameLog = &frameLog;

  web::ScoreStorage storage(kScoreDirectory);
  piramelo::game::state::GameConfig config{kScoreDirectory};
  // A storage that fails is a score file that fails, with the file's name in the report.
  const auto asScoreFileError = [](const web::StorageError& error) {
    return piramelo::game::screens::HighScoreFileError(
        piramelo::game::screens::HighScoreFile(kScoreDirectory).path(), error.what());
  };
  config.fetchScores = [&storage, asScoreFileError] {
    try {
      storage.fetch();
    } catch (const web::StorageError& error) {
      throw asScoreFileError(error);
    }
  };
  config.storeScores = [&storage, asScoreFileError] {
    try {
      storage.store();
    } catch (const web::StorageError& error) {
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
  app::WebOptions options;
  try {
    options = app::parseWebOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const machine::UsageError& error) {
    return usageError(error.what());
  }
  return play(options);
}
