#pragma once
// What the program calls itself: `--version` prints it and every recording names it.
namespace platform {

inline constexpr const char* kVersionText = "piramelo 1.0";

}  // namespace platform
