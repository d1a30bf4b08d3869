// SPDX-License-Identifier: MIT
#pragma once
// Where the desktop program keeps its files. From a terminal it works in the current folder,
// as it always has; with --xdg (the desktop menu's way) QZ.SCO goes to the per-user data
// folder and the screenshots to a folder of their own in it; --dir wins over both. The
// window's settings come from the settings file, below the command line.
#include <filesystem>
#include <optional>
#include <string>

#include "app/desktop/settings_file.h"
#include "app/desktop/user_dirs.h"
#include "app/options.h"

namespace piramelo::app::desktop {

struct DesktopFiles {
  std::filesystem::path shotFolder = ".";
  std::optional<std::filesystem::path> settingsFile;  // none with --no-config or --headless
  SettingsRead settings;
};

// Settles the folders and applies the settings file to `options`. Warnings about the file go
// to `warn`. False, with the reason, when a folder that must exist cannot be made.
bool settleFiles(Options& options, const Environment& environment, DesktopFiles& files,
                 std::ostream& warn, std::string* error);

// Keeps the full screen and sound as the player left them with F11 and F9, when they changed
// during the run. A settings file with faults is not written over; the player is told.
void keepWindowChanges(const DesktopFiles& files, const Options& started, bool fullscreen,
                       bool muted, std::ostream& warn);

}  // namespace piramelo::app::desktop
