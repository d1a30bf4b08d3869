#pragma once
// The command line. One table of options gives both the parser and `--help`.
#include <optional>
#include <string>
#include <vector>

#include "platform/cost_model.h"

namespace platform {

struct Options {
  bool headless = false;
  std::string script;
  std::string trace;
  std::string soundLog;
  std::optional<Micros> maxTime;
  bool colorAdapter = true;
  std::string dir = ".";
  bool help = false;
  bool version = false;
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

}  // namespace platform
