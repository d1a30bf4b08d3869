#include "app/replay_reading.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/file_error.h"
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
    fs::remove_all(path_, error);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
}

void ReplayFolder::putScores(const std::string& bytes) const {
  // A file of the private folder: no other program writes there.
  const fs::path file = path_ / scoring::kHighScoreFileName;
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) throw platform::FileError(file, "cannot write: " + platform::reasonFor(errno));
}

}  // namespace app
