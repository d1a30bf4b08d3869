// SPDX-License-Identifier: MIT
// The score store as the game uses it, through QZ.SCO: the table on disk, read as far as it
// needs, written whole or not at all, whatever stands at its name or beside it.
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

#include "support/failing_file_calls.h"

namespace piramelo::files {

using game::screens::HighScoreFile;
using game::screens::SavedEntry;
using game::state::formatHighScoreFile;
using game::state::HighScoreTable;
namespace {

namespace fs = std::filesystem;
using files::FileCall;
using test_support::FailingFileCalls;

// Runs HighScoreFile on real files, in a new directory for each fixture test, and then compares
// the exact bytes, the error text and the names left in that directory. Where a disk error is
// needed, a FailingFileCalls object given to the constructor makes the chosen call fail. load()
// creates a missing file, save() replaces the whole table, and saveEntry() enters one score into
// the table that is on disk at that moment. The constant here is a new file's content: five blank
// names with score 0, seven bytes a pair, and the end mark, 36 bytes in all.
const std::string kFreshFile =
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\r\n 0 \r\n"
    "\x1a";
// The last entry has no name and the lowest score, so it is the one that drops out when a better
// score comes in.
const HighScoreTable kOldTable = {{{"Ana", 500}, {"Rui", 400}, {"Eva", 300}, {"Lia", 2}, {"", 1}}};
// kOldTable after Zeca's 900 is entered at the top: the others move down one place and the
// nameless 1 falls off. Tests that save an entry into kOldTable expect exactly this.
const HighScoreTable kNewTable = {
    {{"Zeca", 900}, {"Ana", 500}, {"Rui", 400}, {"Eva", 300}, {"Lia", 2}}};

// A directory of its own for each test, removed afterwards whatever the test did to it.
class ScoreDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name is already taken, so the loop tries another
    // number and the test never works in a directory that was there before it.
    do {
      dir_ = base / ("piramelo-scores-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }

  void TearDown() override {
    std::error_code ignored;
    // The owner's rights come back first, because a directory without them could not be emptied.
    // Errors go into a code that nobody reads, so cleaning up cannot throw.
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path scoreFile() const { return dir_ / game::state::kHighScoreFileName; }

  void writeScoreFile(const std::string& bytes) const {
    // Binary mode keeps every CR and LF as given. The stream is a temporary that closes at the end
    // of the statement, so the bytes are in the file before the next call looks at it.
    std::ofstream(scoreFile(), std::ios::binary) << bytes;
  }

  // Follows a link to its target, and gives an empty string when the file cannot be opened.
  std::string readScoreFile() const {
    std::ifstream in(scoreFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Names of everything directly in the directory, subdirectories and links included but not what
  // is inside them. Comparing the whole set is how the tests notice a temporary file left behind.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  mode_t modeOf(const fs::path& file) const {
    struct stat info {};
    ::stat(file.c_str(), &info);
    // Drops the file type and keeps the permission bits with the set-id and sticky bits. stat
    // follows links, so a link gives its target's mode.
    return info.st_mode & 07777;
  }

  // Runs the action and returns the text of the HighScoreFileError it must throw. If nothing is
  // thrown, the test is marked as failed but goes on with an empty text; an exception of another
  // type passes through.
  std::string messageOf(const std::function<void()>& action) const {
    try {
      action();
    } catch (const game::screens::HighScoreFileError& error) {
      return error.what();
    }
    ADD_FAILURE() << "no HighScoreFileError";
    return "";
  }

  fs::path dir_;
};

TEST(HighScoreFilePath, TheFileSitsInTheGivenDirectory) {
  // An empty directory and "." both give the bare name, which keeps "./" out of the error messages
  // that begin with this path.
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

TEST_F(ScoreDirectory, AnExistingFileLoadsAsItStandsAndIsNotWritten) {
  // Bare LF endings, no end mark and an eleventh line are all accepted. Eva's 300 stands before
  // Ana's 500 and must stay there: loading does not sort.
  const std::string bytes = "Eva\n 300\nAna\n 500\n\n0\n\n0\n\n0\n extra line\n";
  writeScoreFile(bytes);
  const HighScoreTable table = HighScoreFile(dir_).load();
  EXPECT_EQ(table[0], (game::state::HighScoreEntry{"Eva", 300}));
  EXPECT_EQ(table[1], (game::state::HighScoreEntry{"Ana", 500}));
  EXPECT_EQ(readScoreFile(), bytes);
}

TEST_F(ScoreDirectory, ASavedTableIsReadBackWhole) {
  HighScoreTable table = kNewTable;
  // Fills the name up to 255 characters, running through the printable ASCII characters from space
  // to '~' and starting again after 95 of them. The 251 added characters cover each one at least
  // twice, so none may be changed on the way to disk and back.
  for (int i = 0; table[0].name.size() < 255; ++i)
    table[0].name += static_cast<char>(0x20 + i % 95);
  HighScoreFile file(dir_);
  file.save(table);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(table));
  EXPECT_EQ(HighScoreFile(dir_).load(), table);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, SavingAfterALongFileLeavesTenLinesAndTheEndMark) {
  // The old file goes on after its end mark. Writing the new table over the start of it would
  // leave that tail behind, so the comparison of the whole content shows that the file was
  // replaced.
  writeScoreFile(formatHighScoreFile(kOldTable) + "more\r\n 7 \r\n");
  HighScoreFile file(dir_);
  HighScoreTable table = file.load();
  game::state::insertEntry(table, 1, "Zeca", 900);
  file.save(table);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
}

// A save that was cut off (the program killed) leaves its temporary file; the next start
// removes it, and only what has the shape of one of ours.
TEST_F(ScoreDirectory, TemporaryFilesLeftByACutOffSaveAreRemovedAtTheStart) {
  writeScoreFile(formatHighScoreFile(kOldTable));
  for (const char* name : {"QZ.SCO.tmp-Ab12Cd", "QZ.SCO.tmp-zzzzzz"})
    std::ofstream(dir_ / name, std::ios::binary) << std::string(100, 'x');
  // Each name misses the shape in one way: no suffix, three characters, seven characters, a dot
  // among the six, or another file's name in front.
  const std::set<std::string> notOurs = {"QZ.SCO.tmp", "QZ.SCO.tmp-abc", "QZ.SCO.tmp-abcdefg",
                                         "QZ.SCO.tmp-ab.def", "OTHER.tmp-Ab12Cd"};
  for (const std::string& name : notOurs)
    std::ofstream(dir_ / name, std::ios::binary) << "keep";
  // The name has the right shape, but it belongs to a directory, which must stay.
  fs::create_directory(dir_ / "QZ.SCO.tmp-dir123");
  EXPECT_EQ(HighScoreFile(dir_).load(), kOldTable);
  std::set<std::string> expected = notOurs;
  expected.insert({"QZ.SCO", "QZ.SCO.tmp-dir123"});
  EXPECT_EQ(entries(), expected);
}

// A file that cannot be loaded, and the text expected after its path and ": ".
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
  // Still empty, so the save did not put its temporary file inside the directory either.
  EXPECT_TRUE(fs::is_empty(scoreFile()));
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, AFileThatCannotBeCreatedStopsTheLoad) {
  FailingFileCalls calls;
  // A fresh table takes 36 bytes, so space runs out in the middle of it. No half-written file may
  // remain, or the next start would find a broken table instead of none.
  calls.fillAfter(20);
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_, calls).load(); }),
            scoreFile().string() + ": cannot write: No space left on device");
  EXPECT_TRUE(entries().empty());
}

