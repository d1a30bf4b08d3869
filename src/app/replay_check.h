#pragma once
// `piramelo --verify`: plays each replay again from power-on, headless, in a private folder of
// its own (never the player's QZ.SCO), and says whether the game it plays saves the very entry
// the replay says it saved.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "harness/replay_file.h"

namespace app {

// Reads a replay and checks that its header can be true. Throws ReplayError.
platform::Replay readReplay(const std::string& path);

// The entry as a player reads it: "'Ana', 1250 points, place 1".
std::string entryText(const platform::ReplayHeader& header);

// A folder of its own under the system's temporary folder (in memory where there is one),
// holding the replay's QZ.SCO at power-on; removed with this object. Throws FileError.
class ReplayFolder {
 public:
  explicit ReplayFolder(const platform::ReplayHeader& header);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ReplayVerdict {
  bool verified = false;
  std::string said;  // "verified: Ana, 1250 points, place 1, ..." or "not verified: ..."
};

// Plays a replay read by readReplay again. Throws FileError when its private folder cannot be
// made.
ReplayVerdict checkReplay(const platform::Replay& replay);

// Checks every file named, and every replay in a folder named, saying what it found for each
// on `out` and what was wrong with bad input on `err`. Returns the exit code: 0 only when every
// replay was verified.
int verifyReplays(const std::vector<std::string>& targets, std::ostream& out, std::ostream& err);

}  // namespace app
