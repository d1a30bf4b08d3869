// SPDX-License-Identifier: MIT
#include "tools/rgba_png.h"

#include <png.h>

#include <cstdio>

namespace piramelo::tools {

// Hands the pixels to libpng's simplified write call, where a row stride of 0 means tightly packed
// rows, and deletes a partly written file if that call fails.
bool writeRgbaPng(const std::string& path, const RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0) {
    return true;
  }
  std::remove(path.c_str());
  return false;
}

}  // namespace piramelo::tools
