// SPDX-License-Identifier: MIT
#include "app/replay_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/file_error.h"
#include "files/whole_file.h"
#include "game/state/high_scores.h"
#include "harness/shown_text.h"
#include "machine/code_page.h"

namespace piramelo::app {

namespace {

namespace fs = std::filesystem;
using harness::ReplayError;
using machine::Micros;

constexpr Micros kMicrosPerSecond = 1'000'000;
// From the name's Enter to the save takes a few characters' time; a header whose game ends
// long after its last input cannot be true.
constexpr Micros kLongestLastStep = 10 * kMicrosPerSecond;
// A session longer than this is not checked: its replay would take minutes.
constexpr Micros kLongestSession = 1000LL * 3600 * kMicrosPerSecond;

void checkHeader(const harness::Replay& replay, const std::string& fileName) {
  const harness::ReplayHeader& header = replay.header;
  try {
    (void)game::state::parseHighScoreFile(header.scores);
  } catch (const game::state::HighScoreFormatError& error) {
    throw ReplayError(fileName + ": the QZ.SCO in its header is no table: " + error.what());
  }
  for (const std::string& table : header.tablesAtSaves) {
    try {
      (void)game::state::parseHighScoreFile(table);
    } catch (const game::state::HighScoreFormatError& error) {
      throw ReplayError(fileName +
                        ": a table at a save in its header is no table: " + error.what());
    }
  }
  if (header.gameEnd > kLongestSession) {
    throw ReplayError(fileName + ": a session of more than 1000 hours is not checked");
  }
  const Micros lastInput = replay.input.empty() ? 0 : replay.input.back().at;
  if (header.gameEnd - lastInput > kLongestLastStep) {
    throw ReplayError(fileName + ": its game ends long after its last input");
  }
}

// The folder holds nothing but files of the game's (QZ.SCO, what a save may have left).
void removeFolder(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    ::unlink(it->path().c_str());
  ::rmdir(folder.c_str());
}

}  // namespace

std::string shownName(const std::string& bytes) {
  return "'" + harness::shownText(machine::toUtf8(bytes)) + "'";
}

harness::Replay readReplay(const std::string& path) {
  const std::string shown = harness::shownText(path);
  harness::Replay replay = harness::parseReplay(harness::readReplayFile(path), shown);
  checkHeader(replay, shown);
  return replay;
}

std::string entryText(const harness::ReplayHeader& header) {
  return shownName(header.name) + ", " + std::to_string(header.score) + " points, place " +
         std::to_string(header.place);
}

ReplayFolder::ReplayFolder(const harness::ReplayHeader& header) {
  const char* tmp = std::getenv("TMPDIR");
  std::error_code error;
  fs::path base = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
  if (tmp == nullptr && fs::is_directory("/dev/shm", error)) base = "/dev/shm";
  std::string pattern = (base / "piramelo-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw files::FileError(base, "cannot make a private folder: " + files::reasonFor(errno));
  }
  path_ = pattern;
  try {
    putScores(header.scores);
  } catch (const files::FileError&) {
    removeFolder(path_);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  removeFolder(path_);
}

void ReplayFolder::putScores(const std::string& bytes) const {
  // A file of the private folder: no other program writes there.
  const fs::path file = path_ / game::state::kHighScoreFileName;
  files::WholeFile whole(files::systemFileCalls(), file);
  whole.begin();
  whole.write(bytes);
  whole.commit();
}

}  // namespace piramelo::app
