// SPDX-License-Identifier: MIT
#pragma once
// Runs the built program in the headless mode from a test, in a directory of its own.
#include <filesystem>
#include <string>
#include <vector>

namespace piramelo::test_support {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh, empty directory under the system's temporary directory, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Runs piramelo with these arguments, its current directory `dir`.
RunResult runPiramelo(const std::vector<std::string>& args, const std::filesystem::path& dir);

// The planned player's game that finishes round 1 and enters a name (tests/headless/scripts).
std::filesystem::path playerGameScript();
// A short player's game that scores a little and answers "Y" at the high-score question; the
// name is left to the test (tests/headless/scripts/short_game.script).
std::filesystem::path shortGameScript();
// The score of the last `gameover` record of a trace, -1 if there is none.
int gameOverScore(const std::string& trace);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace piramelo::test_support
