// SPDX-License-Identifier: MIT
#include "backends/support/letterbox.h"

#include <algorithm>

#include "machine/screen.h"

namespace piramelo::backends::support {

using machine::kScreenHeight;
using machine::kScreenWidth;

namespace {

struct Ratio {
  int across;
  int down;
};

Ratio pictureRatio(PixelShape shape) {
  return shape == PixelShape::OldMonitor ? Ratio{4, 3} : Ratio{8, 5};
}

// The largest area of that ratio within width x height, at the top left.
Area fit(int width, int height, Ratio ratio) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compare in integers so that an exact fit fills itself without rounding loss.
  if (width * ratio.down > height * ratio.across) {
    return {0, 0, height * ratio.across / ratio.down, height};
  }
  return {0, 0, width, width * ratio.down / ratio.across};
}

Area centred(int outputWidth, int outputHeight, int width, int height) {
  return {(std::max(outputWidth, 0) - width) / 2, (std::max(outputHeight, 0) - height) / 2, width,
          height};
}

int atLeastOne(int n) {
  return std::max(n, 1);
}

int multipleCovering(int length, int unit) {
  return atLeastOne((length + unit - 1) / unit);
}

// Rows a column of the old monitor's pixels needs: 6 for every 5 across, rounded.
int rowsFor(int columns) {
  return (columns * 6 + 2) / 5;
}

ScreenLayout wholeMultiples(int outputWidth, int outputHeight, PixelShape shape) {
  int across = 1;
  int down = 1;
  for (int n = 1; kScreenWidth * n <= outputWidth; ++n) {
    const int rows = shape == PixelShape::OldMonitor ? rowsFor(n) : n;
    if (kScreenHeight * rows > outputHeight) break;
    across = n;
    down = rows;
  }
  ScreenLayout layout;
  layout.area = centred(outputWidth, outputHeight, kScreenWidth * across, kScreenHeight * down);
  layout.prescaleX = across;
  layout.prescaleY = down;
  return layout;
}

}  // namespace

Area letterbox(int outputWidth, int outputHeight, PixelShape shape) {
  const Area size = fit(outputWidth, outputHeight, pictureRatio(shape));
  return centred(outputWidth, outputHeight, size.width, size.height);
}

ScreenLayout layoutScreen(int outputWidth, int outputHeight, PixelShape shape, bool integerScale) {
  if (integerScale) return wholeMultiples(outputWidth, outputHeight, shape);
  ScreenLayout layout;
  layout.area = letterbox(outputWidth, outputHeight, shape);
  // The smallest multiples at least as large as the area: the smooth step then only shrinks,
  // by less than half, and each block edge blends into at most one pixel.
  layout.prescaleX = multipleCovering(layout.area.width, kScreenWidth);
  layout.prescaleY = multipleCovering(layout.area.height, kScreenHeight);
  layout.smooth = layout.area.width != kScreenWidth * layout.prescaleX ||
                  layout.area.height != kScreenHeight * layout.prescaleY;
  return layout;
}

ScreenLayout layoutPage(int outputWidth, int outputHeight) {
  const ScreenLayout whole = layoutScreen(outputWidth, outputHeight, PixelShape::OldMonitor, true);
  if (whole.prescaleX >= kSmallestWholeMultipleOnAPage) return whole;
  return layoutScreen(outputWidth, outputHeight, PixelShape::OldMonitor, false);
}

Area initialWindowSize(int usableWidth, int usableHeight, PixelShape shape) {
  const Ratio ratio = pictureRatio(shape);
  const int largestHeight = kLargestWindowWidth * ratio.down / ratio.across;
  return fit(std::min(usableWidth, kLargestWindowWidth),
             std::min(usableHeight - kWindowFrameAllowance, largestHeight), ratio);
}

Area scaledWindowSize(int scale, PixelShape shape) {
  const Ratio ratio = pictureRatio(shape);
  const int width = kScreenWidth * atLeastOne(scale);
  return {0, 0, width, width * ratio.down / ratio.across};
}

int fittingScale(int wanted, int usableWidth, int usableHeight, PixelShape shape) {
  int scale = atLeastOne(wanted);
  while (scale > 1) {
    const Area size = scaledWindowSize(scale, shape);
    if (size.width <= usableWidth && size.height <= usableHeight - kWindowFrameAllowance) break;
    --scale;
  }
  return scale;
}

}  // namespace piramelo::backends::support
