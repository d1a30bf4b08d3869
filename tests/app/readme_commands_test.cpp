// SPDX-License-Identifier: MIT
// The commands the README shows are commands that work: each `make` line names a target the
// Makefile has, and the program's own lines run, in the README's order, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_piramelo.h"

namespace {

using piramelo::test_support::readFile;
using piramelo::test_support::TempDir;

const std::filesystem::path kRoot = std::filesystem::path(PIRAMELO_TEST_DATA) / "..";

// The README's indented command lines that begin with `start`, each without its comment.
std::vector<std::string> readmeCommands(const std::string& start) {
  std::vector<std::string> commands;
  std::istringstream readme(readFile(kRoot / "README.md"));
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("    " + start, 0) != 0) continue;
    std::string command = line.substr(4, line.find('#') - 4);
    command.erase(command.find_last_not_of(' ') + 1);
    commands.push_back(command);
  }
  return commands;
}

int exitCodeOf(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadmeCommands, EveryMakeLineNamesATargetOfTheMakefile) {
  const std::vector<std::string> commands = readmeCommands("make ");
  EXPECT_GE(commands.size(), 2U) << "make play and make test at least";
  for (const std::string& command : commands) {
    // -n prints what the target would run without running it; an unknown target fails.
    // The make that runs the tests passes its own flags down; this one starts afresh.
    const std::string dry = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n -C '" +
                            kRoot.string() + "' " + command.substr(5) +
                            " BUILD=build-readme-dry-run >/dev/null 2>&1";
    EXPECT_EQ(exitCodeOf(dry), 0) << command;
  }
}

TEST(ReadmeCommands, TheProgramsLinesRunInTurnHeadless) {
  const std::vector<std::string> commands = readmeCommands("build/piramelo ");
  ASSERT_FALSE(commands.empty());
  const TempDir dir;
  for (const std::string& command : commands) {
    // The window's lines run headless, and each run is cut short: only the words are checked.
    const std::string run = "cd '" + dir.path().string() + "' && '" + PIRAMELO_BINARY + "'" +
                            command.substr(command.find(' ')) +
                            " --headless --max-ms 3000 >out.txt 2>&1";
    EXPECT_EQ(exitCodeOf(run), 0) << command << "\n" << readFile(dir / "out.txt");
  }
  EXPECT_FALSE(readFile(dir / "t.jsonl").empty()) << "the README's replay writes its trace";
}

}  // namespace
