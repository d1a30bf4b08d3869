// SPDX-License-Identifier: MIT
#include "backends/support/pause_banner.h"

#include <algorithm>

#include "machine/font.h"
#include "machine/screen.h"

namespace piramelo::backends::support {

namespace {

constexpr int kGlyphSize = 8;
constexpr int kTextScale = 2;    // the word's pixels against the picture's
constexpr int kPaddingDots = 4;  // round the word, in the word's own pixels

}  // namespace

PauseBanner pauseBanner(const Area& picture) {
  // One dot of the word: two of the picture's pixels each way, at least one output pixel.
  const int dotWidth = std::max(1, picture.width * kTextScale / machine::kScreenWidth);
  const int dotHeight = std::max(1, picture.height * kTextScale / machine::kScreenHeight);
  const int dotsAcross = static_cast<int>(kPauseWord.size()) * kGlyphSize + 2 * kPaddingDots;
  const int dotsDown = kGlyphSize + 2 * kPaddingDots;
  PauseBanner banner;
  banner.box.width = dotsAcross * dotWidth;
  banner.box.height = dotsDown * dotHeight;
  banner.box.x = picture.x + (picture.width - banner.box.width) / 2;
  banner.box.y = picture.y + (picture.height - banner.box.height) / 2;
  for (std::size_t letter = 0; letter < kPauseWord.size(); ++letter) {
    const machine::Glyph& rows = machine::glyph(static_cast<unsigned char>(kPauseWord[letter]));
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        if ((rows[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
        const int dotX = kPaddingDots + static_cast<int>(letter) * kGlyphSize + column;
        const int dotY = kPaddingDots + row;
        banner.lit.push_back(
            {banner.box.x + dotX * dotWidth, banner.box.y + dotY * dotHeight, dotWidth, dotHeight});
      }
    }
  }
  return banner;
}

}  // namespace piramelo::backends::support
