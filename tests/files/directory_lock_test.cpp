// SPDX-License-Identifier: MIT
// The lock of a folder that another program holds: waited for with a word, given up past its
// bound, and ended at once by a stop.
#include "files/directory_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"

namespace piramelo::files {
namespace {

using namespace std::chrono_literals;
using test_support::TempDir;

// Tallies kept by the callbacks of countingWait: how often the wait was announced, and how often
// it asked whether to stop.
struct Waited {
  int waits = 0;
  int asked = 0;
};

// The callbacks hold `waited` by reference, so it must outlive the lock attempt. A stop is
// reported only on asking number `stopAfter`; the count begins at 1, so the default of -1 never
// matches.
LockWait countingWait(Waited& waited, std::chrono::milliseconds bound, int stopAfter = -1) {
  LockWait wait;
  wait.bound = bound;
  wait.waiting = [&waited] { ++waited.waits; };
  wait.stopAsked = [&waited, stopAfter] { return ++waited.asked == stopAfter; };
  return wait;
}

TEST(DirectoryLock, AFreeLockIsTakenWithoutAWord) {
  TempDir dir;
  Waited waited;
  const DirectoryLock lock(systemFileCalls(), dir.path(), countingWait(waited, 100ms));
  EXPECT_EQ(waited.waits, 0);
  // Held: another taker waits, and gives up past its bound.
  Waited other;
  // `lock` is still in scope, so this second attempt in the same process meets a held lock.
  EXPECT_THROW(DirectoryLock(systemFileCalls(), dir.path(), countingWait(other, 100ms)),
               LockTimedOut);
  EXPECT_EQ(other.waits, 1);
}

TEST(DirectoryLock, AHeldLockIsGivenUpPastTheBoundNamingTheFolder) {
  TempDir dir;
  const DirectoryLock held(systemFileCalls(), dir.path());
  Waited waited;
  try {
    DirectoryLock(systemFileCalls(), dir.path(), countingWait(waited, 150ms));
    FAIL() << "the lock was taken twice";
  } catch (const LockTimedOut& error) {
    EXPECT_EQ(std::string(error.what()),
              dir.path().string() + ": cannot lock: another game has held the lock for 150 ms");
  }
  EXPECT_EQ(waited.waits, 1);
  // Asked at least twice but announced once: the wait goes round repeatedly and gives its word
  // only the first time.
  EXPECT_GE(waited.asked, 2);
}

TEST(DirectoryLock, AStopEndsTheWaitAtOnce) {
  TempDir dir;
  const DirectoryLock held(systemFileCalls(), dir.path());
  Waited waited;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(DirectoryLock(systemFileCalls(), dir.path(), countingWait(waited, 60s, 3)),
               LockWaitStopped);
  // Far below the 60 s bound, so it was the third asking that ended the wait and not the time
  // limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_EQ(waited.asked, 3);
}

TEST(DirectoryLock, ALockFreedDuringTheWaitIsTaken) {
  TempDir dir;
  test_support::FailingFileCalls calls;
  // EWOULDBLOCK is how a held lock answers. The first try fails with it and the second succeeds,
  // which makes the two calls counted below.
  calls.failOn(FileCall::Lock, EWOULDBLOCK, 1);
  Waited waited;
  const DirectoryLock lock(calls, dir.path(), countingWait(waited, 10s));
  EXPECT_EQ(waited.waits, 1);
  EXPECT_EQ(calls.calls(FileCall::Lock), 2);
}

TEST(DirectoryLock, AnyOtherFailureOfTheLockIsAFileError) {
  TempDir dir;
  test_support::FailingFileCalls calls;
  // ENOLCK does not mean that somebody holds the lock, so the error comes out without any waiting.
  calls.failOn(FileCall::Lock, ENOLCK, 1);
  Waited waited;
  EXPECT_THROW(DirectoryLock(calls, dir.path(), countingWait(waited, 10s)), FileError);
  EXPECT_EQ(waited.waits, 0);
}

}  // namespace
}  // namespace piramelo::files
