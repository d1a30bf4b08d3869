/*
 * Checks how HighScoreFile turns a five-entry table into QZ.SCO and back, working in a real
 * directory. A load reads the file or, when it is missing, creates one with empty entries; a save
 * builds QZ.SCO.tmp and then puts it in the file's place, so a failed write leaves the old bytes
 * whole. The fixture's tests arrange the disk, call load or save, and compare the table or error
 * text with the exact bytes and often the names left in the directory, where a forgotten temporary
 * file would show.
 */
#include "game/screens/high_score_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace scoring {
namespace {

namespace fs = std::filesystem;

// Spelled out by hand so that a change in the format fails here: five times an empty name line (2
// bytes) and a zero score line (5 bytes), then the end mark, 36 bytes in all.
const std::string kFreshFile =
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\x1a";
// kNewTable is this table with Zeca's 900 put in at entry 1, which pushes the nameless 1 off the
// end. Keep the two in step: a test below gets from one to the other with insertEntry.
const HighScoreTable kOldTable = {{{"Ana", 500}, {"Rui", 400}, {"Eva", 300}, {"Lia", 2}, {"", 1}}};
const HighScoreTable kNewTable = {
    {{"Zeca", 900}, {"Ana", 500}, {"Rui", 400}, {"Eva", 300}, {"Lia", 2}}};

// A directory of its own for each test, removed afterwards whatever the test did to it.
class ScoreDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // create_directory gives false when the name is taken, so another number is drawn instead of
    // sharing the directory.
    do {
      dir_ = base / ("piramelo-scores-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }

  void TearDown() override {
    std::error_code ignored;
    // Must come before the removal: entries cannot be deleted from a directory that a test has
    // left without write permission.
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path scoreFile() const { return dir_ / kHighScoreFileName; }

  void writeScoreFile(const std::string& bytes) const {
    std::ofstream(scoreFile(), std::ios::binary) << bytes;
  }

  std::string readScoreFile() const {
    std::ifstream in(scoreFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Whether the permission bits stop this process from writing: not so for root.
  bool readOnlyDirectoryStopsWrites() const {
    // The directory stays like this after the call, and the save under test depends on it. Execute
    // permission is kept so that files inside can still be reached.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path probe = dir_ / "probe";
    const bool written = std::ofstream(probe).good();
    fs::remove(probe);
    return !written;
  }

  // When nothing is thrown, the failure is recorded and an empty text returned, so the test still
  // goes on to check the disk.
  std::string messageOf(const std::function<void()>& action) const {
    try {
      action();
    } catch (const HighScoreFileError& error) {
      return error.what();
    }
    ADD_FAILURE() << "no HighScoreFileError";
    return "";
  }

  fs::path dir_;
};

// Paths compare part by part, so "./QZ.SCO" would not equal "QZ.SCO": both "." and "" must give
// the bare name.
TEST(HighScoreFilePath, TheFileSitsInTheGivenDirectory) {
  EXPECT_EQ(HighScoreFile(".").path(), fs::path("QZ.SCO"));
  EXPECT_EQ(HighScoreFile("").path(), fs::path("QZ.SCO"));
  EXPECT_EQ(HighScoreFile("dir").path(), fs::path("dir/QZ.SCO"));
  EXPECT_EQ(HighScoreFile("/tmp/x/").path(), fs::path("/tmp/x/QZ.SCO"));
}

TEST_F(ScoreDirectory, AMissingFileIsCreatedFreshAndLoadsAsFiveEmptyEntries) {
  EXPECT_EQ(HighScoreFile(dir_).load(), HighScoreTable{});
  EXPECT_EQ(readScoreFile(), kFreshFile);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

// LF endings, an eleventh line and scores out of order are accepted; 300 stays ahead of 500.
TEST_F(ScoreDirectory, AnExistingFileLoadsAsItStandsAndIsNotWritten) {
  const std::string bytes = "Eva\n 300\nAna\n 500\n\n0\n\n0\n\n0\n extra line\n";
  writeScoreFile(bytes);
  const HighScoreTable table = HighScoreFile(dir_).load();
  EXPECT_EQ(table[0], (HighScoreEntry{"Eva", 300}));
  EXPECT_EQ(table[1], (HighScoreEntry{"Ana", 500}));
  EXPECT_EQ(readScoreFile(), bytes);
}

TEST_F(ScoreDirectory, ASavedTableIsReadBackWhole) {
  HighScoreTable table = kNewTable;
  // Grows "Zeca" from 4 to 255 characters by going through the printable ones, 0x20 to 0x7e, so
  // that spaces, quotes and commas have to survive the round trip too.
  for (int i = 0; table[0].name.size() < 255; ++i)
    table[0].name += static_cast<char>(0x20 + i % 95);
  HighScoreFile file(dir_);
  file.save(table);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(table));
  EXPECT_EQ(HighScoreFile(dir_).load(), table);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, SavingAfterALongFileLeavesTenLinesAndTheEndMark) {
  writeScoreFile(formatHighScoreFile(kOldTable) + "more\r\n 7 \r\n");
  HighScoreFile file(dir_);
  HighScoreTable table = file.load();
  insertEntry(table, 1, "Zeca", 900);
  file.save(table);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
}

// In the layout of kFreshFile the old table takes 54 bytes, so writing over the 100 left here
// without cutting them off would leave a tail of x's.
TEST_F(ScoreDirectory, ALeftoverTemporaryFileDoesNotStopASave) {
  std::ofstream(dir_ / "QZ.SCO.tmp", std::ios::binary) << std::string(100, 'x');
  HighScoreFile(dir_).save(kOldTable);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kOldTable));
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

struct BadFileCase {
  std::string bytes;
  std::string problem;
};

TEST_F(ScoreDirectory, AFailedLoadNamesTheFileAndLeavesItAsItWas) {
  const std::vector<BadFileCase> cases = {
      {"", "the file ends before its tenth line"},
      {"Ana\r\n 500 \r\nRui\r\n 400 \r\n", "the file ends before its tenth line"},
      {"Ana\r\n 500 \r\nRui\r\nabc\r\n\r\n0\r\n\r\n0\r\n\r\n0\r\n", "line 4: 'abc' is not a score"},
  };
  for (const BadFileCase& c : cases) {
    writeScoreFile(c.bytes);
    EXPECT_EQ(messageOf([&] { HighScoreFile(dir_).load(); }),
              scoreFile().string() + ": " + c.problem);
    EXPECT_EQ(readScoreFile(), c.bytes);
    EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
  }
}

TEST_F(ScoreDirectory, ADirectoryInPlaceOfTheFileStopsLoadAndSaveAndStays) {
  fs::create_directory(scoreFile());
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_).load(); }),
            scoreFile().string() + ": cannot read: Is a directory");
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_).save(kNewTable); }),
            scoreFile().string() + ": cannot write: Is a directory");
  EXPECT_TRUE(fs::is_directory(scoreFile()));
  EXPECT_TRUE(fs::is_empty(scoreFile()));
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, AFileThatCannotBeCreatedStopsTheLoad) {
  HighScoreFile file(dir_);
  // 20 bytes is short of the 36 of a fresh file, so the creation breaks off partway. A piece left
  // behind would make the next load fail for want of ten lines.
  file.failNextWriteAfter(20);
  EXPECT_EQ(messageOf([&] { file.load(); }),
            scoreFile().string() + ": cannot write: No space left on device");
  EXPECT_TRUE(entries().empty());
}

