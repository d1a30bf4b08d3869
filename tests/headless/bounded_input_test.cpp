// SPDX-License-Identifier: MIT
// Inputs of any size within a memory limit: the program reads of QZ.SCO only what a table needs
// and of a script only up to its bounds, so a sparse file of gigabytes or a script that never
// ends is refused with a message, not with the memory exhausted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::readFile;
using test_support::TempDir;

// A sanitizer's shadow memory does not fit a limit on the address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryLimit = "";
#else
constexpr const char* kMemoryLimit = "ulimit -v 400000 && ";  // 400 MB
#endif

struct ShellRun {
  int code = -1;
  std::string err;
};

ShellRun runInShell(const TempDir& dir, const std::string& command) {
  const std::string line =
      "cd '" + dir.path().string() + "' && " + kMemoryLimit + command + " >.stdout 2>.stderr";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / ".stderr")};
}

std::string program() {
  return std::string("'") + PIRAMELO_BINARY + "'";
}

TEST(BoundedInput, AHugeSparseScoreFileIsRefusedWithinAMemoryLimit) {
  TempDir dir;
  test_support::writeFile(dir / "QZ.SCO", "");
  ASSERT_EQ(::truncate((dir / "QZ.SCO").c_str(), 8LL << 30), 0);
  const ShellRun run = runInShell(dir, program() + " --headless --max-ms 60000");
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.err.find("QZ.SCO: line 1 is longer than 4096 characters"), std::string::npos)
      << run.err;
}

TEST(BoundedInput, AScriptThatNeverEndsIsRefusedWithinAMemoryLimit) {
  TempDir dir;
  const ShellRun run =
      runInShell(dir, "yes 'at 1 key a' | " + program() + " --headless --script /dev/stdin");
  EXPECT_EQ(run.code, 2) << run.err;
  EXPECT_NE(run.err.find("/dev/stdin:500001: more than 500000 events in one script"),
            std::string::npos)
      << run.err;
}

TEST(BoundedInput, AScriptOfEndlessCommentsIsRefusedAtItsSize) {
  TempDir dir;
  const ShellRun run =
      runInShell(dir, "yes '# a comment' | " + program() + " --headless --script /dev/stdin");
  EXPECT_EQ(run.code, 2) << run.err;
  EXPECT_NE(run.err.find("/dev/stdin: a script may hold at most 32 MB"), std::string::npos)
      << run.err;
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The largest scripts there may be cost a small multiple of the largest size: 32 MB of letters
// typed at once, or the most events (500000), each runs within 192 MB of address space (they
// once took a gigabyte and 155 MB).
TEST(BoundedInput, TheLargestScriptsRunInAFewTimesTheLargestSize) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory has no such bound";
  const std::string letters = "at 1 type " + std::string(4086, 'a') + "\n";
  const struct {
    const char* what;
    std::string line;
    std::size_t lines;
  } cases[] = {
      {"32 MB of letters", letters, 32 * 1024 * 1024 / letters.size()},
      {"500000 events", "at 1 key a\n", 500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    std::string script;
    script.reserve(c.line.size() * c.lines);
    for (std::size_t i = 0; i < c.lines; ++i)
      script += c.line;
    test_support::writeFile(dir / "max.script", script);
    const std::string command =
        "cd '" + dir.path().string() + "' && prlimit --as=" + std::to_string(192 << 20) + " '" +
        PIRAMELO_BINARY + "' --headless --script max.script --max-ms 1000 2>err";
    EXPECT_EQ(std::system(command.c_str()), 0) << test_support::readFile(dir / "err");
  }
}

}  // namespace
