// SPDX-License-Identifier: MIT
// Which names are the descriptors the program was given, written in place: the rest go through
// the system's own lookup.
#include "files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"

namespace piramelo::files {
namespace {

TEST(OutputFile, TheProgramsOwnDescriptorsAreKnownByName) {
  const struct {
    const char* name;
    int fd;
  } cases[] = {
      {"/dev/stdout", 1},          {"/dev/stderr", 2}, {"/dev/fd/0", 0},   {"/dev/fd/17", 17},
      {"/proc/self/fd/3", 3},      {"/dev/fd/", -1},   {"/dev/fd/3x", -1}, {"/dev/fd/-1", -1},
      {"/dev/stdin2", -1},         {"dev/stdout", -1}, {"/dev/null", -1},  {"t.jsonl", -1},
      {"/dev/fd/99999999999", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(descriptorNamed(c.name), c.fd) << c.name;
}

// The buffer goes out in pieces of its own size whatever the sizes of the texts: none is lost,
// doubled or reordered at a piece's edge.
TEST(OutputFile, TextsOfAnySizeArriveWholeAndInOrder) {
  constexpr std::size_t kPiece = 64 * 1024;
  const test_support::TempDir dir;
  const std::string path = (dir / "out.txt").string();
  std::string expected;
  {
    OutputFile file(path);
    const std::vector<std::size_t> sizes = {1, kPiece - 1, 1, kPiece, 0, 3 * kPiece + 7, 2};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const std::string text(sizes[i], static_cast<char>('a' + i));
      file.write(text);
      expected += text;
      if (i == 2) file.flush();
    }
    file.close();
  }
  EXPECT_EQ(test_support::readFile(path), expected);
}

// The first failure is kept and thrown once; what follows it is dropped, the listener hears of
// it once, and the file it would replace stays as it was.
TEST(OutputFile, AWriteThatFailsIsKeptForItsOwnerAndTheOldFileStays) {
  const test_support::TempDir dir;
  const std::string path = (dir / "out.txt").string();
  test_support::writeFile(path, "old");
  test_support::FailingFileCalls calls;
  calls.fillAfter(100);
  int heard = 0;
  {
    OutputFile file(path, calls);
    file.onFailure([&heard] { ++heard; });
    file.write(std::string(70 * 1024, 'x'));  // a whole piece goes out, and fails
    EXPECT_EQ(heard, 1);
    file.write("dropped");
    file.flush();
    EXPECT_EQ(heard, 1);
    try {
      file.throwIfFailed();
      FAIL() << "the failure was not kept";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos)
          << error.what();
    }
    EXPECT_NO_THROW(file.throwIfFailed());
    EXPECT_NO_THROW(file.close());
  }
  EXPECT_EQ(test_support::readFile(path), "old");
}

// A pipe whose reader has stopped reading, with a little room left in it.
struct StalledPipe {
  static constexpr std::size_t kRoom = 8 * 1024;
  std::array<int, 2> ends{-1, -1};

  StalledPipe() {
    if (::pipe(ends.data()) != 0) return;
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
    ::fcntl(ends[1], F_SETFL, 0);
    std::array<char, kRoom> drained{};
    EXPECT_EQ(::read(ends[0], drained.data(), drained.size()), static_cast<ssize_t>(kRoom));
  }
  ~StalledPipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
};

// Once the program has been asked to stop there is no second signal to end a write that fills
// the pipe: what is left fails with EINTR instead of waiting for ever, whatever room was left.
TEST(OutputFile, AStoppingWriteToAStalledPipeEndsWithEINTR) {
  StalledPipe pipe;
  ASSERT_GE(pipe.ends[1], 0);
  OutputFile file("/dev/fd/" + std::to_string(pipe.ends[1]));
  file.write(std::string(64 * 1024, 'y'));
  file.stopWaiting();
  try {
    file.close();
    FAIL() << "the close went through";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write: Interrupted system call"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace piramelo::files
