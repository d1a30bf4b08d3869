// SPDX-License-Identifier: MIT
// Fuzzes the reader of the window's settings file. Whatever the file holds, reading it gives
// settings within their ranges and a warning for each fault, nothing else (no crash, no
// undefined behaviour inside the TOML library); a file without faults writes and reads back
// the same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop/settings_file.h"

namespace desktop = piramelo::app::desktop;

namespace {

using desktop::SettingsRead;
using desktop::WindowPrefs;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "settings fuzzer: %s\n", what);
  std::abort();
}

void checkRanges(const WindowPrefs& prefs) {
  require(!prefs.scale || (*prefs.scale >= 1 && *prefs.scale <= piramelo::app::kLargestScale),
          "a scale out of range");
  require(!prefs.volume || (*prefs.volume >= 0 && *prefs.volume <= piramelo::app::kFullVolume),
          "a volume out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SettingsRead read = desktop::parseSettings(text, "p.toml");
  require(read.faulty == !read.warnings.empty(), "faults and warnings disagree");
  for (const std::string& warning : read.warnings)
    require(warning.rfind("p.toml", 0) == 0, "a warning that does not name the file");
  checkRanges(read.prefs);
  if (!read.faulty) {
    const SettingsRead again =
        desktop::parseSettings(desktop::formatSettings(read.prefs), "p.toml");
    require(!again.faulty && again.prefs == read.prefs, "written settings read back otherwise");
  }
  return 0;
}
