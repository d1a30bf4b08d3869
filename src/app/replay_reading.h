// SPDX-License-Identifier: MIT
#pragma once
// A replay read for a check or a watch: its file read, its header held to what can be true, and
// the private folder it plays in (never the player's QZ.SCO).
#include <filesystem>
#include <string>

#include "harness/replay_file.h"

namespace piramelo::app {

// Reads a replay and checks that its header can be true. Throws ReplayError.
harness::Replay readReplay(const std::string& path);

// A name as a player reads it, quoted: "'Ana'".
std::string shownName(const std::string& bytes);
// The entry as a player reads it: "'Ana', 1250 points, place 1".
std::string entryText(const harness::ReplayHeader& header);

// A folder of its own under the system's temporary folder (in memory where there is one),
// holding the replay's QZ.SCO at power-on; removed with this object. Throws FileError.
class ReplayFolder {
 public:
  explicit ReplayFolder(const harness::ReplayHeader& header);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Puts these bytes in place as the folder's QZ.SCO. Throws FileError.
  void putScores(const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace piramelo::app