TEST_F(ScoreDirectory, AMissingDirectoryIsNamedItself) {
  // The message names the directory itself, not QZ.SCO inside it. The second half passes a regular
  // file as the directory and gets the same kind of message with another reason.
  const fs::path missing = dir_ / "missing";
  EXPECT_EQ(messageOf([&] { HighScoreFile(missing).load(); }),
            missing.string() + ": cannot open the directory: No such file or directory");
  writeScoreFile("not a directory");
  EXPECT_EQ(messageOf([&] { HighScoreFile(scoreFile()).load(); }),
            scoreFile().string() + ": cannot open the directory: Not a directory");
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, AFullDiskLeavesThePreviousFileWhole) {
  const std::string old = formatHighScoreFile(kOldTable);
  const std::size_t newSize = formatHighScoreFile(kNewTable).size();
  // Space ends before the first byte, early in the table, and one byte short of the whole.
  for (const std::size_t written : {std::size_t{0}, std::size_t{10}, newSize - 1}) {
    writeScoreFile(old);
    FailingFileCalls calls;
    calls.fillAfter(written);
    EXPECT_EQ(messageOf([&] { HighScoreFile(dir_, calls).save(kNewTable); }),
              scoreFile().string() + ": cannot write: No space left on device")
        << written;
    EXPECT_EQ(readScoreFile(), old) << written;
    EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"}) << written;
  }
}

