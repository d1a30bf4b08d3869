// SPDX-License-Identifier: MIT
#include "app/desktop/desktop_files.h"

#include <ostream>

namespace piramelo::app::desktop {

// Settles the folders and window settings before a run, and writes a changed full screen or mute
// back after it. settleFiles fills a DesktopFiles and changes the options in place;
// keepWindowChanges takes the same DesktopFiles, so the path, the preferences and the faulty flag
// found at the start decide what is written at the end. An empty settingsFile turns that second
// half off.
bool settleFiles(Options& options, const Environment& environment, DesktopFiles& files,
                 std::ostream& warn, std::string* error) {
  const std::optional<UserDirs> dirs = userDirs(environment);
  if (options.xdg) {
    if (!dirs) {
      *error = "--xdg needs HOME or XDG_DATA_HOME to name a folder";
      return false;
    }
    if (!options.gave("--dir")) {
      if (!makeFolder(dirs->data, error)) return false;
      options.dir = dirs->data.string();
    }
    files.shotFolder = dirs->data / kShotFolder;
  }
  // The --xdg folders are settled above, so a headless run still gets them.
  if (options.headless || options.noConfig || !dirs) return true;
  files.settingsFile = dirs->config / kSettingsFile;
  files.settings = readSettings(*files.settingsFile);
  for (const std::string& warning : files.settings.warnings)
    warn << "piramelo: warning: " << warning << "\n";
  applyPrefs(files.settings.prefs, options);
  return true;
}

void keepWindowChanges(const DesktopFiles& files, const Options& started, bool fullscreen,
                       bool muted, std::ostream& warn) {
  if (!files.settingsFile) return;
  // Compared with the options the run started with, so a full screen asked for by option and left
  // alone is not written down.
  const std::optional<bool> newFullscreen =
      fullscreen != started.fullscreen ? std::optional<bool>(fullscreen) : std::nullopt;
  const std::optional<bool> newMute =
      muted != started.mute ? std::optional<bool>(muted) : std::nullopt;
  if (!newFullscreen && !newMute) return;
  if (files.settings.faulty) {
    warn << "piramelo: " << files.settingsFile->string()
         << " has faults (see above), so the full screen and sound are not kept in it\n";
    return;
  }
  std::string error;
  if (!writeSettings(*files.settingsFile, afterRun(files.settings.prefs, newFullscreen, newMute),
                     &error)) {
    warn << "piramelo: " << error << "\n";
  }
}

}  // namespace piramelo::app::desktop
