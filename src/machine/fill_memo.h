// SPDX-License-Identifier: MIT
#pragma once
// What the flood fill remembers of the fills it made. Which pixels a fill paints depends only on
// which pixels around them are the border: a fill started again at the same place over the same
// border shape (each tile's face, on every board drawn) paints the runs it painted before, and
// they need not be looked for again.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace piramelo::machine {

// A run a fill painted: pixels begin to end - 1 of a row.
struct FillSpan {
  int row = 0;
  int begin = 0;
  int end = 0;
};

// What a fill painted: its runs, its pixels and the rows it reached.
struct FillResult {
  std::vector<FillSpan> spans;
  int pixels = 0;
  int top = 0;
  int bottom = 0;
};

class FillMemo {
 public:
  // The runs the fill from (x, y) over `border` painted before, when the pixels it looked at
  // (those it painted and their neighbours) are the border where they were then and nowhere
  // else; nullptr otherwise. `pixels` is the screen, 320 x 200.
  const FillResult* recall(const std::uint8_t* pixels, int x, int y, int border) const;
  // Keeps the runs of a fill just made, from the screen as the fill left it, from the second
  // fill made from its place on. Fills too large to be worth it are not kept.
  void remember(const std::uint8_t* pixels, int x, int y, int border, int paint,
                const std::vector<FillSpan>& spans);

 private:
  struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };
  struct Entry {
    Frame frame;  // the runs' rows and columns and one pixel round them
    // Both in blocks of sixteen pixels a row: 0x80 for each pixel the fill looked at, and for
    // each of those that was not the border.
    std::vector<std::uint8_t> care;
    std::vector<std::uint8_t> open;
    FillResult result;
  };
  static std::uint32_t keyOf(int x, int y, int border);
  static void markLookedAt(const Frame& frame, const std::vector<FillSpan>& spans,
                           std::vector<std::uint8_t>& care);
  static std::vector<std::uint8_t> readOpen(const std::uint8_t* pixels, const Entry& entry,
                                            int border);

  std::unordered_map<std::uint32_t, Entry> entries_;
};

}  // namespace piramelo::machine
