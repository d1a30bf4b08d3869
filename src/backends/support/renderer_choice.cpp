// SPDX-License-Identifier: MIT
#include "backends/support/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace piramelo::backends::support {

// Looks for signs that OpenGL would draw on the processor, first in the names of the device files
// and then in the driver's renderer string, where a directory that is missing or cannot be read
// counts as having no GPU.
bool hasGpuDevice(const std::filesystem::path& devices) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(devices, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string name(glRenderer);
  // Lower case on this side only, so the words in the list must be written in lower case. The
  // lambda takes unsigned char because std::tolower is undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe, softpipe and swrast, and the fallbacks of other systems.
  constexpr std::string_view kSoftware[] = {
      "llvmpipe",    "softpipe",           "swrast", "software rasterizer", "software renderer",
      "gdi generic", "basic render driver"};
  for (std::string_view word : kSoftware) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace piramelo::backends::support
