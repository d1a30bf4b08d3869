// SPDX-License-Identifier: MIT
// The program's messages reach the standard error whole, each on a line of its own after the
// program's name; one that cannot be written is dropped, and the program goes on.
#include "files/standard_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

namespace piramelo::files {
namespace {

// The standard error taken over by a pipe (or closed) while the test runs, then given back.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(bool closed) : saved_(::dup(STDERR_FILENO)) {
    if (closed) {
      ::close(STDERR_FILENO);
      return;
    }
    if (::pipe(ends_.data()) != 0) return;
    ::dup2(ends_[1], STDERR_FILENO);
    ::close(ends_[1]);
  }
  ~CapturedStandardError() {
    restore();
    if (ends_[0] >= 0) ::close(ends_[0]);
  }
  // What was written, once the standard error is given back.
  std::string taken() {
    restore();
    std::string text;
    std::array<char, 256> piece{};
    for (ssize_t n; (n = ::read(ends_[0], piece.data(), piece.size())) > 0;)
      text.append(piece.data(), static_cast<std::size_t>(n));
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  int saved_;
  std::array<int, 2> ends_{-1, -1};
};

TEST(StandardError, EachMessageIsALineAfterTheProgramsName) {
  CapturedStandardError captured(false);
  sayToStandardError("QZ.SCO: cannot write: No space left on device");
  sayToStandardError("");
  standardError().write("piramelo: warning: as it is\n");
  EXPECT_EQ(captured.taken(),
            "piramelo: QZ.SCO: cannot write: No space left on device\n"
            "piramelo: \n"
            "piramelo: warning: as it is\n");
}

// A failed write is not remembered: the next message, once there is a standard error again,
// goes out.
TEST(StandardError, AClosedStandardErrorDropsThatMessageAlone) {
  {
    CapturedStandardError closed(true);
    sayToStandardError("nobody hears this");
  }
  CapturedStandardError captured(false);
  sayToStandardError("heard");
  EXPECT_EQ(captured.taken(), "piramelo: heard\n");
}

}  // namespace
}  // namespace piramelo::files
