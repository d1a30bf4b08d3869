// SPDX-License-Identifier: MIT
#include "tools/icon_image.h"

#include <algorithm>
#include <cmath>

namespace piramelo::tools {

namespace {

// How the old monitor stretched a pixel: 5 wide for 6 high.
constexpr int kPixelWidth = 5;
constexpr int kPixelHeight = 6;

// A half-open rectangle in sprite pixels: with left 2 and right 5 it covers columns 2, 3 and 4. A
// width of 0 stands for a sprite with no figure in it.
struct Box {
  int left;
  int top;
  int right;  // exclusive
  int bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Marks the background: every 0 pixel that a path of 0 pixels joins to the edge.
std::vector<bool> backgroundOf(const machine::SpriteImage& sprite) {
  const int w = sprite.width;
  const int h = sprite.height;
  std::vector<bool> background(static_cast<std::size_t>(w * h), false);
  std::vector<int> open;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const int i = y * w + x;
    // Marking a pixel before it is pushed means it enters the stack at most once, so the fill
    // ends.
    if (background[i] || sprite.pixels[i] != 0) return;
    background[i] = true;
    open.push_back(i);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    // At the sides of a row x becomes -1 or w. The bounds check in visit drops these before they
    // turn into an index, which would otherwise land in the neighbouring row.
    visit(i % w - 1, i / w);
    visit(i % w + 1, i / w);
    visit(i % w, i / w - 1);
    visit(i % w, i / w + 1);
  }
  return background;
}

Box figureOf(const machine::SpriteImage& sprite, const std::vector<bool>& background) {
  // Starts inside out, so the first figure pixel sets all four edges. If there is none, right
  // stays 0 and the check after the loops returns the empty box.
  Box box{sprite.width, sprite.height, 0, 0};
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      if (background[y * sprite.width + x]) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  if (box.right <= box.left) return {0, 0, 0, 0};
  return box;
}

void setPixel(RgbaImage& image, int x, int y, machine::Rgb color) {
  std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = 0xFF;
}

}  // namespace

std::array<std::uint8_t, 4> RgbaImage::at(int x, int y) const {
  const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

RgbaImage iconImage(const machine::SpriteImage& sprite, const std::array<machine::Rgb, 4>& colors,
                    int size) {
  // The bytes start at zero, so whatever is not drawn later stays fully transparent, the early
  // returns included.
  RgbaImage icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
  if (sprite.empty()) return icon;
  const std::vector<bool> background = backgroundOf(sprite);
  const Box figure = figureOf(sprite, background);
  if (figure.width() == 0) return icon;
  const double shownWidth = figure.width() * kPixelWidth;
  const double shownHeight = figure.height() * kPixelHeight;
  // The tighter side decides. A 10 x 10 figure shows as 50 x 60; for size 64 the scale is
  // min(1.28, 1.067), which gives 53 x 64 pixels with left = 5 and top = 0.
  const double scale = std::min(size / shownWidth, size / shownHeight);
  const int width = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(shownHeight * scale)));
  const int left = (size - width) / 2;
  const int top = (size - height) / 2;
  for (int y = 0; y < height; ++y) {
    // Integer division keeps the row inside the figure: for 10 rows drawn 64 high, y = 63 gives
    // 630 / 64 = 9, the last one.
    const int sy = figure.top + y * figure.height() / height;
    for (int x = 0; x < width; ++x) {
      const int sx = figure.left + x * figure.width() / width;
      if (background[sy * sprite.width + sx]) continue;
      // The mask keeps the index within the four colours.
      setPixel(icon, left + x, top + y, colors[sprite.at(sx, sy) & 3]);
    }
  }
  return icon;
}

}  // namespace piramelo::tools
