// SPDX-License-Identifier: MIT
#pragma once
// What the program calls itself: `--version` prints it and every recording names it.
namespace piramelo::harness {

// The build gives the version: the newest release the metainfo lists.
inline constexpr const char* kVersionText = "piramelo " PIRAMELO_VERSION;

}  // namespace piramelo::harness
