#pragma once
// Where the emulated screen goes in the window. The old monitor showed the 320 x 200 picture on
// a 4:3 tube, so its pixels were 5:6 tall; we keep that shape, centred, with bars around it.
namespace platform::sdl {

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The largest 4:3 area centred in an output of this size (in output pixels).
Area letterbox(int outputWidth, int outputHeight);

// The window's first size: the largest 4:3 size that fits the usable desktop, title bar
// included, and no larger than 1280 x 960.
Area initialWindowSize(int usableWidth, int usableHeight);

inline constexpr int kLargestWindowWidth = 1280;
inline constexpr int kLargestWindowHeight = 960;
// Room left for the window's title bar and frame, which the usable desktop does not count.
inline constexpr int kWindowFrameAllowance = 48;

}  // namespace platform::sdl
