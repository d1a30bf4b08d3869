// SPDX-License-Identifier: MIT
#pragma once
// Where the emulated screen goes in the window. The old monitor showed the 320 x 200 picture on
// a 4:3 tube, so its pixels were 5:6 tall; we keep that shape, centred, with bars around it in
// the background colour. Square pixels (8:5) are there for those who want them.
//
// The picture is scaled in two steps: first by whole multiples with no smoothing, so every
// pixel becomes an even block, then smoothly to the final size, so that no row or column comes
// out thicker than its neighbours and the blocks' edges stay within one pixel.
namespace piramelo::backends::support {

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

enum class PixelShape {
  OldMonitor,  // 5:6, the picture 4:3
  Square,      // 1:1, the picture 8:5
};

struct ScreenLayout {
  Area area;          // where the picture goes in the output, in output pixels
  int prescaleX = 1;  // the whole multiples of the first, unsmoothed step
  int prescaleY = 1;
  bool smooth = false;  // the second step from the multiples to `area` is filtered
  friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};

// The largest area of the picture's shape centred in an output of this size.
Area letterbox(int outputWidth, int outputHeight, PixelShape shape = PixelShape::OldMonitor);

// The picture in an output of this size. With `integerScale` only whole multiples are used
// (the nearest to the shape that fit: 3 x 4 for the old monitor's pixels, say) and the rest of
// the output is border.
ScreenLayout layoutScreen(int outputWidth, int outputHeight, PixelShape shape, bool integerScale);

// The picture on a page: the window's whole multiples once at least three of them fit (3 x 4,
// the nearest to the old monitor's 5:6 pixels, or more), else the window's smooth letterbox,
// since small blocks of uneven size would show.
ScreenLayout layoutPage(int outputWidth, int outputHeight);
inline constexpr int kSmallestWholeMultipleOnAPage = 3;

// The window's first size: the largest of the picture's shape that fits the usable desktop,
// title bar included, and no larger than 1280 x 960 (1280 x 800 with square pixels).
Area initialWindowSize(int usableWidth, int usableHeight,
                       PixelShape shape = PixelShape::OldMonitor);
// The window at `scale` times 320 x 240 (320 x 200 with square pixels).
Area scaledWindowSize(int scale, PixelShape shape);
// The largest scale, at most `wanted` and at least 1, whose window fits the usable desktop,
// title bar included.
int fittingScale(int wanted, int usableWidth, int usableHeight, PixelShape shape);

inline constexpr int kLargestWindowWidth = 1280;
inline constexpr int kLargestWindowHeight = 960;
// Room left for the window's title bar and frame, which the usable desktop does not count.
inline constexpr int kWindowFrameAllowance = 48;

}  // namespace piramelo::backends::support
