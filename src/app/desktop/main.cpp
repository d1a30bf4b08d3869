// SPDX-License-Identifier: MIT
// Piramelo: the program users and tests start. It links no window library: a headless run
// starts at once, and a windowed run is handed over to the window program, found beside this
// one (in the build) or in its installed place.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/desktop/run_program.h"
#include "files/standard_error.h"
#include "machine/errors.h"

#ifndef PIRAMELO_WINDOW_PROGRAM_DIR
#define PIRAMELO_WINDOW_PROGRAM_DIR "."
#endif

namespace {

constexpr const char* kWindowProgram = "piramelo-window";

std::filesystem::path ownDirectory(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path();
}

// Beside this program first, so that a build runs its own window program and not an
// installed one.
std::vector<std::filesystem::path> windowProgramPlaces(const char* argv0) {
  const std::filesystem::path here = ownDirectory(argv0);
  return {here / kWindowProgram, (here / PIRAMELO_WINDOW_PROGRAM_DIR / kWindowProgram)};
}

int handOverToWindow(char** argv) {
  int reason = ENOENT;
  for (const std::filesystem::path& place : windowProgramPlaces(argv[0])) {
    if (::access(place.c_str(), X_OK) != 0) continue;
    ::execv(place.c_str(), argv);
    reason = errno;  // still here: the program could not be started
  }
  piramelo::files::sayToStandardError(std::string("cannot open the window: cannot start ") +
                                      kWindowProgram + ": " + std::strerror(reason) +
                                      "\n(use --headless to run without a display)");
  return piramelo::machine::kExitError;
}

}  // namespace

int main(int argc, char** argv) {
  piramelo::app::desktop::WindowLauncher launcher;
  launcher.handOver = &handOverToWindow;
  return piramelo::app::desktop::runProgram(argc, argv, launcher);
}
