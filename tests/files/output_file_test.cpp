// SPDX-License-Identifier: MIT
// Which names are the descriptors the program was given, written in place: the rest go through
// the system's own lookup.
#include "files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "files/file_error.h"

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
