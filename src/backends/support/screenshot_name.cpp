// SPDX-License-Identifier: MIT
#include "backends/support/screenshot_name.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace piramelo::backends::support {

namespace {

// Finds the next free name by reading the numbers out of the existing names and adding one to the
// highest. The directory overload only gathers names and leaves the choice to the other. No file
// is created, so two calls without a save between them give the same name.
constexpr std::string_view kPrefix = "piramelo-";
constexpr std::string_view kSuffix = ".png";
constexpr std::size_t kDigits = 4;
// Nine digits, at most 999999999, fit a 32-bit long even after adding one, so std::stol cannot
// throw for range.
constexpr std::size_t kMostDigits = 9;

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a shot's name, or 0 for any other file.
long numberOf(std::string_view name) {
  // Also keeps the unsigned subtractions below from wrapping on short names.
  if (name.size() <= kPrefix.size() + kSuffix.size()) return 0;
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  if (name.substr(name.size() - kSuffix.size()) != kSuffix) return 0;
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (!allDigits(digits) || digits.size() > kMostDigits) return 0;
  return std::stol(std::string(digits));
}

std::string nameFor(long number) {
  std::string digits = std::to_string(number);
  // Without the test the unsigned difference would wrap from 10000 on, which keeps its five
  // digits.
  if (digits.size() < kDigits) digits.insert(0, kDigits - digits.size(), '0');
  return std::string(kPrefix) + digits + std::string(kSuffix);
}

}  // namespace

std::string nextScreenshotName(const std::vector<std::string>& existing) {
  // Gaps are not filled: 1 and 7 give 8, and no shots give 1.
  long highest = 0;
  for (const std::string& name : existing)
    highest = std::max(highest, numberOf(name));
  return nameFor(highest + 1);
}

std::string nextScreenshotName(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return nextScreenshotName(names);
}

}  // namespace piramelo::backends::support
