// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

namespace piramelo::machine {

// Thrown to end the program at once with an exit code: the script's `quit`, the end of the
// virtual time allowed, the window closed, a refusal to run, the error report.
struct ProgramExit {
  int code = 0;
};

// A bad command line or script line; the message names the file, the line and what is wrong.
// The program ends with exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kExitNormal = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

}  // namespace piramelo::machine