TEST_F(ScoreDirectory, ATableThatJustFitsIsSaved) {
  FailingFileCalls calls;
  // The other side of the limit tested above: a disk with room for exactly the table's size must
  // not be reported as full.
  calls.fillAfter(formatHighScoreFile(kNewTable).size());
  HighScoreFile(dir_, calls).save(kNewTable);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
}

// One failing call during a save: error is the errno value it reports, and the other fields say
// where it happens and what the player is told.
struct CallFault {
  FileCall call;
  int error;
  std::string pathPart;  // which file's call fails; "" for the first of its kind
  std::string message;   // after the directory's name and '/'
};

// Each step of a save failing in turn, as the system would make it fail: the previous table
// stays whole and nothing is left beside it.
TEST_F(ScoreDirectory, EveryStepOfASaveThatFailsLeavesThePreviousFileWhole) {
  // The Open row needs ".tmp-" to pick the temporary file, since a failed open of the score file
  // itself gives "cannot open" instead. The Lock row gives no file name, because the check below
  // only looks for this text somewhere in the message.
  const std::vector<CallFault> faults = {
      {FileCall::Lock, ENOLCK, "", ": cannot lock: No locks available"},
      {FileCall::MayWrite, EACCES, "", "QZ.SCO: cannot write: Permission denied"},
      {FileCall::Read, EIO, "", "QZ.SCO: cannot read: Input/output error"},
      {FileCall::Open, EACCES, ".tmp-", "QZ.SCO: cannot write: Permission denied"},
      {FileCall::ChangeMode, EPERM, "", "QZ.SCO: cannot write: Operation not permitted"},
      {FileCall::Write, EDQUOT, "", "QZ.SCO: cannot write: Disk quota exceeded"},
      {FileCall::Sync, EIO, "", "QZ.SCO: cannot write: Input/output error"},
      {FileCall::Close, EIO, "", "QZ.SCO: cannot write: Input/output error"},
      {FileCall::Rename, EXDEV, "", "QZ.SCO: cannot write: Invalid cross-device link"},
  };
  const std::string old = formatHighScoreFile(kOldTable);
  for (const CallFault& fault : faults) {
    SCOPED_TRACE(fault.message);
    writeScoreFile(old);
    FailingFileCalls calls;
    calls.failOn(fault.call, fault.error, 1, fault.pathPart);
    const std::string message = messageOf([&] {
      // saveEntry reads the table on disk before it writes, so the Read row has a call to fail on.
      HighScoreFile(dir_, calls).saveEntry(kOldTable, {"Zeca", 900});
    });
    EXPECT_NE(message.find(fault.message), std::string::npos) << message;
    EXPECT_EQ(readScoreFile(), old);
    EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
  }
}

TEST_F(ScoreDirectory, AnUnreadableFileIsAnErrorAndStays) {
  const std::string old = formatHighScoreFile(kOldTable);
  writeScoreFile(old);
  FailingFileCalls calls;
  // The refusal is injected because root can open a file whatever its mode. Only a file that is
  // absent may be replaced by a fresh one; one that cannot be opened must be reported and left
  // alone.
  calls.failOn(FileCall::Open, EACCES, 1, "QZ.SCO");
  EXPECT_EQ(messageOf([&] { HighScoreFile(dir_, calls).load(); }),
            scoreFile().string() + ": cannot open: Permission denied");
  EXPECT_EQ(readScoreFile(), old);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

// The old system's read-only attribute: no write bit for the owner stops the save whoever runs
// the game, root too, and the file stays as it was.
TEST_F(ScoreDirectory, AFileMarkedReadOnlyIsNotReplaced) {
  const std::string old = formatHighScoreFile(kOldTable);
  writeScoreFile(old);
  ::chmod(scoreFile().c_str(), 0444);
  EXPECT_EQ(messageOf([&] {
              HighScoreFile(dir_).saveEntry(kOldTable, {"Zeca", 900});
            }),
            scoreFile().string() + ": cannot write: the file is read-only");
  EXPECT_EQ(readScoreFile(), old);
  EXPECT_EQ(modeOf(scoreFile()), 0444u);
  EXPECT_EQ(entries(), std::set<std::string>{"QZ.SCO"});
}

TEST_F(ScoreDirectory, TheNewFileKeepsTheOldOnesMode) {
  // 0666 is the telling case: under a usual umask of 022 a newly created file would get 0644, so
  // the mode has to be set on the new file explicitly.
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0666}}) {
    writeScoreFile(formatHighScoreFile(kOldTable));
    ::chmod(scoreFile().c_str(), mode);
    HighScoreFile(dir_).save(kNewTable);
    EXPECT_EQ(modeOf(scoreFile()), mode);
  }
  fs::remove(scoreFile());
  HighScoreFile(dir_).load();
  // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the fresh file is expected to have mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(scoreFile()), 0666u & ~mask);
}

