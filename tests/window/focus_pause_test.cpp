// SPDX-License-Identifier: MIT
// A windowed game under a virtual X server loses the focus to another window for three seconds:
// the game pauses, and the virtual clock stands still until the focus comes back. The two
// screenshots taken around it tell the virtual time; the script tells the wall time. Then
// Shift+F12 saves the picture as the window shows it, and F9 says in the title what it did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::TempDir;

constexpr const char* kMaxMs = "14000";

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// "piramelo: screenshot ./piramelo-0001.png (at 8927.339 ms)", each one's time.
std::vector<double> shotTimes(const std::string& out) {
  std::vector<double> times;
  const std::string at = " (at ";
  for (std::size_t from = out.find(at); from != std::string::npos; from = out.find(at, from + 1))
    times.push_back(std::stod(out.substr(from + at.size())));
  return times;
}

TEST(Window, LosingTheFocusPausesTheGameAndItsVirtualClock) {
  if (!onPath("xvfb-run") || !onPath("xdotool") || !onPath("xmessage")) {
    GTEST_SKIP() << "needs xvfb-run, xdotool and xmessage (Debian packages xvfb, xauth, "
                    "xdotool and x11-utils) to move the focus between windows";
  }
  const TempDir dir;
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/focus_pause.sh' '" + PIRAMELO_BINARY +
                              "' '" + dir.path().string() + "' " + kMaxMs + " >'" +
                              (dir / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");

  const std::vector<double> virtualMs = shotTimes(readFile(dir / "stdout.txt"));
  ASSERT_EQ(virtualMs.size(), 3u) << readFile(dir / "stdout.txt");
  std::ifstream wall(dir / "wall.txt");
  long long before = 0;
  long long after = 0;
  ASSERT_TRUE(wall >> before >> after);
  const double wallMs = static_cast<double>(after - before) / 1e6;
  const double gameMs = virtualMs[1] - virtualMs[0];
  // Three seconds away: the game lived at most the second around them.
  EXPECT_GT(wallMs, 3500.0);
  EXPECT_LT(gameMs, wallMs - 2500.0) << "the virtual clock ran on while the focus was away";
  EXPECT_GT(gameMs, 0.0);

  // The picture as shown: true colour (type 2), in the old monitor's 4:3 shape.
  const std::string png = readFile(dir / "piramelo-0003.png");
  ASSERT_GT(png.size(), 26u);
  const auto word = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  const double width = word(16);
  const double height = word(20);
  EXPECT_EQ(png[25], 2) << "an RGB picture";
  EXPECT_GT(width, 320.0);
  EXPECT_NEAR(width / height, 4.0 / 3.0, 0.01) << width << " x " << height;
  EXPECT_EQ(readFile(dir / "title.txt"), "Piramelo - sound off\n");

  // The recording made with the pause replays to the same game.
  const auto replay = test_support::runPiramelo(
      {"--headless", "--script", "rec.script", "--trace", "replay.jsonl", "--max-ms", kMaxMs},
      dir.path());
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  const std::string windowTrace = readFile(dir / "window.jsonl");
  EXPECT_NE(windowTrace.find("\"ev\":\"game\""), std::string::npos) << windowTrace;
  EXPECT_EQ(readFile(dir / "replay.jsonl"), windowTrace);
}

}  // namespace
