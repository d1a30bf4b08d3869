// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace piramelo::files {

// A file the program reads or writes has let it down. The message names the file and what went
// wrong: "dir/QZ.SCO: cannot write: No space left on device". The program stops with exit code 1
// (never with the usage hint).
class FileError : public std::runtime_error {
 public:
  FileError(const std::filesystem::path& file, const std::string& problem)
      : std::runtime_error(file.string() + ": " + problem) {}
  // A message that names its file already (a failure kept for later).
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// The system's words for an error number: "No space left on device".
std::string reasonFor(int error);

}  // namespace piramelo::files
