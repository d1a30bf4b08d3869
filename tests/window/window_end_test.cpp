// SPDX-License-Identifier: MIT
// How a game in a real window ends, under a virtual X server: the error report stays on the
// screen until a key (a bad QZ.SCO at the start no longer looks like a game that does not
// start), and Ctrl+C ends the program as closing the window does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::TempDir;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int endWindow(const TempDir& dir, const std::string& mode) {
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/window_end.sh' '" + PIRAMELO_BINARY +
                              "' '" + dir.path().string() + "' " + mode + " >'" +
                              (dir / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#define SKIP_WITHOUT_A_VIRTUAL_DISPLAY()                                                       \
  if (!onPath("xvfb-run") || !onPath("xdotool")) {                                             \
    GTEST_SKIP() << "needs xvfb-run and xdotool (Debian packages xvfb, xauth and xdotool) to " \
                    "open a window and type into it";                                          \
  }

TEST(WindowEnd, TheErrorReportStaysUntilAKey) {
  SKIP_WITHOUT_A_VIRTUAL_DISPLAY();
  const TempDir dir;
  test_support::writeFile(dir / "QZ.SCO", "not a table\r\n");
  EXPECT_EQ(endWindow(dir, "report"), 1) << readFile(dir / "xvfb.txt");
  EXPECT_TRUE(std::filesystem::exists(dir / "held.txt")) << "the window closed by itself";
  EXPECT_NE(readFile(dir / "stderr.txt").find("QZ.SCO: the file ends before its tenth line"),
            std::string::npos)
      << readFile(dir / "stderr.txt");
}

TEST(WindowEnd, CtrlCEndsTheProgramAsClosingTheWindowDoes) {
  SKIP_WITHOUT_A_VIRTUAL_DISPLAY();
  const TempDir dir;
  EXPECT_EQ(endWindow(dir, "signal"), 0)
      << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");
  EXPECT_TRUE(std::filesystem::exists(dir / "held.txt"));
}

}  // namespace
