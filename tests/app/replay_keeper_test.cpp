// SPDX-License-Identifier: MIT
// A replay that cannot be written never costs its entry: QZ.SCO holds the name, the failure is
// reported as every other file error is (on the screen and on standard error, exit code 1), and
// nothing half-written is left in replays/. The session's recording has a bound, past which it
// warns once and the game goes on.
#include "app/replay_keeper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/wiring.h"
#include "files/text_out.h"
#include "game/state/high_scores.h"
#include "harness/session_recording.h"
#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"

namespace app = piramelo::app;
namespace files = piramelo::files;
namespace harness = piramelo::harness;
namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using piramelo::files::FileCall;
using test_support::readFile;
using test_support::TempDir;

struct Fault {
  const char* what;
  FileCall call;
  int error;
  const char* path;
  const char* said;
};

TEST(ReplayKeeper, AReplayThatCannotBeWrittenLeavesTheEntrySaved) {
  const Fault faults[] = {
      {"no folder", FileCall::MakeDirectory, EACCES, "replays", "replays: cannot make the folder"},
      {"a full disk", FileCall::Write, ENOSPC, "", "1-20-Ana.replay: cannot write"},
      {"a rename that fails", FileCall::Rename, EIO, "replays/", "1-20-Ana.replay"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    TempDir dir;
    test_support::FailingFileCalls calls;
    // The table's own writes go through first: the fault is for the replay's.
    calls.failOn(fault.call, fault.error, fault.call == FileCall::Write ? 3 : 1, fault.path);
    harness::SessionRecording session(nullptr);
    app::ReplayKeeper keeper(session, true, calls);
    app::Run run;
    run.script = harness::ScriptPlayer(harness::parseScript(
        readFile(test_support::shortGameScript()) + "on line type Ana\non line key enter\n",
        "s.script"));
    run.machine.maxTime = 600'000'000;
    run.game = piramelo::game::state::GameConfig{dir.path()};
    run.game.fileCalls = &calls;
    run.game.replays = keeper.hooks();
    run.session = &session;
    testing::internal::CaptureStderr();
    const app::RunEnd end = app::playRun(std::move(run));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 1) << err;
    EXPECT_NE(err.find(fault.said), std::string::npos) << err;
    EXPECT_EQ(readFile(dir / "QZ.SCO").rfind("Ana\r\n", 0), 0u);
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "replays", missing))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(SessionRecording, PastItsBoundItWarnsOnceAndKeepsWhatItHad) {
  files::TextCollector warnings;
  harness::SessionRecording session(&warnings, 2, 1000);
  for (const char* line : {"at 1 key a\n", "at 2 key b\n", "at 3 key c\n", "at 4 key d\n"})
    session.add(line);
  EXPECT_EQ(session.text(), "at 1 key a\nat 2 key b\n");
  EXPECT_EQ(session.lines(), 2u);
  EXPECT_FALSE(session.whole());
  EXPECT_EQ(warnings.text(),
            "piramelo: warning: this session's input passed 2 events; the games it still plays "
            "are kept without their replays\n");
}

}  // namespace
