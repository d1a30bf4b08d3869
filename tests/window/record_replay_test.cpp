// SPDX-License-Identifier: MIT
// The real window under a virtual X server: keys typed into it with xdotool are recorded,
// and the headless replay of that recording plays the very same game. F12 in the window
// writes the screen as the headless shots do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/script.h"
#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;

constexpr const char* kMaxMs = "30000";

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int playInWindow(const TempDir& dir) {
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/play_in_window.sh' '" +
                              PIRAMELO_BINARY + "' '" + dir.path().string() + "' " + kMaxMs +
                              " >'" + (dir / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The screenshot's name and the virtual time at which it was taken, from the window's output.
struct Screenshot {
  std::string name;
  std::string ms;
};

// "piramelo: screenshot piramelo-0001.png (at 8927.339 ms)"
Screenshot screenshotIn(const std::string& out) {
  const std::string said = "piramelo: screenshot ";
  const std::size_t from = out.find(said);
  if (from == std::string::npos) return {};
  const std::size_t name = from + said.size();
  const std::size_t at = out.find(" (at ", name);
  const std::size_t ms = out.find(" ms)", at);
  if (at == std::string::npos || ms == std::string::npos) return {};
  return {out.substr(name, at - name), out.substr(at + 5, ms - at - 5)};
}

bool isFourColourIndexedPng(const std::string& png) {
  // The header chunk: 320 x 200, 2 bits a pixel, colour type 3 (palette); then a palette of
  // four entries (12 bytes).
  const std::string header = png.substr(12, 17);
  const std::string expected =
      std::string("IHDR\0\0\x01\x40\0\0\0\xc8\x02\x03", 14) + std::string("\0\0\0", 3);
  return png.size() > 41 && header == expected &&
         png.substr(33, 8) == std::string("\0\0\0\x0cPLTE", 8);
}

TEST(Window, AHeadlessReplayOfARecordedGamePlaysItTheSame) {
  if (!onPath("xvfb-run") || !onPath("xdotool")) {
    GTEST_SKIP() << "needs xvfb-run and xdotool (Debian packages xvfb, xauth and xdotool) to "
                    "open a window and type into it";
  }
  const TempDir dir;
  ASSERT_EQ(playInWindow(dir), 0) << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");

  const std::string recording = readFile(dir / "rec.script");
  const std::vector<piramelo::harness::ScriptEvent> events =
      piramelo::harness::parseScript(recording, "rec.script");
  EXPECT_GE(events.size(), 5u) << recording;
  EXPECT_NE(recording.find("key esc"), std::string::npos) << recording;
  // F12 and the other keys of the window itself are not the game's.
  EXPECT_EQ(recording.find("f12"), std::string::npos) << recording;

  const std::string windowTrace = readFile(dir / "window.jsonl");
  ASSERT_NE(windowTrace.find("\"ev\":\"exit\""), std::string::npos) << windowTrace;
  const auto replay = runPiramelo(
      {"--headless", "--script", "rec.script", "--trace", "replay.jsonl", "--max-ms", kMaxMs},
      dir.path());
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(readFile(dir / "replay.jsonl"), windowTrace);

  const Screenshot shot = screenshotIn(readFile(dir / "stdout.txt"));
  ASSERT_FALSE(shot.name.empty()) << readFile(dir / "stdout.txt");
  const std::string png = readFile(dir / shot.name);
  EXPECT_TRUE(isFourColourIndexedPng(png));
  // The same moment of the same game, shot headless, gives the same bytes.
  test_support::writeFile(dir / "shot.script", recording + "at " + shot.ms + " shot replay.png\n");
  ASSERT_EQ(runPiramelo({"--headless", "--script", "shot.script", "--max-ms", kMaxMs}, dir.path())
                .exitCode,
            0);
  EXPECT_EQ(readFile(dir / "replay.png"), png);
}

}  // namespace

namespace {

// The program as the menu entry starts it: everything it writes goes under the XDG folders,
// the window wears ZUMO as its icon, a shot's name shows in the title, F11 and F9 are kept in
// the settings file, and a scale too large for the desktop comes down to one that fits.
TEST(Window, TheDesktopEntrysStartWritesOnlyUnderTheXdgFolders) {
  if (!onPath("xvfb-run") || !onPath("xdotool") || !onPath("xprop")) {
    GTEST_SKIP() << "needs xvfb-run, xdotool and xprop (Debian packages xvfb, xauth, xdotool and "
                    "x11-utils) to open a window and look at it";
  }
  const TempDir dir;
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/desktop_start.sh' '" + PIRAMELO_BINARY +
                              "' '" + dir.path().string() + "' 8000 --xdg --scale 10 >'" +
                              (dir / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");

  EXPECT_NE(readFile(dir / "stderr.txt").find("does not fit the desktop"), std::string::npos)
      << readFile(dir / "stderr.txt");
  EXPECT_NE(readFile(dir / "icon.txt").find("Icon (64 x 64)"), std::string::npos)
      << readFile(dir / "icon.txt");
  EXPECT_NE(readFile(dir / "title.txt").find("screenshot piramelo-0001.png"), std::string::npos)
      << readFile(dir / "title.txt");

  const std::filesystem::path data = dir / "home/.local/share/piramelo";
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "QZ.SCO"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "screenshots/piramelo-0001.png"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd"));
  const std::string settings = readFile(dir / "home/.config/piramelo/piramelo.toml");
  EXPECT_NE(settings.find("\nmute = true\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\nfullscreen = true\n"), std::string::npos) << settings;
}

}  // namespace