// A link stays a link: its target takes the new table, written beside the target.
TEST_F(ScoreDirectory, ALinkedFileHasItsTargetReplaced) {
  fs::create_directory(dir_ / "kept");
  const fs::path target = dir_ / "kept" / "scores.txt";
  std::ofstream(target, std::ios::binary) << formatHighScoreFile(kOldTable);
  // The link's text is relative, so it must be resolved from the directory that holds the link,
  // not from the one the tests run in.
  fs::create_symlink(fs::path("kept") / "scores.txt", scoreFile());
  HighScoreFile file(dir_);
  EXPECT_EQ(file.load(), kOldTable);
  const SavedEntry saved = file.saveEntry(kOldTable, {"Zeca", 900});
  EXPECT_EQ(saved.entry, 1);
  EXPECT_TRUE(fs::is_symlink(scoreFile()));
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_EQ(entries(), (std::set<std::string>{"QZ.SCO", "kept"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "kept")->path(), target);
}

TEST_F(ScoreDirectory, ALinkToAMissingFileCreatesItsTarget) {
  // A link that leads nowhere counts as a missing file. The fresh table goes to the name it points
  // at, and the link is not replaced.
  fs::create_symlink("fresh.sco", scoreFile());
  EXPECT_EQ(HighScoreFile(dir_).load(), HighScoreTable{});
  EXPECT_TRUE(fs::is_symlink(scoreFile()));
  EXPECT_EQ(readScoreFile(), kFreshFile);
}

// Another game saved into the same directory after this one loaded the table: both entries
// are kept, each where its score puts it.
TEST_F(ScoreDirectory, ASaveEntersItsNameIntoTheTableOnDiskNow) {
  writeScoreFile(formatHighScoreFile(kOldTable));
  const HighScoreTable known = HighScoreFile(dir_).load();
  const SavedEntry other = HighScoreFile(dir_).saveEntry(known, {"Bia", 450});
  EXPECT_EQ(other.entry, 2);
  // Bia's 450 is on disk by now but not in known. Between 450 and 400, Zeca's 420 takes place 3
  // and Lia's 2 drops out; working from known alone would have given place 2 and lost Bia.
  const SavedEntry mine = HighScoreFile(dir_).saveEntry(known, {"Zeca", 420});
  EXPECT_EQ(mine.entry, 3);
  const HighScoreTable expected = {
      {{"Ana", 500}, {"Bia", 450}, {"Zeca", 420}, {"Rui", 400}, {"Eva", 300}}};
  EXPECT_EQ(mine.table, expected);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(expected));
  // A score that the others have since pushed out of the table is not written.
  const SavedEntry late = HighScoreFile(dir_).saveEntry(known, {"Lia", 3});
  // In known, a 3 would still take place 4, above Lia's 2. On disk the lowest score is now 300, so
  // the entry is 0, meaning no place, and the file keeps its bytes.
  EXPECT_EQ(late.entry, 0);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(expected));
}

struct LongFileCase {
  std::string what;
  std::string bytes;
  std::string problem;  // "" when the table loads
};

