// SPDX-License-Identifier: MIT
#include "files/directory_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

namespace piramelo::files {

namespace {

// Between two tries; a stop signal cuts the sleep short.
constexpr std::chrono::milliseconds kTryEvery{50};

// A lock held elsewhere is the one failure worth waiting out; any other errno ends the constructor
// with a FileError.
bool heldByAnother(int error) {
  return error == EWOULDBLOCK || error == EAGAIN;
}

// Whole seconds are cut, not rounded, and shorter bounds stay in milliseconds: 10000 gives "10 s",
// 1500 gives "1 s", 200 gives "200 ms".
std::string seconds(std::chrono::milliseconds bound) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(bound).count();
  return whole >= 1 ? std::to_string(whole) + " s" : std::to_string(bound.count()) + " ms";
}

}  // namespace

DirectoryLock::DirectoryLock(FileCalls& calls, const std::filesystem::path& directory,
                             const LockWait& wait) {
  // The parent path of a bare file name is empty, and opening "" would fail, so "." stands for it.
  const std::filesystem::path shown = directory.empty() ? std::filesystem::path(".") : directory;
  fd_ = Descriptor(calls.open(shown.string(), O_RDONLY | O_DIRECTORY));
  if (!fd_.isOpen()) throw FileError(shown, "cannot open the directory: " + reasonFor(errno));
  if (calls.lock(fd_.get()) == 0) return;
  if (!heldByAnother(errno)) throw FileError(shown, "cannot lock: " + reasonFor(errno));
  if (wait.waiting) wait.waiting();
  const auto deadline = std::chrono::steady_clock::now() + wait.bound;
  for (;;) {
    // Asked before the deadline, so a stop wins when both are due. A throw from here still closes
    // the descriptor, since fd_ is already a complete member.
    if (wait.stopAsked && wait.stopAsked()) throw LockWaitStopped();
    if (std::chrono::steady_clock::now() >= deadline) {
      throw LockTimedOut(shown,
                         "cannot lock: another game has held the lock for " + seconds(wait.bound));
    }
    std::this_thread::sleep_for(kTryEvery);
    if (calls.lock(fd_.get()) == 0) return;
    if (!heldByAnother(errno)) throw FileError(shown, "cannot lock: " + reasonFor(errno));
  }
}

}  // namespace piramelo::files
