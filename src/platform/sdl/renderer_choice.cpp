/*
 * Recognises an OpenGL renderer that draws on the processor by looking for known words anywhere in
 * its lower-cased name, so "Mesa llvmpipe" matches and an empty name does not.
 */
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::sdl {

bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string name(glRenderer);
  // The lambda takes unsigned char because std::tolower is undefined for negative values.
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

}  // namespace platform::sdl
