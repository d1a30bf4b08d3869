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

// The screen's rows that changed since a picture was drawn: true for each row to draw again.
using ChangedRows = std::array<bool, machine::kScreenHeight>;

// The rows of `screen` that differ from `shown`, the picture shown when the screen's change
// count was `seen`: only the rows the screen wrote since are compared.
ChangedRows changedRowsSince(const machine::Screen& screen, std::uint64_t seen,
                             const machine::Screen::Pixels& shown);

// Output rows from `first`, `count` of them, counted from the picture's top.
struct RowBand {
  int first = 0;
  int count = 0;
};

class SmoothScale {
 public:
  // Writes the picture, `layout.area.width` x `layout.area.height`, into `out`, whose rows
  // start `rowPitch` pixels apart. With `changed`, only the output rows that sample a changed
  // screen row are written: `out` must hold the picture drawn before, of the same layout.
  void draw(const machine::Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
            const ScreenLayout& layout, std::uint32_t* out, int rowPitch,
            const ChangedRows* changed = nullptr);
  // The output rows the last draw wrote, top to bottom, neighbours joined.
  const std::vector<RowBand>& drawnBands() const { return drawn_; }

 private:
  // Where an output column or row samples: two source pixels and the second one's weight.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;  // 0..256
  };
  static std::vector<Tap> taps(int outputs, int sources, int multiple);
  static bool sameRow(const Tap& a, const Tap& b);

  ScreenLayout laidOut_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<RowBand> drawn_;
};

}  // namespace piramelo::backends::support
