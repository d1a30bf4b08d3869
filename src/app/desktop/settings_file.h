// SPDX-License-Identifier: MIT
#pragma once
// The window's settings kept between runs, in a small TOML file: full screen, first size,
// scaling, pixel shape and sound. The command line wins over the file; the file wins over the
// defaults. A key that cannot be read keeps its default and is reported with its line; a file
// with such faults is never written over, so nothing the player wrote there is lost unseen.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "files/file_calls.h"

namespace piramelo::app::desktop {

struct WindowPrefs {
  std::optional<bool> fullscreen;
  std::optional<int> scale;
  std::optional<bool> integerScale;
  std::optional<bool> squarePixels;
  std::optional<int> volume;
  std::optional<bool> mute;
  std::optional<bool> muteUnfocused;
  std::optional<bool> focusPause;
  std::optional<int> speed;
  friend bool operator==(const WindowPrefs&, const WindowPrefs&) = default;
};

struct SettingsRead {
  WindowPrefs prefs;
  std::vector<std::string> warnings;  // "FILE:LINE: what is wrong; the default is used"
  bool faulty = false;                // some of the file could not be read: never rewrite it
};

// A missing file is no fault: it gives no settings. A FIFO, a device or a directory in its
// place, a file over 64 KB, text that is not UTF-8 or that nests deeper than 16 levels is
// refused unread (with a warning, every setting keeping its default), as a typo is.
SettingsRead readSettings(const std::filesystem::path& file);
// The same from text, `name` naming it in the warnings.
SettingsRead parseSettings(const std::string& text, const std::string& name);

// The file's text: every key, with what it means.
std::string formatSettings(const WindowPrefs& prefs);

// Writes the file whole or not at all, as every file of the program is (`WholeFile`): a link
// stays a link, and a directory, a device or a file marked read-only is left alone. The folder
// is made as needed. `calls` is the seam through which the tests make a step fail.
bool writeSettings(const std::filesystem::path& file, const WindowPrefs& prefs, std::string* error,
                   files::FileCalls& calls = files::systemFileCalls());

// The settings that the command line did not give, taken from the file.
void applyPrefs(const WindowPrefs& prefs, Options& options);

// What the file should hold after a run in which the player changed the full screen (F11) or
// the sound (F9): the file's own settings with the changed ones in their final state.
WindowPrefs afterRun(WindowPrefs prefs, std::optional<bool> fullscreen, std::optional<bool> mute);

}  // namespace piramelo::app::desktop
