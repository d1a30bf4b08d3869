// SPDX-License-Identifier: MIT
#pragma once
// The named points on their way to the page, which offers the touch buttons of the screen that
// a point names (the keys that screen reads) and takes away the others.
#include <string_view>

namespace piramelo::backends::web {

void tellPageReached(std::string_view point);

}  // namespace piramelo::backends::web
