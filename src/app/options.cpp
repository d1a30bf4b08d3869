// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <algorithm>
#include <string_view>

#include "harness/script.h"
#include "harness/shown_text.h"
#include "harness/version.h"
#include "machine/errors.h"

namespace piramelo::app {

using harness::shownText;
using machine::UsageError;

namespace {

// Turns the words of the command line into Options, and builds the help text. parseOptions looks
// each option up in the table, fetches its argument, lets apply store it and notes its name in
// `given`; once all words are read, checkCombination judges them together. The first fault ends
// parsing with a UsageError. A new option needs both a row in the table and a line in apply or
// applyWindowOption: with the row alone it would be accepted and only noted in `given`.
const OptionInfo* findOption(std::string_view name) {
  const std::vector<OptionInfo>& table = optionTable();
  const auto it = std::find_if(table.begin(), table.end(),
                               [name](const OptionInfo& info) { return name == info.name; });
  return it == table.end() ? nullptr : &*it;
}

machine::Micros maxTimeFrom(const std::string& value) {
  const std::optional<machine::Micros> micros = harness::parseMillis(value);
  if (!micros) {
    throw UsageError(
        "option --max-ms needs a number of milliseconds (up to three decimals), not '" +
        shownText(value) + "'");
  }
  return *micros;
}

// A whole number from `lowest` to `highest`, for the option `name`.
int wholeNumberFrom(std::string_view name, const std::string& value, int lowest, int highest) {
  // At most three digits keeps std::stoi from overflowing and still covers the largest limit, 100.
  // Leading zeros pass, so "007" is 7, while "1000", "+5" and "-1" are refused.
  const bool digits =
      !value.empty() && value.size() <= 3 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // -1 stands for text that is no number. It works because the callers' lowest limits are 0, 1 and
  // 50: a call allowing -1 would let bad text through.
  const int number = digits ? std::stoi(value) : -1;
  if (number < lowest || number > highest) {
    throw UsageError("option " + std::string(name) + " needs a whole number from " +
                     std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" +
                     shownText(value) + "'");
  }
  return number;
}

// Switches only ever move a setting away from its default, so giving one twice changes nothing;
// for an option with a value the last one wins.
void applyWindowOption(std::string_view name, const std::string& value, Options& options) {
  if (name == "--scale") options.scale = wholeNumberFrom(name, value, 1, kLargestScale);
  if (name == "--fullscreen") options.fullscreen = true;
  if (name == "--no-aspect") options.squarePixels = true;
  if (name == "--integer-scale") options.integerScale = true;
  if (name == "--mute") options.mute = true;
  if (name == "--volume") options.volume = wholeNumberFrom(name, value, 0, kFullVolume);
  if (name == "--mute-unfocused") options.muteUnfocused = true;
  if (name == "--no-focus-pause") options.pauseUnfocused = false;
  if (name == "--speed") {
    options.speed = wholeNumberFrom(name, value, kSlowestSpeedPercent, kFullSpeedPercent);
  }
}

// Expects a name already found in the table and a value already checked for being present; a name
// matched by no line here is passed over silently. --verify adds to its list where the others
// replace their value.
void apply(std::string_view name, const std::string& value, Options& options) {
  if (name == "--headless") options.headless = true;
  if (name == "--script") options.script = value;
  if (name == "--trace") options.trace = value;
  if (name == "--sound-log") options.soundLog = value;
  if (name == "--frame-log") options.frameLog = value;
  if (name == "--max-ms") options.maxTime = maxTimeFrom(value);
  if (name == "--no-color-adapter") options.colorAdapter = false;
  if (name == "--dir") options.dir = value;
  if (name == "--xdg") options.xdg = true;
  if (name == "--no-config") options.noConfig = true;
  if (name == "--record") options.record = value;
  if (name == "--verify") options.verify.push_back(value);
  if (name == "--watch") options.watch = value;
  if (name == "--help") options.help = true;
  if (name == "--version") options.version = true;
  applyWindowOption(name, value, options);
}

// "-1" is a (negative) value, not an option, so that it is refused as the value it is.
bool looksLikeOption(const std::string& arg) {
  // A lone "-" is too short to count as an option, so it can be an argument.
  return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

// The argument of an option, from "--opt=value" or from the next word, which it consumes.
std::string argumentOf(const OptionInfo& info, const std::string* inlineValue,
                       const std::vector<std::string>& args, std::size_t& i) {
  std::string value;
  if (inlineValue != nullptr) {
    // The value after "=" is taken as it is, which is the way to pass one that starts with a dash:
    // "--dir=-old" works, while "--dir -old" is refused for lack of a value.
    value = *inlineValue;
  } else if (i + 1 < args.size() && !looksLikeOption(args[i + 1])) {
    // Moving the caller's index on keeps parseOptions from reading this word again as an argument
    // of its own.
    value = args[++i];
  }
  // Both a missing word and an empty one end here: "--trace", "--trace=" and "--trace --mute" are
  // all refused, the last without taking "--mute" as a file name.
  if (value.empty()) {
    throw UsageError(std::string("option ") + info.name + " needs " + info.argument);
  }
  return value;
}

// A check or a watch plays a replay as it was made: nothing else may feed, trace or end it.
void checkReplayOptions(const Options& options) {
  // Called only when at least one of the two modes is set, so an empty verify list means --watch.
  const char* mode = !options.verify.empty() ? "--verify" : "--watch";
  if (!options.verify.empty() && !options.watch.empty()) {
    throw UsageError("--verify and --watch cannot go together");
  }
  for (const char* other : {"--script", "--record", "--trace", "--sound-log", "--frame-log",
                            "--max-ms", "--no-color-adapter", "--dir", "--xdg"}) {
    // What counts is whether the option was given, not its value: "--dir ." is refused although
    // "." is the default.
    if (options.gave(other)) throw UsageError(std::string(other) + " cannot go with " + mode);
  }
  if (!options.watch.empty() && options.headless) {
    throw UsageError("--watch plays in the window; --verify checks a replay headless");
  }
}

void checkCombination(const Options& options) {
  // Runs after all words are read, so --headless may come before or after --no-color-adapter.
  if (!options.colorAdapter && !options.headless) {
    throw UsageError("--no-color-adapter works only with --headless");
  }
  if (!options.verify.empty() || !options.watch.empty()) checkReplayOptions(options);
}

}  // namespace

const std::vector<OptionInfo>& optionTable() {
  // Built once and kept until the program ends, so the pointers that findOption returns stay
  // valid. The order of the rows is the order of the help text.
  static const std::vector<OptionInfo> table = {
      {"--headless", nullptr, "no window or sound; the virtual clock runs at full speed"},
      {"--script", "FILE", "feed the input events in FILE (mixed with real input)"},
      {"--trace", "FILE", "write the game trace to FILE, JSON Lines"},
      {"--sound-log", "FILE", "write every sound to FILE, CSV: start_ms,hz,duration_ms"},
      {"--frame-log", "FILE", "write a hash of each new picture to FILE, every 1/60 s"},
      {"--max-ms", "MS", "end when the virtual clock passes MS (headless: 1 hour)"},
      {"--no-color-adapter", nullptr, "with --headless: a machine without colour video memory"},
      {"--dir", "DIR", "read and write the high-score file in DIR (default: .)"},
      {"--xdg", nullptr, "keep QZ.SCO and screenshots in ~/.local/share/piramelo/"},
      {"--no-config", nullptr, "ignore the settings file ~/.config/piramelo/piramelo.toml"},
      {"--record", "FILE", "write the real input to FILE as a script that replays it"},
      {"--verify", "FILE...", "check replays (files or folders of them) by playing them again"},
      {"--watch", "FILE", "play a replay in the window (Space, left, right, Esc)"},
      {"--scale", "N", "open the window N times 320 x 240 (default: as large as fits)"},
      {"--fullscreen", nullptr, "start in full screen (F11 or Alt+Enter toggles it)"},
      {"--no-aspect", nullptr, "square pixels instead of the old monitor's 4:3 picture"},
      {"--integer-scale", nullptr, "scale by whole multiples only, with borders around"},
      {"--mute", nullptr, "start with the sound off (F9 turns it on and off)"},
      {"--volume", "N", "sound volume 0..100 (default: 100)"},
      {"--mute-unfocused", nullptr, "no sound while the window does not have the focus"},
      {"--no-focus-pause", nullptr, "go on playing while the window does not have the focus"},
      {"--speed", "PERCENT", "run the game slower, 50..100 % of its speed (default: 100)"},
      {"--help", nullptr, "show this help and exit"},
      {"--version", nullptr, "show the version and exit"},
  };
  return table;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  bool verifying = false;  // the words after --verify are all replays to check
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // In "--verify a b" the word a is taken by argumentOf and b arrives here. It must come before
    // the check below, which would refuse b as unexpected.
    if (verifying && !looksLikeOption(arg)) {
      options.verify.push_back(arg);
      continue;
    }
    if (!looksLikeOption(arg)) throw UsageError("unexpected argument '" + shownText(arg) + "'");
    // Only the first "=" separates, so "--dir=a=b" has the value "a=b". Without one, find gives
    // npos and substr returns the whole word as the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionInfo* info = findOption(name);
    if (info == nullptr) throw UsageError("unknown option '" + shownText(name) + "'");
    const std::string inlineValue = equals == std::string::npos ? "" : arg.substr(equals + 1);
    // The pointer tells "no value" from "empty value", which the string alone cannot: "--mute" is
    // accepted, but "--mute=" is refused for having an argument.
    const std::string* given = equals == std::string::npos ? nullptr : &inlineValue;
    std::string value;
    if (info->argument != nullptr) {
      value = argumentOf(*info, given, args, i);
    } else if (given != nullptr) {
      throw UsageError("option " + name + " takes no argument");
    }
    apply(name, value, options);
    options.given.push_back(name);
    // Any other option closes the list of replays: in "--verify a --mute b" the word b is an
    // unexpected argument.
    verifying = name == "--verify";
  }
  checkCombination(options);
  return options;
}

std::string helpText() {
  const std::vector<OptionInfo>& table = optionTable();
  std::vector<std::string> heads;
  std::size_t width = 0;
  for (const OptionInfo& info : table) {
    // Each head is the name with its argument, such as "--max-ms MS"; the longest sets the column
    // where the help begins.
    heads.push_back(info.argument ? std::string(info.name) + " " + info.argument : info.name);
    width = std::max(width, heads.back().size());
  }
  std::string text = "usage: piramelo [OPTIONS]\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The padding never goes below two spaces, since width is the largest head size. The heads
    // share their index with the table.
    text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + table[i].help + "\n";
  }
  return text;
}

std::string versionText() {
  return harness::kVersionText;
}

}  // namespace piramelo::app
