// SPDX-License-Identifier: MIT
// A recording names the program that made it; a replay by another version says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "app/options.h"
#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

struct VersionCase {
  std::string what;
  std::string firstLine;
  bool warned;
};

TEST(RecordingVersion, AReplayByAnotherVersionWarnsOnceAndPlaysOn) {
  const std::vector<VersionCase> cases = {
      {"another version", "# Piramelo input recording by piramelo 0.9: play it again", true},
      {"this version",
       "# Piramelo input recording by " + piramelo::app::versionText() + ": play it again", false},
      {"a script of one's own", "# my script", false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    writeFile(dir / "rec.script", c.firstLine + "\nat 100 key space\nat 200 quit\n");
    const auto run = runPiramelo({"--headless", "--script", "rec.script"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    const std::size_t first = run.err.find("warning");
    EXPECT_EQ(first != std::string::npos, c.warned) << run.err;
    if (first != std::string::npos) {
      EXPECT_NE(run.err.find("piramelo 0.9"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("warning", first + 1), std::string::npos) << run.err;
    }
  }
}

// The version is taken from the script as it is read: a script that is a FIFO can be read once
// only, and opening it a second time would wait for ever for another writer.
TEST(RecordingVersion, AScriptFromAFifoIsReadOnce) {
  const TempDir dir;
  const std::string fifo = (dir / "rec.script").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo] {
    const std::string text =
        "# Piramelo input recording by piramelo 0.9: play it again\nat 200 quit\n";
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  });
  const auto run = runPiramelo({"--headless", "--script", "rec.script"}, dir.path());
  writer.join();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("piramelo 0.9"), std::string::npos) << run.err;
}

}  // namespace
