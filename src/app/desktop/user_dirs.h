// SPDX-License-Identifier: MIT
#pragma once
// The per-user folders of the desktop's base directory convention: data (the high-score file,
// the screenshots) and configuration (the window's settings), each in a `piramelo` folder of
// its own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace piramelo::app::desktop {

// Reads one environment variable; nullptr when it is not set. A seam for the tests.
using Environment = std::function<const char*(const char*)>;
Environment processEnvironment();

struct UserDirs {
  std::filesystem::path data;    // $XDG_DATA_HOME/piramelo, or ~/.local/share/piramelo
  std::filesystem::path config;  // $XDG_CONFIG_HOME/piramelo, or ~/.config/piramelo
};

// nullopt when neither the variable nor HOME gives an absolute folder. A relative
// XDG_DATA_HOME or XDG_CONFIG_HOME is ignored, as the convention says.
std::optional<UserDirs> userDirs(const Environment& environment);

inline constexpr const char* kShotFolder = "screenshots";
inline constexpr const char* kSettingsFile = "piramelo.toml";

// Makes the folder and its parents as needed; false with a message when it cannot.
bool makeFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace piramelo::app::desktop
