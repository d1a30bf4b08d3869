// SPDX-License-Identifier: MIT
#pragma once
// The file QZ.SCO: read once at start-up (created when it is missing) and rewritten whole after
// a name has been entered. The disk is the score store's (files/score_store.h); this is what
// the bytes mean.
//
// Several games may share one directory. A save holds a lock on the directory (the one the file
// really lives in) from reading the table on disk to the rename of the new one, and enters its
// name into the table that is on disk then, so that no game's entry is lost to another's. The
// lock is waited for as `LockWait` says.
#include <filesystem>
#include <functional>
#include <string>

#include "files/file_calls.h"
#include "files/file_error.h"
#include "files/score_store.h"
#include "game/state/high_scores.h"

namespace piramelo::game::screens {

// The message names the file (or the directory) and what went wrong, e.g. "QZ.SCO: the file
// ends before its tenth line" or "dir/QZ.SCO: cannot write: No space left on device".
using HighScoreFileError = files::FileError;

// What a save of an entry has written: the whole table, and the row (1..5) the entry took in
// it, 0 when the table on disk had meanwhile filled with better scores.
struct SavedEntry {
  state::HighScoreTable table;
  int entry = 0;
};

class HighScoreFile {
 public:
  explicit HighScoreFile(std::filesystem::path directory,
                         files::FileCalls& calls = files::systemFileCalls(),
                         files::LockWait wait = {});

  // "QZ.SCO" in the directory; just "QZ.SCO" for the current one.
  const std::filesystem::path& path() const { return store_.path(); }

  // Reads the table. A missing file is first created with five empty entries; temporary files
  // left by a save that was cut off are removed. Every other failure (a missing directory, an
  // unreadable file, a directory, bad content) throws HighScoreFileError and changes nothing
  // on disk. Only as much of the file is read as a table needs.
  // `bytes`, when given, gets what was read of the file.
  state::HighScoreTable load(std::string* bytes = nullptr);

  // Enters (name, score) into the table on disk, which is `known` unless another game has
  // saved since this one loaded it, and writes the result. A file marked read-only, or that
  // this user may not write, is left as it is, and so is the file after any failure: both
  // throw HighScoreFileError and leave no temporary file behind.
  // `alongside`, when given, runs under the same lock once a new table is in place, told the
  // folder the file lives in, the table before and the row the entry took (the replays kept
  // beside the file).
  using Alongside = std::function<void(const std::filesystem::path&,
                                       const state::HighScoreTable& before, int entry)>;
  SavedEntry saveEntry(const state::HighScoreTable& known, const state::HighScoreEntry& entry,
                       const Alongside& alongside = {});

  // Replaces the file by the table's bytes, with the same care.
  void save(const state::HighScoreTable& table);

 private:
  files::ScoreStore::Enough wholeTable() const;

  files::ScoreStore store_;
};

}  // namespace piramelo::game::screens