// Only what a table needs is read: a huge file costs no more than its first ten lines, and a
// line past the longest allowed is an error that names it.
TEST_F(ScoreDirectory, AFileIsReadOnlyAsFarAsTheTableNeeds) {
  const std::string table = formatHighScoreFile(kOldTable);
  // The long files have 8 MiB of filler. The second one loses its end mark, so the reader has to
  // stop by counting ten lines; the third has no line end at all, so only the length limit can
  // stop it.
  const std::vector<LongFileCase> cases = {
      {"megabytes after the end mark", table + std::string(8 << 20, 'x'), ""},
      {"megabytes after the tenth line",
       table.substr(0, table.size() - 1) + std::string(8 << 20, '\n'), ""},
      {"megabytes of nothing", std::string(8 << 20, '\0'), "line 1 is longer than 4096 characters"},
      {"a name line too long", "Ana\r\n 5 \r\n" + std::string(5000, 'n') + table,
       "line 3 is longer than 4096 characters"},
  };
  for (const LongFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeScoreFile(c.bytes);
    FailingFileCalls calls;
    if (c.problem.empty()) {
      EXPECT_EQ(HighScoreFile(dir_, calls).load(), kOldTable);
    } else {
      EXPECT_EQ(messageOf([&] { HighScoreFile(dir_, calls).load(); }),
                scoreFile().string() + ": " + c.problem);
    }
    // No fault is set, so the object only counts. Going through 8 MiB in small pieces would take
    // far more than three reads.
    EXPECT_LE(calls.calls(FileCall::Read), 3);
  }
}

// Nothing that stands at the old fixed temporary name is touched: the temporary file has a
// name of its own each time.
TEST_F(ScoreDirectory, AFifoAtTheOldTemporaryNameIsLeftAlone) {
  const fs::path temporary = dir_ / "QZ.SCO.tmp";
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  // With a reader at the other end, a save that opens the FIFO goes on instead of waiting for
  // one for ever, and this test fails rather than hangs.
  const int reader = ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  HighScoreFile(dir_).save(kNewTable);
  char sink[4096];
  // The reader stayed open during the save, so bytes written into the FIFO would still be waiting
  // here. Both 0, for no writer, and -1, for nothing to read, mean that none came.
  const ssize_t leaked = ::read(reader, sink, sizeof sink);
  ::close(reader);
  EXPECT_LE(leaked, 0) << "the table was written into the FIFO";
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_EQ(entries(), (std::set<std::string>{"QZ.SCO", "QZ.SCO.tmp"}));
}

TEST_F(ScoreDirectory, ALinkAtTheOldTemporaryNameLeavesItsTargetAlone) {
  const fs::path other = dir_ / "other.txt";
  std::ofstream(other, std::ios::binary) << "not a score file";
  // Opening this name for writing would follow the link and overwrite other.txt, and renaming it
  // into place would turn QZ.SCO into a link. The checks below cover both.
  fs::create_symlink(other, dir_ / "QZ.SCO.tmp");
  writeScoreFile(formatHighScoreFile(kOldTable));
  HighScoreFile(dir_).save(kNewTable);
  std::ifstream in(other, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a score file");
  EXPECT_FALSE(fs::is_symlink(scoreFile()));
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_EQ(entries(), (std::set<std::string>{"QZ.SCO", "QZ.SCO.tmp", "other.txt"}));
}

TEST_F(ScoreDirectory, ADirectoryAtTheOldTemporaryNameDoesNotStopTheSave) {
  writeScoreFile(formatHighScoreFile(kOldTable));
  // A directory here would make any attempt to write a file of this name fail.
  fs::create_directory(dir_ / "QZ.SCO.tmp");
  HighScoreFile(dir_).save(kNewTable);
  EXPECT_EQ(readScoreFile(), formatHighScoreFile(kNewTable));
  EXPECT_TRUE(fs::is_empty(dir_ / "QZ.SCO.tmp"));
}

TEST_F(ScoreDirectory, AFifoAtTheOldTemporaryNameDoesNotStopTheStart) {
  const fs::path temporary = dir_ / "QZ.SCO.tmp";
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  const int reader = ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // There is no score file yet, so this load also writes one, and it must not do so through the
  // FIFO. The clearing of old temporary files leaves the FIFO too, as its name lacks the
  // six-character suffix.
  EXPECT_EQ(HighScoreFile(dir_).load(), HighScoreTable{});
  ::close(reader);
  EXPECT_EQ(readScoreFile(), kFreshFile);
  EXPECT_EQ(entries(), (std::set<std::string>{"QZ.SCO", "QZ.SCO.tmp"}));
}

}  // namespace
}  // namespace piramelo::files