TEST_F(ScoreDirectory, AMissingDirectoryIsAnError) {
  const fs::path missing = dir_ / "missing";
  EXPECT_EQ(messageOf([&] { HighScoreFile(missing).load(); }),
            (missing / "QZ.SCO").string() + ": cannot write: No such file or directory");
  EXPECT_TRUE(entries().empty());
}

TEST_F(ScoreDirectory, AFullDiskLeavesThePreviousFileWhole) {
  const std::string old = formatHighScoreFile(kOldTable);
  const std::size_t newSize = formatHighScoreFile(kNewTable).size();
  // Stops before the first byte, early on, and one byte short of the end. The old file is written
  // again each round because the round before ended with a successful save.
  for (const std::size_t written : {std::size_t{0}, std::size_t{10}, newSize - 1}) {
    writeScoreFile(old);
    HighScoreFile file(dir_);
    file.failNextWriteAfter(written);
    EXPECT_EQ(messageOf([&] { file.save(kNewTable); }),
              scoreFile().string() + ": cannot write: No space left on device")
        << written;
    EXPECT_EQ(readScoreFile(), old) << written;
    EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"}) << written;
    // The failure was for one save only.
    file.save(kNewTable);
    EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable)) << written;
  }
}

TEST_F(ScoreDirectory, ATableThatFitsIsSavedDespiteTheHook) {
  HighScoreFile file(dir_);
  // Room for exactly the table's size is enough; one byte less fails in the test above.
  file.failNextWriteAfter(formatHighScoreFile(kNewTable).size());
  file.save(kNewTable);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
}

