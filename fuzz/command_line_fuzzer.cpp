// SPDX-License-Identifier: MIT
// Fuzzes the command line. The input is the argument list, the arguments separated by NUL
// bytes. Whatever it holds, the parser gives options or a UsageError with a message, nothing
// else, and the options it gives are in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "machine/errors.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "command line fuzzer: %s\n", what);
  std::abort();
}

std::vector<std::string> arguments(std::string_view input) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    const piramelo::app::Options options = piramelo::app::parseOptions(arguments(input));
    require(!options.maxTime || *options.maxTime >= 0, "a negative --max-ms");
    require(options.colorAdapter || options.headless, "no colour adapter in a window");
  } catch (const piramelo::machine::UsageError& error) {
    require(*error.what() != '\0', "a usage error without a message");
  }
  return 0;
}
