// A recording names the program that made it; a replay by another version says so once.
#include <gtest/gtest.h>

#include "platform/options.h"
#include "run_piramelo.h"

namespace {

using testing_support::runPiramelo;
using testing_support::TempDir;
using testing_support::writeFile;

struct VersionCase {
  std::string what;
  std::string firstLine;
  bool warned;
};

TEST(RecordingVersion, AReplayByAnotherVersionWarnsOnceAndPlaysOn) {
  const std::vector<VersionCase> cases = {
      {"another version", "# Piramelo input recording by piramelo 0.9: play it again", true},
      {"this version",
       "# Piramelo input recording by " + platform::versionText() + ": play it again", false},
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

}  // namespace
