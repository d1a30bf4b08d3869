// SPDX-License-Identifier: MIT
// `piramelo` itself links no window library: the headless runs that tests and checks start
// load none of it, and a windowed run goes on in the window program with the same arguments.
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
using test_support::writeFile;

// Runs a shell command, its standard output and error into `out`; returns the exit code.
int shell(const std::string& command, const std::filesystem::path& out) {
  const int status = std::system((command + " >'" + out.string() + "' 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of the program alone in `dir`, as if it had been installed without its window program.
std::filesystem::path lonelyCopy(const TempDir& dir) {
  const std::filesystem::path copy = dir / "piramelo";
  std::filesystem::copy_file(PIRAMELO_BINARY, copy);
  return copy;
}

TEST(WindowHandOver, TheProgramNeedsNoWindowLibrary) {
  TempDir dir;
  // The dynamic loader lists what a start would load, and starts nothing.
  ASSERT_EQ(
      shell(std::string("LD_TRACE_LOADED_OBJECTS=1 '") + PIRAMELO_BINARY + "'", dir / "libs.txt"),
      0);
  const std::string libs = readFile(dir / "libs.txt");
  EXPECT_NE(libs.find("libc.so"), std::string::npos) << libs;
  for (const char* library : {"SDL", "libX11", "wayland", "pulse", "asound"})
    EXPECT_EQ(libs.find(library), std::string::npos) << library << " in\n" << libs;
}

TEST(WindowHandOver, AWindowedRunGoesOnInTheWindowProgramWithTheSameArguments) {
  TempDir dir;
  const std::filesystem::path program = lonelyCopy(dir);
  writeFile(dir / "piramelo-window", "#!/bin/sh\nprintf '[%s]' \"$@\"\nexit 7\n");
  std::filesystem::permissions(dir / "piramelo-window", std::filesystem::perms::owner_all);
  const int code =
      shell("'" + program.string() + "' --scale 2 --script 'a b.script'", dir / "out.txt");
  EXPECT_EQ(code, 7);
  EXPECT_EQ(readFile(dir / "out.txt"), "[--scale][2][--script][a b.script]");
}

TEST(WindowHandOver, WithoutTheWindowProgramAWindowedRunStopsAndSaysWhy) {
  TempDir dir;
  const std::filesystem::path program = lonelyCopy(dir);
  EXPECT_EQ(shell("'" + program.string() + "' --max-ms 10", dir / "out.txt"), 1);
  const std::string out = readFile(dir / "out.txt");
  EXPECT_NE(out.find("piramelo: cannot open the window: cannot start piramelo-window"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
  // Usage errors, the help and headless runs never need it.
  EXPECT_EQ(shell("'" + program.string() + "' --no-such-option", dir / "out.txt"), 2);
  EXPECT_EQ(shell("'" + program.string() + "' --help", dir / "out.txt"), 0);
  EXPECT_EQ(shell("cd '" + dir.path().string() + "' && '" + program.string() +
                      "' --headless --max-ms 1000",
                  dir / "out.txt"),
            0);
}

}  // namespace
