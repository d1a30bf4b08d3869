// SPDX-License-Identifier: MIT
#include "game/state/high_scores.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace piramelo::game::state {

// Checks the high score table both as file bytes and as a ranking. Formatting and parsing are
// tested against exact contents and against each other, the whole-table test against partial
// input, and qualifying and inserting against small tables. A file is ten lines, a name and then a
// score for each of five entries, followed by the end mark 0x1a. Entry numbers run from 1 to 5,
// with 0 for a score that does not qualify, while the table itself is indexed from 0. The printer
// stands in the entry's own namespace, where GoogleTest finds it and shows names and scores when a
// comparison fails.
void PrintTo(const HighScoreEntry& entry, std::ostream* os) {
  *os << "{\"" << entry.name << "\", " << entry.score << "}";
}

namespace {

std::string repeated(std::string_view part, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += part;
  return all;
}

// Every printable character, over and over, up to the longest name the line entry takes.
std::string longPrintableName() {
  std::string name;
  // The 95 characters from 0x20 to 0x7e repeat, so 255 of them are two full rounds and 65 more.
  // The name starts with a blank, which must survive reading back.
  for (int i = 0; name.size() < 255; ++i)
    name += static_cast<char>(0x20 + i % 95);
  return name;
}

// Each entry has its own name, so a test can see which entry moved and not only which score.
HighScoreTable tableOfScores(int s1, int s2, int s3, int s4, int s5) {
  return {{{"A", s1}, {"B", s2}, {"C", s3}, {"D", s4}, {"E", s5}}};
}

HighScoreTable unnamedScores(int s1, int s2, int s3, int s4, int s5) {
  return {{{"", s1}, {"", s2}, {"", s3}, {"", s4}, {"", s5}}};
}

// Holds what a careless format could lose: blanks around a name, an empty name, a comma, a
// negative score and a character outside ASCII.
const HighScoreTable kSampleTable = {
    {{"Ana", 500}, {" Rui ", 400}, {"", 300}, {"x,y", -5}, {"Zé", 0}}};
const std::string kSampleFile =
    "Ana\r\n 500 \r\n Rui \r\n 400 \r\n\r\n 300 \r\nx,y\r\n-5 \r\nZé\r\n 0 \r\n\x1a";

TEST(HighScoreFileFormat, TheFreshFileIsFiveEmptyEntriesAndTheEndMark) {
  // An empty name line is 2 bytes and the score line " 0 " with its line end is 5, so the size is
  // 5 * 7 + 1 = 36.
  const std::string expected = repeated("\x0d\x0a\x20\x30\x20\x0d\x0a", 5) + "\x1a";
  ASSERT_EQ(expected.size(), 36u);
  EXPECT_EQ(formatHighScoreFile(HighScoreTable{}), expected);
}

TEST(HighScoreFileFormat, ScoreLinesHaveASignPlaceAndATrailingBlank) {
  const std::vector<std::pair<int, std::string>> cases = {
      {120, " 120 \r\n"}, {-5, "-5 \r\n"},        {0, " 0 \r\n"},
      {7, " 7 \r\n"},     {32767, " 32767 \r\n"}, {-32768, "-32768 \r\n"},
  };
  for (const auto& [score, line] : cases) {
    HighScoreTable table;
    table[0] = {"Ana", score};
    const std::string bytes = formatHighScoreFile(table);
    // The 5 covers "Ana" and its CR LF, so the comparison stops after the first entry's score
    // line.
    EXPECT_EQ(bytes.substr(0, 5 + line.size()), "Ana\r\n" + line) << score;
  }
}

TEST(HighScoreFileFormat, EntriesAreWrittenInOrderFromTheBest) {
  EXPECT_EQ(formatHighScoreFile(kSampleTable), kSampleFile);
}

TEST(HighScoreFileFormat, TablesReadBackAsTheyWereWritten) {
  // Covers both ends of the score range, -32768 and 32767, and names made only of blanks or of
  // bytes above 0x7f, which must come back unchanged.
  const std::vector<HighScoreTable> cases = {
      HighScoreTable{},
      kSampleTable,
      {{{longPrintableName(), 32767}, {"", 1}, {"  ", -32768}, {"\x80\xff", 2}, {"z", 0}}},
      {{{"", 0}, {"", 0}, {"", 0}, {"", 0}, {longPrintableName(), 9}}},
  };
  for (const HighScoreTable& table : cases) {
    EXPECT_EQ(parseHighScoreFile(formatHighScoreFile(table)), table);
  }
}

TEST(HighScoreFileFormat, ALongNameStaysWholeOnOneLine) {
  HighScoreTable table;
  table[0].name = longPrintableName();
  const std::string bytes = formatHighScoreFile(table);
  // 255 characters of name and 2 of line end make 257.
  EXPECT_EQ(bytes.substr(0, 257), longPrintableName() + "\r\n");
  EXPECT_EQ(parseHighScoreFile(bytes)[0].name.size(), 255u);
}

struct ReadCase {
  std::string what;
  std::string bytes;
  HighScoreTable expected;
};

TEST(HighScoreFileReading, FilesTheGameDidNotWriteReadByTheHouseRules) {
  const std::string fresh = formatHighScoreFile(HighScoreTable{});
  // Dropping the last byte removes the end mark and leaves just the ten lines.
  const std::string tenLines = kSampleFile.substr(0, kSampleFile.size() - 1);
  // The text with a zero byte is built with an explicit length, 12 for the bytes and 5 for the
  // name, because it would otherwise stop at that byte.
  const std::vector<ReadCase> cases = {
      {"no end mark", tenLines, kSampleTable},
      {"last score line without a line end", tenLines.substr(0, tenLines.size() - 2), kSampleTable},
      {"lines after the tenth are ignored", tenLines + "Eva\r\n 900 \r\n\x1a", kSampleTable},
      {"the end mark ends the file in mid-line", tenLines + "Eva\x1a\r\n 9x \r\n", kSampleTable},
      {"end mark right after the last digit", "\r\n1\r\n\r\n2\r\n\r\n3\r\n\r\n4\r\n\r\n5\x1a",
       unnamedScores(1, 2, 3, 4, 5)},
      {"LF alone ends a line", "Ana\n 500 \n Rui \n 400 \n\n 300 \nx,y\n-5 \nZé\n 0 \n",
       kSampleTable},
      {"CR alone ends a line", "Ana\r 500 \r Rui \r 400 \r\r 300 \rx,y\r-5 \rZé\r 0 \r",
       kSampleTable},
      {"scores with a plus, leading zeros and many blanks",
       "a\r\n+12\r\nb\r\n   0007   \r\nc\r\n-0\r\nd\r\n-32768\r\ne\r\n32767\r\n",
       {{{"a", 12}, {"b", 7}, {"c", 0}, {"d", -32768}, {"e", 32767}}}},
      {"names keep any byte but the line ends and the end mark",
       std::string("\t\x00\x7f\xff \r\n 1 \r\n", 12) + repeated("\r\n 0 \r\n", 4),
       {{{std::string("\t\x00\x7f\xff ", 5), 1}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}}},
      {"the fresh file", fresh, HighScoreTable{}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseHighScoreFile(c.bytes), c.expected);
  }
}

struct RejectCase {
  std::string bytes;
  std::string message;
};

std::string withScoreOfEntry2(const std::string& line) {
  return "Ana\r\n 500 \r\nRui\r\n" + line + "\r\n" + repeated("\r\n 0 \r\n", 3) + "\x1a";
}

TEST(HighScoreFileReading, BadFilesAreRefusedWithWhatIsWrong) {
  const std::string fresh = formatHighScoreFile(HighScoreTable{});
  const std::string shortOfTen = "the file ends before its tenth line";
  // The fresh file cut at byte 14 has the end mark after two entries of 7 bytes, so only four
  // lines count. In a message the score is quoted without the blanks around it, a tab appears as
  // its hex code, and 30 nines are cut to 20 followed by three dots.
  const std::vector<RejectCase> cases = {
      {"", shortOfTen},
      {"\x1a", shortOfTen},
      {repeated("\r\n 0 \r\n", 4) + "\r\n", shortOfTen},
      {repeated("\r\n 0 \r\n", 4) + "\r\n\x1a 0 \r\n", shortOfTen},
      {fresh.substr(0, 14) + "\x1a" + fresh.substr(14), shortOfTen},
      {withScoreOfEntry2("abc"), "line 4: 'abc' is not a score"},
      {withScoreOfEntry2("  abc  "), "line 4: 'abc' is not a score"},
      {withScoreOfEntry2(""), "line 4: '' is not a score"},
      {withScoreOfEntry2("   "), "line 4: '' is not a score"},
      {withScoreOfEntry2("-"), "line 4: '-' is not a score"},
      {withScoreOfEntry2("--5"), "line 4: '--5' is not a score"},
      {withScoreOfEntry2("1 2"), "line 4: '1 2' is not a score"},
      {withScoreOfEntry2("12,5"), "line 4: '12,5' is not a score"},
      {withScoreOfEntry2("3.5"), "line 4: '3.5' is not a score"},
      {withScoreOfEntry2("32768"), "line 4: '32768' is not a score"},
      {withScoreOfEntry2("-32769"), "line 4: '-32769' is not a score"},
      {withScoreOfEntry2("99999999999999999999"), "line 4: '99999999999999999999' is not a score"},
      {withScoreOfEntry2("\t7"), "line 4: '\\x097' is not a score"},
      {withScoreOfEntry2(repeated("9", 30)),
       "line 4: '" + repeated("9", 20) + "...' is not a score"},
      {"Ana\r\nx\r\n" + repeated("\r\n 0 \r\n", 4), "line 2: 'x' is not a score"},
      {repeated("\r\n 0 \r\n", 4) + "\r\n 0x", "line 10: '0x' is not a score"},
      {repeated("x", 4097) + fresh, "line 1 is longer than 4096 characters"},
      {repeated("\r\n 0 \r\n", 4) + "\r\n" + repeated(" ", 4097),
       "line 10 is longer than 4096 characters"},
  };
  for (const RejectCase& c : cases) {
    try {
      parseHighScoreFile(c.bytes);
      // Without this line a bad file that parsed would pass unnoticed, since the message is
      // compared only in the handler.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const HighScoreFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

struct WholeTableCase {
  std::string what;
  std::string bytes;
  bool whole;
};

// A reader takes a file only as far as this says, so a file of any size costs a table's bytes.
TEST(HighScoreFileReading, TheTableEndsAtTheTenthLineOrTheEndMark) {
  const std::string fresh = formatHighScoreFile(HighScoreTable{});
  // Nine CR LF pairs must count as nine lines; taken as two line ends each, they would reach the
  // tenth line too early. The end mark settles the matter even after a single name, although such
  // a file is too short to parse.
  const std::vector<WholeTableCase> cases = {
      {"nothing yet", "", false},
      {"nine lines", repeated("\r\n 0 \r\n", 4) + "\r\n", false},
      {"the tenth line end", repeated("\r\n 0 \r\n", 5), true},
      {"ten lone line ends", repeated("\n", 10), true},
      {"CR LF counts once", repeated("\r\n", 9), false},
      {"the end mark", "Ana\x1a", true},
      {"a whole file", fresh, true},
      {"a long line still within bounds", repeated("x", 4096), false},
  };
  for (const WholeTableCase& c : cases)
    EXPECT_EQ(holdsWholeTable(c.bytes), c.whole) << c.what;
  // The limit is for one line and applies before its end has come: 4096 characters are still
  // accepted and 4097 throw, on the first line or a later one.
  EXPECT_THROW(holdsWholeTable(std::string(4097, '\0')), HighScoreFormatError);
  EXPECT_THROW(holdsWholeTable("\r\n" + repeated("x", 4097)), HighScoreFormatError);
}

struct QualifyCase {
  HighScoreTable table;
  int score;
  int entry;
};

TEST(HighScoreInsertion, AScoreTakesTheFirstEntryThatItBeats) {
  // A tie does not beat an entry: against 500, 400, 300, 300, 100 a score of 300 passes both equal
  // ones and takes entry 5, while 301 takes entry 3. A fresh table holds zeros, so 0 does not
  // enter it, and a negative score can still beat a lower one, as -4 does -5.
  const std::vector<QualifyCase> cases = {
      {tableOfScores(500, 400, 300, 300, 100), 300, 5},
      {tableOfScores(500, 400, 300, 300, 100), 301, 3},
      {tableOfScores(500, 400, 300, 300, 100), 100, 0},
      {tableOfScores(500, 400, 300, 300, 100), 501, 1},
      {tableOfScores(500, 400, 300, 300, 100), 99, 0},
      {tableOfScores(500, 500, 500, 500, 500), 500, 0},
      {HighScoreTable{}, 1, 1},
      {HighScoreTable{}, 32767, 1},
      {HighScoreTable{}, 0, 0},
      {HighScoreTable{}, -10, 0},
      {tableOfScores(0, -5, -5, -5, -5), -4, 2},
  };
  for (const QualifyCase& c : cases) {
    EXPECT_EQ(qualifyingEntry(c.table, c.score), c.entry) << c.score;
  }
}

TEST(HighScoreInsertion, EnteringMovesTheLowerEntriesDownAndDropsTheLast) {
  struct Case {
    int entry;
    HighScoreTable expected;
  };
  const std::vector<Case> cases = {
      {1, {{{"N", 9}, {"A", 500}, {"B", 400}, {"C", 300}, {"D", 200}}}},
      {2, {{{"A", 500}, {"N", 9}, {"B", 400}, {"C", 300}, {"D", 200}}}},
      {5, {{{"A", 500}, {"B", 400}, {"C", 300}, {"D", 200}, {"N", 9}}}},
  };
  for (const Case& c : cases) {
    HighScoreTable table = tableOfScores(500, 400, 300, 200, 100);
    // The new score 9 is below all the others and still goes where it is told: insertEntry does
    // not compare scores, so the caller must pick the entry, as qualifyingEntry does.
    insertEntry(table, c.entry, "N", 9);
    EXPECT_EQ(table, c.expected) << c.entry;
  }
}

TEST(HighScoreInsertion, ThereAreOnlyEntriesOneToFive) {
  HighScoreTable table = tableOfScores(5, 4, 3, 2, 1);
  // 0 is also what qualifyingEntry returns for a score that does not qualify, so a caller must
  // check for it before inserting.
  EXPECT_THROW(insertEntry(table, 0, "N", 9), std::out_of_range);
  EXPECT_THROW(insertEntry(table, 6, "N", 9), std::out_of_range);
  // The refused calls must not have shifted any entry.
  EXPECT_EQ(table, tableOfScores(5, 4, 3, 2, 1));
}

}  // namespace
}  // namespace piramelo::game::state
