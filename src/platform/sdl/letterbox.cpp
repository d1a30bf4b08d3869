#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// The largest 4:3 size within width x height, at the top left.
Area fourByThree(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compare in integers so that an exact 4:3 output fills itself without rounding loss.
  if (width * 3 > height * 4) return {0, 0, height * 4 / 3, height};
  return {0, 0, width, width * 3 / 4};
}

}  // namespace

Area letterbox(int outputWidth, int outputHeight) {
  Area area = fourByThree(outputWidth, outputHeight);
  area.x = (std::max(outputWidth, 0) - area.width) / 2;
  area.y = (std::max(outputHeight, 0) - area.height) / 2;
  return area;
}

Area initialWindowSize(int usableWidth, int usableHeight) {
  return fourByThree(std::min(usableWidth, kLargestWindowWidth),
                     std::min(usableHeight - kWindowFrameAllowance, kLargestWindowHeight));
}

}  // namespace platform::sdl
