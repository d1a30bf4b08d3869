// SPDX-License-Identifier: MIT
#include "game/screens/high_score_file.h"

#include <optional>
#include <utility>

namespace piramelo::game::screens {

using state::formatHighScoreFile;
using state::HighScoreTable;
namespace {

namespace fs = std::filesystem;

// Turns the parser's format error into a HighScoreFileError that carries the path, so a caller
// handles bad content and a failed disk call with one catch.
HighScoreTable parsed(const std::string& bytes, const fs::path& shown) {
  try {
    return state::parseHighScoreFile(bytes);
  } catch (const state::HighScoreFormatError& error) {
    throw HighScoreFileError(shown, error.what());
  }
}

}  // namespace

HighScoreFile::HighScoreFile(fs::path directory, files::FileCalls& calls, files::LockWait wait)
    : store_(std::move(directory), state::kHighScoreFileName, calls, std::move(wait)) {}

// As much of the file as a table needs: a file of gigabytes costs no more than its table.
files::ScoreStore::Enough HighScoreFile::wholeTable() const {
  // The path is copied into the function, which therefore holds no reference to this object. A
  // format error found here ends the reading by exception.
  return [shown = path()](const std::string& bytes) {
    try {
      return state::holdsWholeTable(bytes);
    } catch (const state::HighScoreFormatError& error) {
      throw HighScoreFileError(shown, error.what());
    }
  };
}

HighScoreTable HighScoreFile::load(std::string* read) {
  // The bytes of an empty table go along as the content for a file that has to be created.
  std::string bytes = store_.load(formatHighScoreFile(HighScoreTable{}), wholeTable());
  HighScoreTable table = parsed(bytes, path());
  // Handed over only after the parse has succeeded, so on bad content the caller's string stays as
  // it was.
  if (read != nullptr) *read = std::move(bytes);
  return table;
}

// The first function below picks the new bytes and the second runs once they are in place; both
// share `saved` and `before` by reference.
SavedEntry HighScoreFile::saveEntry(const HighScoreTable& known, const state::HighScoreEntry& entry,
                                    const Alongside& alongside) {
  SavedEntry saved;
  HighScoreTable before;
  store_.save(
      wholeTable(),
      [&](const std::optional<std::string>& onDisk) {
        // The table on disk now: another game in the same directory may have saved since the
        // start.
        saved.table = onDisk ? parsed(*onDisk, path()) : known;
        saved.entry = state::qualifyingEntry(saved.table, entry.score);
        // No row means no bytes to write, yet `saved.table` keeps the table just read, which the
        // caller then takes over.
        if (saved.entry == 0) return std::optional<std::string>();
        // Copied before insertEntry changes `saved.table` in place, since `alongside` needs the
        // table without the new entry.
        before = saved.table;
        state::insertEntry(saved.table, saved.entry, entry.name, entry.score);
        return std::optional<std::string>(formatHighScoreFile(saved.table));
      },
      [&](const fs::path& directory) {
        if (alongside) alongside(directory, before, saved.entry);
      });
  return saved;
}

void HighScoreFile::save(const HighScoreTable& table) {
  // What is on disk is ignored here, so entries saved by another game are replaced, unlike in
  // saveEntry.
  store_.save(wholeTable(), [&](const std::optional<std::string>&) {
    return std::optional<std::string>(formatHighScoreFile(table));
  });
}

}  // namespace piramelo::game::screens
