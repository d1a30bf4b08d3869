// SPDX-License-Identifier: MIT
#pragma once
// The five best scores with their players' names, and the bytes of the file QZ.SCO that keeps
// them between runs. Everything here is pure: the file on disk is high_score_file.h's job.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace piramelo::game::state {

inline constexpr int kHighScoreEntries = 5;
inline constexpr const char* kHighScoreFileName = "QZ.SCO";

// An entry that no game has filled has an empty name and score 0. The name is kept exactly as
// typed, blanks at either end included.
struct HighScoreEntry {
  std::string name;
  int score = 0;

  friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// [0] is entry 1, the best; the entries fall in score, an earlier one first among equals.
using HighScoreTable = std::array<HighScoreEntry, kHighScoreEntries>;

// A file whose bytes cannot be read as a table; the message says what is wrong, without the
// file's name.
class HighScoreFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes for a table: name CR LF, score line (" " or "-", digits, " ", CR LF) five
// times, then the end mark 0x1A. Names hold no line ends (the line entry refuses control keys).
std::string formatHighScoreFile(const HighScoreTable& table);

// The longest line a file may hold (the game writes names of at most 255 characters).
inline constexpr std::size_t kLongestScoreFileLine = 4096;

// Whether the bytes read so far from the start of a file hold all that a table needs: ten line
// ends, or the end mark. Throws HighScoreFormatError when a line passes the longest allowed, so
// that a reader never takes more of a file than a table can use.
bool holdsWholeTable(std::string_view bytes);

// Reads a file's bytes. A line ends at CR LF, at CR or LF alone, or (the tenth) at the end of
// the file; a 0x1A byte ends the file wherever it stands; lines after the tenth are ignored.
// A score line holds an optional sign and decimal digits from -32768 to 32767, with blanks
// around. Throws HighScoreFormatError, e.g. "the file ends before its tenth line" or
// "line 4: 'abc' is not a score", "line 1 is longer than 4096 characters".
HighScoreTable parseHighScoreFile(std::string_view bytes);

// The entry (1..5) that a score takes: the first whose score is strictly less; 0 when none.
int qualifyingEntry(const HighScoreTable& table, int score);

// Moves entries entry..4 down one (the old entry 5 is lost) and puts (name, score) at entry.
// Throws std::out_of_range when entry is not 1..5.
void insertEntry(HighScoreTable& table, int entry, std::string name, int score);

}  // namespace piramelo::game::state
