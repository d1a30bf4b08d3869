// SPDX-License-Identifier: MIT
#pragma once
// The replays kept in the folder `replays/` beside QZ.SCO: one for each entry of the table
// saved with one, named after its row, its score and its name ("1-1250-Ana.replay"), so that a
// player sees which is which. Every change happens under QZ.SCO's own lock, right after the
// table itself is on disk: the replays of the entries that moved down a row take their new
// names, the replay of the entry pushed out of the table is removed, and the new entry's
// replay is written whole.
//
// A file is taken for ours only when its name is the name this store gives it and it starts as
// a replay whose entry is the table's at that row: anything else in the folder is never
// touched.
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_calls.h"
#include "files/file_error.h"

namespace piramelo::harness {

// An entry of the score table: the name's bytes as QZ.SCO keeps them, and the score.
struct KeptEntry {
  std::string name;
  int score = 0;

  friend bool operator==(const KeptEntry&, const KeptEntry&) = default;
};

class ReplayStore {
 public:
  // `scoreDirectory` is the folder QZ.SCO really lives in.
  ReplayStore(const std::filesystem::path& scoreDirectory, files::FileCalls& calls);

  // The table on disk was `before` (entry 1 first) and now holds `entry` at `place` (1..5), the
  // entries from there on one row lower. Every step is tried, whatever fails; the first
  // failure is then thrown as FileError naming the file. An empty `replay` is none: the
  // others still move.
  void keep(const std::vector<KeptEntry>& before, int place, const KeptEntry& entry,
            const std::string& replay);

  // "1-1250-Ana.replay": the row, the score, and the name with every character but letters,
  // digits, '-', '_' and '.' replaced (a Portuguese letter by its plain one), at most 40 of them.
  static std::string fileName(int place, const KeptEntry& entry);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  void makeFolder();
  void removeStaleTemporaryFiles();
  std::vector<std::string> replaysOf(const std::vector<KeptEntry>& before);
  void moveDown(const std::vector<KeptEntry>& before, const std::vector<std::string>& found,
                int place);
  void write(const std::string& name, const std::string& replay);
  bool isOurs(const std::filesystem::path& file);
  bool mayReplace(const std::filesystem::path& file);
  void failed(const files::FileError& error);

  std::filesystem::path folder_;
  files::FileCalls& calls_;
  std::string firstFailure_;
};

}  // namespace piramelo::harness
