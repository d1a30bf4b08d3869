// SPDX-License-Identifier: MIT
#include "harness/sound_log.h"

#include "files/file_error.h"
#include "files/text_out.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/errors.h"

namespace piramelo::harness {

using machine::Sound;
namespace {

const std::string kHeader = "start_ms,hz,duration_ms\n";

// The text is taken while the log is still open, so header and rows must have reached the
// collector without a call to close.
std::string logged(const std::vector<Sound>& sounds) {
  files::TextCollector out;
  SoundLog log(&out);
  for (const Sound& sound : sounds)
    log.onSounded(sound);
  return out.text();
}

TEST(SoundLog, StartsWithTheHeader) {
  EXPECT_EQ(logged({}), kHeader);
}

TEST(SoundLog, RowsGiveMillisecondsWithoutTrailingZeros) {
  struct Case {
    Sound sound;
    std::string row;
  };
  // Start and duration go in as microseconds: 52500 gives 52.5, 60000 gives 60 with no point, and
  // 1 gives 0.001. The pitch is passed on as it is, 0 and -1 included.
  const std::vector<Case> cases = {
      {{1234500, 622, 52500}, "1234.5,622,52.5\n"},
      {{60000, 0, 60000}, "60,0,60\n"},
      {{0, 80, 54945}, "0,80,54.945\n"},
      {{1, 50, 27473}, "0.001,50,27.473\n"},
      {{120, 90, 1010}, "0.12,90,1.01\n"},
      {{3600000000, 7902, 7500000}, "3600000,7902,7500\n"},
      {{109890, -1, 0}, "109.89,-1,0\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(logged({c.sound}), kHeader + c.row) << c.row;
}

TEST(SoundLog, WritesRowsToAFileInTheOrderHeard) {
  const std::string path = testing::TempDir() + "sound_log_test.csv";
  {
    // The log lives in its own block and is closed inside it, so the file is complete before it is
    // read back.
    SoundLog log(path);
    log.onSounded(Sound{0, 80, 54945});
    log.onSounded(Sound{54945, 90, 54945});
    log.onSounded(Sound{60000, -1, 0});
    log.close();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, kHeader + "0,80,54.945\n54.945,90,54.945\n60,-1,0\n");
  std::remove(path.c_str());
}

TEST(SoundLog, AFileThatCannotBeOpenedIsAFileErrorThatSaysWhy) {
  // The directory in the path does not exist. Opening the log must not create it, and fails in the
  // constructor.
  const std::string path = testing::TempDir() + "no_such_directory/sound.csv";
  try {
    SoundLog log(path);
    FAIL() << "expected a file error";
  } catch (const files::FileError& error) {
    const std::string message = error.what();
    // The whole message is compared, so the reason at its end is the system's own text for a
    // missing path.
    EXPECT_EQ(message, path + ": cannot write: No such file or directory");
  }
}

}  // namespace
}  // namespace piramelo::harness
