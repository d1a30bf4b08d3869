// SPDX-License-Identifier: MIT
#pragma once
// An exclusive lock on a directory, held for the life of the object, so that two programs that
// write the same file in it take turns: the second waits until the first has renamed its file
// into place. The lock is on the directory itself, so nothing is left beside the file.
//
// The wait has an end: any local user who can open the folder can hold its lock, and a start
// must not freeze for that. It is cut short by a stop (Ctrl+C, SIGTERM) and given up past its
// bound.
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "files/file_calls.h"
#include "files/file_error.h"

namespace piramelo::files {

struct LockWait {
  // How long another program may hold the lock before the wait is given up.
  std::chrono::milliseconds bound{10000};
  // Asked between tries: true ends the wait at once (LockWaitStopped). None: never.
  std::function<bool()> stopAsked;
  // Called once when the lock is not free at the first try, so that the player sees why
  // nothing moves. None: nothing is said.
  std::function<void()> waiting;
};

// Another program has held the lock past the bound. The save may be tried again later.
class LockTimedOut : public FileError {
 public:
  using FileError::FileError;
};

// The program has been asked to end while it waited.
class LockWaitStopped : public std::runtime_error {
 public:
  LockWaitStopped() : std::runtime_error("the wait for a lock was stopped") {}
};

class DirectoryLock {
 public:
  // Waits for the lock as `wait` says. Throws FileError naming the directory when it cannot be
  // had (LockTimedOut past the bound), LockWaitStopped when a stop ends the wait.
  DirectoryLock(FileCalls& calls, const std::filesystem::path& directory,
                const LockWait& wait = {});
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  Descriptor fd_;
};

}  // namespace piramelo::files
