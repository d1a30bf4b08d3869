#pragma once
// The command line. One table of options gives both the parser and `--help`.
#include <optional>
#include <string>
#include <vector>

#include "machine/cost_model.h"

namespace platform {

inline constexpr int kFullVolume = 100;

struct Options {
  bool headless = false;
  std::string script;
  std::string trace;
  std::string soundLog;
  std::optional<Micros> maxTime;
  bool colorAdapter = true;
  std::string dir = ".";
  std::string record;  // write the real input to this file as a script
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

inline constexpr Micros kDefaultHeadlessMaxTime = 3'600'000'000;  // one virtual hour
inline constexpr int kLargestScale = 10;

}  // namespace platform
