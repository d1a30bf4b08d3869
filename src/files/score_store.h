// SPDX-License-Identifier: MIT
#pragma once
// The file of the best scores on disk, as bytes: read at the start (made when missing) and
// rewritten whole under the lock of the folder it really lives in. What the bytes mean is the
// game's (game/screens/high_score_file.h); what this store keeps is that several games sharing
// one folder never lose one another's saves, and that no wait holds the program up for ever.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/directory_lock.h"
#include "files/file_calls.h"
#include "files/file_error.h"

namespace piramelo::files {

class ScoreStore {
 public:
  // How much of the file is enough: true once `bytes` hold all the reader needs. It may throw
  // FileError for bytes that can never be enough (a line without end).
  using Enough = std::function<bool(const std::string& bytes)>;
  // What a save writes given the file on disk now (none when there is no file): the new bytes,
  // or none to leave the file as it is.
  using Change = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
  // What else is written under the same lock once new bytes are in place, told the folder the
  // file really lives in (the replays kept beside it).
  using Alongside = std::function<void(const std::filesystem::path& directory)>;

  ScoreStore(std::filesystem::path directory, std::string name, FileCalls& calls,
             LockWait wait = {});

  // "NAME" in the directory; just "NAME" for the current one.
  const std::filesystem::path& path() const { return path_; }

  // The file's bytes, as far as `enough` asks. A missing file is first written as `fresh`;
  // temporary files left by a save that was cut off are removed. Every other failure (a missing
  // directory, an unreadable file, a directory in its place) throws FileError naming it and
  // changes nothing on disk.
  std::string load(const std::string& fresh, const Enough& enough);

  // Under the lock, from the reading of the file on disk to the rename of the new one: writes
  // what `change` makes of the file now. A file marked read-only, or that this user may not
  // write, is left as it is, and so is the file after any failure: both throw FileError and leave
  // no temporary file behind.
  void save(const Enough& enough, const Change& change, const Alongside& alongside = {});

 private:
  std::optional<std::string> readIfExists(const std::filesystem::path& real, const Enough& enough);
  void write(const std::filesystem::path& real, const std::string& bytes);

  std::filesystem::path directory_;
  std::filesystem::path path_;
  FileCalls& calls_;
  LockWait wait_;
};

}  // namespace piramelo::files
