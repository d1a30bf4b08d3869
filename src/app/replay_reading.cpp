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

namespace app {

namespace {

namespace fs = std::filesystem;
using platform::Micros;
using platform::ReplayError;

constexpr Micros kMicrosPerSecond = 1'000'000;
// From the name's Enter to the save takes a few characters' time; a header whose game ends
// long after its last input cannot be true.
constexpr Micros kLongestLastStep = 10 * kMicrosPerSecond;
// A session longer than this is not checked: its replay would take minutes.
constexpr Micros kLongestSession = 1000LL * 3600 * kMicrosPerSecond;

void checkHeader(const platform::Replay& replay, const std::string& fileName) {
  const platform::ReplayHeader& header = replay.header;
  try {
    (void)scoring::parseHighScoreFile(header.scores);
  } catch (const scoring::HighScoreFormatError& error) {
    throw ReplayError(fileName + ": the QZ.SCO in its header is no table: " + error.what());
  }
  for (const std::string& table : header.tablesAtSaves) {
    try {
      (void)scoring::parseHighScoreFile(table);
    } catch (const scoring::HighScoreFormatError& error) {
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
  return "'" + platform::shownText(platform::toUtf8(bytes)) + "'";
}

platform::Replay readReplay(const std::string& path) {
  const std::string shown = platform::shownText(path);
  platform::Replay replay = platform::parseReplay(platform::readReplayFile(path), shown);
  checkHeader(replay, shown);
  return replay;
}

std::string entryText(const platform::ReplayHeader& header) {
  return shownName(header.name) + ", " + std::to_string(header.score) + " points, place " +
         std::to_string(header.place);
}

ReplayFolder::ReplayFolder(const platform::ReplayHeader& header) {
  const char* tmp = std::getenv("TMPDIR");
  std::error_code error;
  fs::path base = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
  if (tmp == nullptr && fs::is_directory("/dev/shm", error)) base = "/dev/shm";
  std::string pattern = (base / "piramelo-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw platform::FileError(base, "cannot make a private folder: " + platform::reasonFor(errno));
  }
  path_ = pattern;
  try {
    putScores(header.scores);
  } catch (const platform::FileError&) {
    removeFolder(path_);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  removeFolder(path_);
}

void ReplayFolder::putScores(const std::string& bytes) const {
  // A file of the private folder: no other program writes there.
  const fs::path file = path_ / scoring::kHighScoreFileName;
  platform::WholeFile whole(platform::systemFileCalls(), file);
  whole.begin();
  whole.write(bytes);
  whole.commit();
}

}  // namespace app
