// SPDX-License-Identifier: MIT
#include "support/run_piramelo.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace piramelo::test_support {

namespace {

// Turns a directory and a list of arguments into one shell line, runs it, and reads the exit code
// and both output streams back from files in that directory. Paths and arguments are quoted first,
// so that spaces and shell characters reach the program unchanged. The other functions make a
// directory for a run, name the scripts and pick a score out of a trace.
std::string quoted(const std::string& s) {
  std::string q = "'";
  // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
  // added and the text opened again.
  for (char c : s)
    q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

TempDir::TempDir() {
  std::random_device device;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false for a name already there, so another number is drawn until the
  // directory is new.
  do {
    path_ = base / ("piramelo-test-" + std::to_string(device()));
  } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RunResult runPiramelo(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  std::string command = "cd " + quoted(dir.string()) + " && " + quoted(PIRAMELO_BINARY);
  for (const std::string& a : args)
    command += " " + quoted(a);
  command += " >" + quoted((dir / ".stdout").string()) + " 2>" + quoted((dir / ".stderr").string());
  const int status = std::system(command.c_str());
  RunResult result;
  // Without a normal exit there is no exit code to take, and -1 stands for it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(dir / ".stdout");
  result.err = readFile(dir / ".stderr");
  return result;
}

std::filesystem::path playerGameScript() {
  return std::filesystem::path(PIRAMELO_TEST_DATA) / "headless" / "scripts" / "player_game.script";
}

std::filesystem::path shortGameScript() {
  return std::filesystem::path(PIRAMELO_TEST_DATA) / "headless" / "scripts" / "short_game.script";
}

int gameOverScore(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  int score = -1;
  while (std::getline(lines, line)) {
    // A line that is no JSON gives a discarded value instead of an exception, and is skipped.
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object() && record.value("ev", "") == "gameover") score = record["score"];
  }
  return score;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace piramelo::test_support
