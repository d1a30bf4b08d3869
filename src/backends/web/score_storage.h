// SPDX-License-Identifier: MIT
#pragma once
// QZ.SCO in the browser's storage. The score directory is a folder of emscripten's IndexedDB
// file system: the game reads and writes the file there exactly as on the desktop, and the
// folder is brought in from the browser's storage before the table is read and sent back after
// every save. A failure either way throws StorageError, which the game's wiring hands on as a
// failure of the score file, so the game stops with its error report rather than lose a table
// without a word.
#include <stdexcept>
#include <string>
#include <utility>

namespace piramelo::backends::web {

// What failed and why, e.g. "cannot read the browser's storage: quota exceeded".
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScoreStorage {
 public:
  explicit ScoreStorage(std::string directory) : directory_(std::move(directory)) {}

  // Mounts the folder (the first time) and fills it from the browser's storage.
  void fetch();
  // Writes the folder to the browser's storage.
  void store();

 private:
  [[noreturn]] static void fail(const std::string& what, const std::string& reason);

  std::string directory_;
  bool mounted_ = false;
};

}  // namespace piramelo::backends::web
