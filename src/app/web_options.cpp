// SPDX-License-Identifier: MIT
#include "app/web_options.h"

#include "harness/script.h"
#include "machine/errors.h"

namespace platform::web {

namespace {

const std::string& argumentOf(const std::vector<std::string>& words, std::size_t* i) {
  if (*i + 1 >= words.size()) throw UsageError("option '" + words[*i] + "' needs an argument");
  ++*i;
  return words[*i];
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
      options.maxTime = parseMillis(millis);
      if (!options.maxTime) throw UsageError("bad --max-ms value '" + millis + "'");
    } else if (word == "--unpaced") {
      options.unpaced = true;
    } else if (word == "--frame-log") {
      options.frameLog = true;
    } else {
      throw UsageError("unknown option '" + word + "'");
    }
  }
  return options;
}

}  // namespace platform::web
