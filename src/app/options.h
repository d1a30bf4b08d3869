// SPDX-License-Identifier: MIT
#pragma once
// The command line. One table of options gives both the parser and `--help`.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cost_model.h"

namespace piramelo::app {

inline constexpr int kFullVolume = 100;
inline constexpr int kFullSpeedPercent = 100;
inline constexpr int kSlowestSpeedPercent = 50;

struct Options {
  bool headless = false;
  std::string script;
  std::string trace;
  std::string soundLog;
  std::string frameLog;
  std::optional<machine::Micros> maxTime;
  bool colorAdapter = true;
  std::string dir = ".";
  bool xdg = false;                 // QZ.SCO and the screenshots in the per-user data folder
  bool noConfig = false;            // neither read nor write the window's settings file
  std::string record;               // write the real input to this file as a script
  std::vector<std::string> verify;  // replays (files or folders) to check, headless
  std::string watch;                // a replay to play in the window
  bool help = false;
  bool version = false;
  // The window and its sound; accepted and ignored with --headless.
  std::optional<int> scale;  // the window N times 320 x 240 (320 x 200 with square pixels)
  bool fullscreen = false;
  bool squarePixels = false;  // --no-aspect
  bool integerScale = false;
  bool mute = false;
  int volume = kFullVolume;
  bool muteUnfocused = false;
  bool pauseUnfocused = true;     // --no-focus-pause turns it off
  int speed = kFullSpeedPercent;  // the old machine's clock against real time

  std::vector<std::string> given;  // the options on the command line, by name
  bool gave(std::string_view name) const {
    return std::find(given.begin(), given.end(), name) != given.end();
  }
};

struct OptionInfo {
  const char* name;      // "--max-ms"
  const char* argument;  // "MS", or nullptr for a switch
  const char* help;
};
const std::vector<OptionInfo>& optionTable();

// Throws UsageError naming the option and what is wrong.
Options parseOptions(const std::vector<std::string>& args);
std::string helpText();
std::string versionText();

inline constexpr machine::Micros kDefaultHeadlessMaxTime = 3'600'000'000;  // one virtual hour
inline constexpr int kLargestScale = 10;

}  // namespace piramelo::app
