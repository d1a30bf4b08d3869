// SPDX-License-Identifier: MIT
#include "screen_text.h"

#include "machine/code_page.h"
#include "machine/font.h"

namespace piramelo::test_support {

namespace {

// Finds the character in a cell by drawing nothing and comparing pixels: typable codes are tried
// from 32 up, and the first whose glyph agrees in all its pixels is taken. Strings and rows are
// built from such cells, left to right. Ink must have the pixel value 3 and background 0; another
// value fails the match.
bool cellShows(const machine::Screen& screen, int row, int column, unsigned char c) {
  const machine::Glyph& g = machine::glyph(c);
  const int x0 = (column - 1) * machine::kCellSize;
  const int y0 = (row - 1) * machine::kCellSize;
  for (int y = 0; y < machine::kCellSize; ++y) {
    for (int x = 0; x < machine::kCellSize; ++x) {
      // The highest bit is the leftmost pixel: x = 0 shifts by 7, x = 7 by 0.
      const bool on = (g[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      if (screen.pixel(x0 + x, y0 + y) != (on ? 3 : 0)) return false;
    }
  }
  return true;
}

char cellText(const machine::Screen& screen, int row, int column) {
  for (int c = 32; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!machine::isTypable(byte)) continue;
    if (cellShows(screen, row, column, byte)) return static_cast<char>(c);
  }
  return '~';
}

}  // namespace

std::string textAt(const machine::Screen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i)
    text += cellText(screen, row, column + i);
  return text;
}

std::string rowText(const machine::Screen& screen, int row) {
  std::string text = textAt(screen, row, 1, machine::kTextColumns);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

}  // namespace piramelo::test_support
