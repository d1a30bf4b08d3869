// SPDX-License-Identifier: MIT
#pragma once
// A replay: one saved high score with the input of the whole session that made it, from
// power-on to the save, and what a check needs to start that session the same way. It is
// text, and a script as well: its header lines are comments, then come the recorder's own
// `at MS ...` lines, so `--script` plays it too (on the player's own QZ.SCO).
//
//   # Piramelo replay: piramelo --verify FILE checks it, piramelo --watch FILE plays it
//   # format 1
//   # version piramelo 1.0
//   # score 1250
//   # name 416e61            (the name's bytes as QZ.SCO keeps them, in hexadecimal)
//   # place 1                (the row the entry took when it was saved)
//   # round 3                (the round the game reached)
//   # save 1                 (the session's first entry saved, second, ...)
//   # game-start 20341.5     (virtual milliseconds from power-on)
//   # game-end 98765.432     (the moment the entry was saved)
//   # color-adapter yes
//   # table-at-save 0d0a...  (for each save of the session up to this one, the table on disk
//                             just before its entry went in: another game may have saved since)
//   # qzsco 0d0a2030200d0a   (QZ.SCO at power-on, in hexadecimal, a line of it at a time)
//   # input
//   at 5386.379 key space
//   ...
//   # end-of-input 271
//
// A later format adds its settings (the speed a game was played at, say) as lines of their own
// before `# qzsco`, and says so with a higher `format`; this one reads format 1 only.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script.h"
#include "machine/cost_model.h"

namespace piramelo::harness {

inline constexpr int kReplayFormat = 1;
inline constexpr const char* kReplaySuffix = ".replay";
// The largest replay read: a session's recording at its bound with the largest header.
inline constexpr std::size_t kMostReplayBytes = 24 * 1024 * 1024;

struct ReplayHeader {
  int format = kReplayFormat;
  std::string version;  // "piramelo 1.0"
  int score = 0;
  std::string name;  // bytes, as QZ.SCO keeps them
  int place = 1;
  int round = 1;
  int save = 1;
  machine::Micros gameStart = 0;
  machine::Micros gameEnd = 0;
  bool colorAdapter = true;
  // For each save of the session up to this one, QZ.SCO's bytes for the table that was on disk
  // just before the save's entry went in.
  std::vector<std::string> tablesAtSaves;
  std::string scores;  // the bytes of QZ.SCO at power-on
};

struct Replay {
  ReplayHeader header;
  std::vector<ScriptEvent> input;  // every one an `at` event of a key, button or stick
};

// A file that is no replay, or one that says what cannot be: the message says what is wrong
// ("line 7: place 9 is not a row of the table"), without the file's name.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The replay's text: the header, the recorder's lines as they stand, the closing count.
std::string formatReplay(const ReplayHeader& header, std::string_view input, std::size_t lines);

// Reads a whole replay. Throws ReplayError, its message "FILE:LINE: what is wrong" or
// "FILE: what is wrong".
Replay parseReplay(std::string_view text, const std::string& fileName);

// The entry a replay says it holds, from its first lines alone (a few kilobytes are enough):
// nothing when the text does not start as a replay does.
struct ReplayEntry {
  int score = 0;
  std::string name;
};
std::optional<ReplayEntry> replayEntryOf(std::string_view start);

// Reads the file: a regular file of at most kMostReplayBytes. Throws ReplayError naming it.
std::string readReplayFile(const std::string& path);

}  // namespace piramelo::harness
