// SPDX-License-Identifier: MIT
#pragma once
// The two-step scale of the picture (letterbox.h) computed straight from the screen's pixel
// values, for SDL's software renderer: every pixel first made a block of the layout's whole
// multiples, then the blocks filtered linearly to the picture's area, as a GPU samples a
// texture (pixel centres, weights in 256ths). Inside a block nothing is blended, and most of
// the picture is inside a block, so this costs a fraction of a general filtered stretch.
#include <array>
#include <cstdint>
#include <vector>

#include "backends/support/letterbox.h"
#include "machine/colors.h"
#include "machine/screen.h"

namespace piramelo::backends::support {

// The columns of a screen row that changed since a picture was drawn, from `first` up to but not
// including `end`: what lies between its leftmost and rightmost changed pixels. None when the
// row is as it was.
struct ChangedColumns {
  int first = 0;
  int end = 0;
  bool any() const { return end > first; }
};
// For each of the screen's rows, what to draw again.
using ChangedRows = std::array<ChangedColumns, machine::kScreenHeight>;

// The rows of `screen` that differ from `shown`, the picture shown when the screen's change
// count was `seen`, each with the columns that differ: only the rows the screen wrote since are
// compared.
ChangedRows changedRowsSince(const machine::Screen& screen, std::uint64_t seen,
                             const machine::Screen::Pixels& shown);

// Whether any row has columns to draw again.
bool anyChanged(const ChangedRows& changed);

// Copies into `shown` the columns of `now` that `changed` holds, so that it is `now` again.
void keepChanged(const machine::Screen::Pixels& now, const ChangedRows& changed,
                 machine::Screen::Pixels* shown);

// Whether any row of `screen` differs from `shown` (as changedRowsSince, without the columns).
bool changedSince(const machine::Screen& screen, std::uint64_t seen,
                  const machine::Screen::Pixels& shown);

class SmoothScale {
 public:
  // Writes the picture, `layout.area.width` x `layout.area.height`, into `out`, whose rows
  // start `rowPitch` pixels apart. With `changed`, only the output pixels that sample a changed
  // screen pixel are written (in each output row, the columns that sample the changed columns
  // of its source rows): `out` must hold the picture drawn before, of the same layout.
  void draw(const machine::Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
            const ScreenLayout& layout, std::uint32_t* out, int rowPitch,
            const ChangedRows* changed = nullptr);
  // What the last draw wrote, in output pixels from the picture's corner, top to bottom: for
  // each run of neighbouring output rows it wrote, the rectangle around what it wrote in them.
  const std::vector<Area>& drawnAreas() const { return drawn_; }

 private:
  // Where an output column or row samples: two source pixels and the second one's weight.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;  // 0..256
  };
  static std::vector<Tap> taps(int outputs, int sources, int multiple);
  // Whether two rows (or two columns) come out the same, sampling alike.
  static bool samplesAlike(const Tap& a, const Tap& b);
  // Neighbouring output columns that sample alike, from `first` to before `end`: each run's
  // pixel in a row is worked out once.
  struct Run {
    Tap tap;
    int first = 0;
    int end = 0;
  };
  void layOut(const ScreenLayout& layout);
  // For each source (and one past the last), the first output that samples it, and one past the
  // last output that samples a source before it: the outputs that sample sources `a` to before
  // `b` are from `first[a]` to before `end[b]`.
  static void sampling(const std::vector<Tap>& taps, int sources, std::vector<int>* first,
                       std::vector<int>* end);
  // One output row's `columns`, from the screen rows `upper` and `lower`, into `target`.
  void drawColumns(const std::uint8_t* upper, const std::uint8_t* lower, int rowWeight,
                   const ChangedColumns& columns, const std::array<std::uint32_t, 4>& shown,
                   std::uint32_t* target) const;
  // The output columns that sample the screen's columns `changed`, from `first` to before `end`
  // (none when none).
  ChangedColumns outputColumns(const ChangedColumns& changed) const;
  // Adds an output row's columns to what the draw wrote.
  void noteDrawn(int outputRow, const ChangedColumns& columns);

  ScreenLayout laidOut_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // For each of the screen's columns, the first output column that samples it, and one past the
  // last (kScreenWidth + 1 of each, the last for a range that ends at the right edge).
  std::vector<int> firstSampling_;
  std::vector<int> endSampling_;
  std::vector<int> firstRowSampling_;  // the same for the screen's rows
  std::vector<int> endRowSampling_;
  std::vector<Run> runs_;
  std::vector<int> runAt_;  // for each output column, the run that holds it
  std::vector<Area> drawn_;
};

}  // namespace piramelo::backends::support
