// SPDX-License-Identifier: MIT
#pragma once
// The input of the whole session, kept in memory from power-on: the same lines `--record`
// writes (recorder.h), for every key, button and stick change the game was given, whether it
// came from the window, the page or a script. A saved high score takes its replay from here.
//
// It is bounded far beyond any real session (a recorded hour holds some twenty thousand
// events): past the bound it stops with one warning and the game goes on as before, its later
// entries saved without a replay.
#include <cstddef>
#include <string>
#include <string_view>

#include "files/text_out.h"

namespace piramelo::harness {

class SessionRecording {
 public:
  // Within what a script may hold, so that every replay can still be read.
  static constexpr std::size_t kMostLines = 400'000;
  static constexpr std::size_t kMostBytes = 16 * 1024 * 1024;

  // The warning goes to `warnings` (null: nowhere).
  explicit SessionRecording(files::TextOut* warnings, std::size_t mostLines = kMostLines,
                            std::size_t mostBytes = kMostBytes)
      : warnings_(warnings), mostLines_(mostLines), mostBytes_(mostBytes) {}

  // One line as the recorder writes it, its line end included.
  void add(std::string_view line);

  // Every line so far, in order.
  const std::string& text() const { return text_; }
  std::size_t lines() const { return lines_; }
  // False once the bound was passed: the text no longer holds the whole session.
  bool whole() const { return whole_; }

 private:
  files::TextOut* warnings_;
  std::size_t mostLines_;
  std::size_t mostBytes_;
  std::string text_;
  std::size_t lines_ = 0;
  bool whole_ = true;
};

}  // namespace piramelo::harness
