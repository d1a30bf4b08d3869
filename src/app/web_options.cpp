// SPDX-License-Identifier: MIT
#include "app/web_options.h"

#include "harness/script.h"
#include "machine/errors.h"

namespace piramelo::app {

using machine::UsageError;

namespace {

// Turns the page's words into options in one pass from left to right. An option with an argument
// moves the loop's index onto it, so the loop goes on after it. A bad word throws and no options
// come back; a repeated option keeps its last value.
const std::string& argumentOf(const std::vector<std::string>& words, std::size_t* i) {
  // Checked before the step, so a final "--speed" throws instead of reading past the end.
  if (*i + 1 >= words.size()) throw UsageError("option '" + words[*i] + "' needs an argument");
  ++*i;
  return words[*i];
}

int speedFrom(const std::string& word) {
  constexpr int kSlowest = 50;
  constexpr int kFull = 100;
  // Three digits at most reach std::stoi, so it cannot throw; "", "-60" and "0100" become 0, which
  // the range check refuses.
  const bool digits = !word.empty() && word.size() <= 3 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  const int percent = digits ? std::stoi(word) : 0;
  if (percent < kSlowest || percent > kFull) throw UsageError("bad --speed value '" + word + "'");
  return percent;
}

}  // namespace

WebOptions parseWebOptions(const std::vector<std::string>& words) {
  WebOptions options;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--script") {
      options.script = argumentOf(words, &i);
    } else if (word == "--max-ms") {
      const std::string& millis = argumentOf(words, &i);
      options.maxTime = harness::parseMillis(millis);
      if (!options.maxTime) throw UsageError("bad --max-ms value '" + millis + "'");
    } else if (word == "--watch") {
      options.watch = argumentOf(words, &i);
    } else if (word == "--unpaced") {
      options.unpaced = true;
    } else if (word == "--speed") {
      options.speed = speedFrom(argumentOf(words, &i));
    } else if (word == "--frame-log") {
      options.frameLog = true;
    } else {
      throw UsageError("unknown option '" + word + "'");
    }
  }
  return options;
}

}  // namespace piramelo::app
