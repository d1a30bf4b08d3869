// SPDX-License-Identifier: MIT
#pragma once
// An exclusive lock on a directory, held for the life of the object, so that two programs that
// write the same file in it take turns: the second waits until the first has renamed its file
// into place. The lock is on the directory itself, so nothing is left beside the file.
#include <filesystem>

#include "files/file_calls.h"

namespace platform {

class DirectoryLock {
 public:
  // Waits for the lock. Throws FileError naming the directory when it cannot be had.
  DirectoryLock(FileCalls& calls, const std::filesystem::path& directory);
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  Descriptor fd_;
};

}  // namespace platform
