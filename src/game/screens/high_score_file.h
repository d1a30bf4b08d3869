#pragma once
// The file QZ.SCO on disk: read once at start-up (created when it is missing) and rewritten
// whole after a name has been entered.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/state/high_scores.h"

namespace scoring {

// The message names the file and what went wrong, e.g. "QZ.SCO: the file ends before its tenth
// line" or "dir/QZ.SCO: cannot write: No space left on device".
class HighScoreFileError : public std::runtime_error {
 public:
  HighScoreFileError(const std::filesystem::path& file, const std::string& problem);
};

class HighScoreFile {
 public:
  explicit HighScoreFile(std::filesystem::path directory);

  // "QZ.SCO" in the directory; just "QZ.SCO" for the current one.
  const std::filesystem::path& path() const { return path_; }

  // Reads the table. A missing file is first created with five empty entries. Every other
  // failure (unreadable, a directory, bad content) throws HighScoreFileError and changes
  // nothing on disk.
  HighScoreTable load();

  // Replaces the file by the table's bytes through a temporary file in the same directory, so
  // that a failure (thrown as HighScoreFileError) leaves the previous file whole and no
  // temporary file behind.
  void save(const HighScoreTable& table);

  // Test hook: the next write of the file (a save, or the creation of a missing file) fails
  // after `bytes` bytes of the temporary file, as on a full disk. A table whose bytes fit is
  // written as usual. Either way the hook is used up.
  void failNextWriteAfter(std::size_t bytes) { failAfterBytes_ = bytes; }

 private:
  std::filesystem::path directory_;
  std::filesystem::path path_;
  std::optional<std::size_t> failAfterBytes_;
};

}  // namespace scoring
