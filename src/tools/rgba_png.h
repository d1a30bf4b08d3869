// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "tools/icon_image.h"

namespace piramelo::tools {

// Writes the image as an RGBA PNG; false (and no file left behind) when it cannot.
bool writeRgbaPng(const std::string& path, const RgbaImage& image);

}  // namespace piramelo::tools