// The old file itself stays writable, so a save straight into it would succeed; the denial comes
// from making a new file beside it.
TEST_F(ScoreDirectory, AReadOnlyDirectoryLeavesThePreviousFileWhole) {
  const std::string old = formatHighScoreFile(kOldTable);
  writeScoreFile(old);
  if (!readOnlyDirectoryStopsWrites()) {
    GTEST_SKIP() << "permission bits do not stop this user's writes (root); "
                    "AFullDiskLeavesThePreviousFileWhole covers the failed save";
  }
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_).save(kNewTable); }),
            scoreFile().string() + ": cannot write: Permission denied");
  EXPECT_EQ(readScoreFile(), old);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, AnUnreadableFileIsAnErrorAndStays) {
  const std::string old = formatHighScoreFile(kOldTable);
  writeScoreFile(old);
  fs::permissions(scoreFile(), fs::perms::none);
  if (std::ifstream(scoreFile()).good()) {
    fs::permissions(scoreFile(), fs::perms::owner_read | fs::perms::owner_write);
    GTEST_SKIP() << "permission bits do not stop this user's reads (root)";
  }
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_).load(); }),
            scoreFile().string() + ": cannot open: Permission denied");
  // Given back before the check, as readScoreFile would return an empty text for a file it cannot
  // open.
  fs::permissions(scoreFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readScoreFile(), old);
}

// Whatever stands at the temporary file's name is ours to replace, and no more: a save must
// neither wait on it nor write through it.
TEST_F(ScoreDirectory, AFifoInPlaceOfTheTemporaryFileIsReplacedNotWrittenTo) {
  const fs::path temporary = dir_ / "QZ.SCO.tmp";
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  // With a reader at the other end, a save that opens the FIFO goes on instead of waiting for
  // one for ever, and this test fails rather than hangs.
  const int reader = ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  HighScoreFile(dir_).save(kNewTable);
  char sink[4096];
  // The reader was open throughout the save, so bytes sent into the FIFO would still be waiting
  // here. A count above 0 is a leak; 0 or -1 means there was nothing to read.
  const ssize_t leaked = ::read(reader, sink, sizeof sink);
  ::close(reader);
  EXPECT_LE(leaked, 0) << "the table was written into the FIFO";
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, ALinkInPlaceOfTheTemporaryFileLeavesItsTargetAlone) {
  const fs::path other = dir_ / "other.txt";
  std::ofstream(other, std::ios::binary) << "not a score file";
  fs::create_symlink(other, dir_ / "QZ.SCO.tmp");
  writeScoreFile(formatHighScoreFile(kOldTable));
  HighScoreFile(dir_).save(kNewTable);
  std::ifstream in(other, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a score file");
  // Needs its own check: had the link been renamed into place, readScoreFile would follow it and
  // could still find the right bytes.
  EXPECT_FALSE(fs::is_symlink(scoreFile()));
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_EQ(entries(), (std::set<std::string>{"QZ.SCO", "other.txt"}));
}

TEST_F(ScoreDirectory, ADirectoryInPlaceOfTheTemporaryFileStopsTheSaveAndStays) {
  const std::string old = formatHighScoreFile(kOldTable);
  writeScoreFile(old);
  fs::create_directory(dir_ / "QZ.SCO.tmp");
  const std::string message = messageOf([&] { HighScoreFile(dir_).save(kNewTable); });
  // Checks just the start of the message, since systems differ in the error they give for
  // unlinking a directory.
  EXPECT_EQ(message.rfind(scoreFile().string() + ": cannot write: ", 0), 0u) << message;
  EXPECT_EQ(readScoreFile(), old);
  EXPECT_TRUE(fs::is_directory(dir_ / "QZ.SCO.tmp"));
}

// Creating the missing file uses the same temporary name as a save, so load has to get past the
// FIFO too.
TEST_F(ScoreDirectory, AFifoInPlaceOfAMissingFileDoesNotStopTheStart) {
  const fs::path temporary = dir_ / "QZ.SCO.tmp";
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  const int reader = ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(HighScoreFile(dir_).load(), HighScoreTable{});
  ::close(reader);
  EXPECT_EQ(readScoreFile(), kFreshFile);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

}  // namespace
}  // namespace scoring
