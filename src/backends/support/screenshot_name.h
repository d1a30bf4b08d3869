// SPDX-License-Identifier: MIT
#pragma once
// Names for the screenshots that F12 takes: piramelo-0001.png, piramelo-0002.png and on, each
// one past the highest already there, so that a new shot never replaces an old one and the
// names sort in the order they were taken.
#include <filesystem>
#include <string>
#include <vector>

namespace piramelo::backends::support {

// The next name after the shots among these file names.
std::string nextScreenshotName(const std::vector<std::string>& existing);
// The next name for a shot in that directory.
std::string nextScreenshotName(const std::filesystem::path& directory);

}  // namespace piramelo::backends::support
