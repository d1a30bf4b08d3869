// SPDX-License-Identifier: MIT
// Replays and the real window under a virtual X server: a game typed into the window that
// enters the table leaves its replay beside QZ.SCO, which verifies; watching a replay, the
// window's title says what is watched and the keyboard is the viewer's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int underX(const std::string& script, const TempDir& dir, const std::string& more = "") {
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/" + script + "' '" + PIRAMELO_BINARY +
                              "' '" + dir.path().string() + "' " + more + " >'" +
                              (dir / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Window, AGameTypedIntoTheWindowKeepsAReplayThatVerifiesAndPlaysInTheWindow) {
  if (!onPath("xvfb-run") || !onPath("xdotool")) {
    GTEST_SKIP() << "needs xvfb-run and xdotool (Debian packages xvfb, xauth and xdotool) to "
                    "open a window and type into it";
  }
  const TempDir dir;
  ASSERT_EQ(underX("play_and_save.sh", dir), 0)
      << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");
  const int score = test_support::gameOverScore(readFile(dir / "window.jsonl"));
  ASSERT_GT(score, 0) << readFile(dir / "window.jsonl");
  const std::string replay = "replays/1-" + std::to_string(score) + "-Ana.replay";
  ASSERT_TRUE(fs::is_regular_file(dir / replay)) << readFile(dir / "stderr.txt");

  const auto check = runPiramelo({"--verify", replay}, dir.path());
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("verified: 'Ana', " + std::to_string(score) + " points, place 1"),
            std::string::npos)
      << check.out;

  const std::string table = readFile(dir / "QZ.SCO");
  ASSERT_EQ(underX("watch_replay.sh", dir, "'" + replay + "'"), 0)
      << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");
  const std::string watching =
      "Piramelo - watching 'Ana', " + std::to_string(score) + " points, place 1";
  EXPECT_EQ(readFile(dir / "titles.txt"), watching + "\n" + watching + " (16x)\n" + watching +
                                              " (8x)\n" + watching + " (paused)\n" + watching +
                                              " (8x)\n");
  // The replay played in a folder of its own.
  EXPECT_EQ(readFile(dir / "QZ.SCO"), table);
}

}  // namespace
