// SPDX-License-Identifier: MIT
#include "screen_text.h"

#include "machine/code_page.h"
#include "machine/font.h"

namespace testing_support {

namespace {

bool cellShows(const platform::Screen& screen, int row, int column, unsigned char c) {
  const platform::Glyph& g = platform::glyph(c);
  const int x0 = (column - 1) * platform::kCellSize;
  const int y0 = (row - 1) * platform::kCellSize;
  for (int y = 0; y < platform::kCellSize; ++y) {
    for (int x = 0; x < platform::kCellSize; ++x) {
      const bool on = (g[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
      if (screen.pixel(x0 + x, y0 + y) != (on ? 3 : 0)) return false;
    }
  }
  return true;
}

char cellText(const platform::Screen& screen, int row, int column) {
  for (int c = 32; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!platform::isTypable(byte)) continue;
    if (cellShows(screen, row, column, byte)) return static_cast<char>(c);
  }
  return '~';
}

}  // namespace

std::string textAt(const platform::Screen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i)
    text += cellText(screen, row, column + i);
  return text;
}

std::string rowText(const platform::Screen& screen, int row) {
  std::string text = textAt(screen, row, 1, platform::kTextColumns);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

}  // namespace testing_support
