// SPDX-License-Identifier: MIT
#pragma once
// The frame log: a line `MS HASH` for each sixtieth of a second of virtual time (k x 1000/60 ms)
// at which the picture differs from the one on the line before, the first line at time 0. HASH
// is the XXH64 (seed 0) of the picture as a player sees it: 320 x 200 pixels from the top left,
// row by row, each the red, green and blue bytes of the colour it shows then.
//
// The picture at a time is the screen after every drawing operation that began at or before it:
// an operation changes the screen at the clock's reading when it is called, and its cost moves
// the clock on after it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "files/text_out.h"
#include "machine/cost_model.h"
#include "machine/screen.h"

namespace piramelo::harness {

// The XXH64 of the screen's picture with its colours in force, and the picture itself.
std::vector<std::uint8_t> pictureBytes(const machine::Screen& screen);
std::uint64_t pictureHash(const machine::Screen& screen);

class FrameLog {
 public:
  explicit FrameLog(const std::string& path);  // throws FileError when it cannot open
  explicit FrameLog(files::TextOut* out);      // a sink owned by the caller

  // The clock has moved on to `now`: the lines of the times before it. The screen is as every
  // operation called before `now` left it.
  void advanced(const machine::Screen& screen, machine::Micros now);
  // The run ends at `now`: the lines up to it, that time included.
  void finish(const machine::Screen& screen, machine::Micros now);

  // The file written, if any (for the harness to watch), and the end of the run: the file is
  // closed and in place. Throws FileError.
  files::OutputFile* file() const { return file_.get(); }
  void close() {
    if (file_) file_->close();
  }

 private:
  // Writes the line of frame next_ when its picture differs from the last line's.
  void lookAt(const machine::Screen& screen);
  void writeLine(std::int64_t frame, std::uint64_t hash);

  std::unique_ptr<files::OutputFile> file_;
  files::TextOut* out_;
  std::int64_t next_ = 0;  // the first frame not yet looked at
  // What the last look saw, so that an unchanged screen is not hashed again.
  bool looked_ = false;
  machine::Screen::Pixels seenPixels_{};
  std::array<machine::Rgb, 4> seenColors_{};
  std::uint64_t lastHash_ = 0;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace piramelo::harness
