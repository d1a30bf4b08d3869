// SPDX-License-Identifier: MIT
#pragma once
// The page's title and status line while a replay is watched: what is watched, and how.
#include <string>

namespace piramelo::backends::web {

void showWatching(const std::string& text);

}  // namespace piramelo::backends::web
