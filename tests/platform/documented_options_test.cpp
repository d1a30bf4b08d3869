// The options as `--help`, the manual page and the README give them: all three come from, or
// must agree with, the program's one table of options.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "../headless/run_piramelo.h"
#include "platform/options.h"

namespace {

using testing_support::readFile;

// Gives the option as a user types it, such as `--dir DIR`. A null argument marks a switch, which
// has a name only.
std::string headOf(const platform::OptionInfo& info) {
  return info.argument != nullptr ? std::string(info.name) + " " + info.argument : info.name;
}

// The manual page writes each hyphen as `\-`, so `--max-ms` must become `\-\-max\-ms` before it
// can be found there.
std::string roff(const std::string& text) {
  return std::regex_replace(text, std::regex("-"), "\\-");
}

// The README's section on the command line, up to the next section.
std::string readmeCommandLine() {
  const std::string readme =
      readFile(std::filesystem::path(PIRAMELO_TEST_DATA) / ".." / "README.md");
  const std::size_t start = readme.find("\n## Command line\n");
  EXPECT_NE(start, std::string::npos);
  // Searching from start + 1 steps past the section's own heading, which would match too. If no
  // section follows, `end` is npos and substr takes the rest of the file.
  const std::size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end - start);
}

// Collects the first capture group of each match, in text order, so the patterns passed in must
// have one.
std::vector<std::string> allMatches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.push_back((*it)[1].str());
  return found;
}

std::vector<std::string> tableHeads() {
  std::vector<std::string> heads;
  for (const platform::OptionInfo& info : platform::optionTable())
    heads.push_back(headOf(info));
  return heads;
}

TEST(DocumentedOptions, HelpGivesEveryOptionWithItsWords) {
  const std::string help = platform::helpText();
  for (const platform::OptionInfo& info : platform::optionTable()) {
    // The table's words are literal text, so their special characters are escaped first. ` +`
    // accepts however many blanks pad the column, and the newlines at both ends make the pattern
    // cover a whole line.
    const std::regex line(
        "\n  " + std::regex_replace(headOf(info), std::regex("[.]"), "\\.") + " +" +
        std::regex_replace(info.help, std::regex("[()+.*?\\[\\]]"), "\\$&") + "\n");
    EXPECT_TRUE(std::regex_search(help, line)) << info.name;
  }
}

TEST(DocumentedOptions, TheManualPageGivesEveryOptionInOrderWithItsWords) {
  const std::string page = readFile(PIRAMELO_MAN_PAGE);
  std::size_t at = page.find(".SH OPTIONS");
  ASSERT_NE(at, std::string::npos);
  for (const platform::OptionInfo& info : platform::optionTable()) {
    std::string entry = ".TP\n.B " + roff(info.name);
    if (info.argument != nullptr) entry += std::string(" \" \"\n.I ") + info.argument;
    entry += "\n" + roff(info.help) + "\n";
    const std::size_t found = page.find(entry, at);
    EXPECT_NE(found, std::string::npos) << info.name;
    // The next search starts from the entry just found, so an entry out of order is not found.
    // After a miss the position stays, and the later options are still checked.
    if (found != std::string::npos) at = found;
  }
}

TEST(DocumentedOptions, TheReadmeSynopsisAndTableListEveryOptionInOrder) {
  const std::string section = readmeCommandLine();
  const std::vector<std::string> heads = tableHeads();
  // Comparing whole lists catches a missing, an extra and a misplaced option alike. The synopsis
  // has the form `[--dir DIR]`, the table a first cell with the same words in backquotes.
  EXPECT_EQ(allMatches(section, std::regex(R"(\[(--[a-z-]+(?: [A-Z]+)?)\])")), heads)
      << "the synopsis";
  EXPECT_EQ(allMatches(section, std::regex(R"(\n\| `(--[a-z-]+(?: [A-Z]+)?)` \|)")), heads)
      << "the table";
}

}  // namespace
