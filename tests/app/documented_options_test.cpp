// SPDX-License-Identifier: MIT
// The options as `--help`, the manual page and the README give them: all three come from, or
// must agree with, the program's one table of options.
#include <gtest/gtest.h>

#include <sstream>

#include "app/options.h"
#include "support/run_piramelo.h"

namespace app = piramelo::app;

namespace {

using piramelo::test_support::readFile;

// Compares three texts with the option table: the output of helpText, the built manual page and
// the README. Each test rebuilds from the table the form an option takes in that text, then looks
// for it there. The manual page is first unwrapped, because its line breaks depend on the width,
// and the README is cut down to its command line section.
std::string headOf(const app::OptionInfo& info) {
  return info.argument != nullptr ? std::string(info.name) + " " + info.argument : info.name;
}

// Escapes hyphens alone, which is enough as long as no option text holds a backslash or begins
// with a dot or quote.
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text)
    out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// The page with the text lines that fit it into 80 columns joined again, as roff joins them.
std::string unwrapped(const std::string& page) {
  std::istringstream lines(page);
  std::string out;
  bool inText = false;
  for (std::string line; std::getline(lines, line);) {
    const bool text = !line.empty() && line[0] != '.';
    if (text && inText) {
      // The previous text line ended with a newline, which becomes the joining space. A leading \&
      // only marks a wrapped piece as text and is dropped: "a b" followed by "\&.c" becomes "a b
      // .c".
      out.back() = ' ';
      out += line.rfind("\\&", 0) == 0 ? line.substr(2) : line;
    } else {
      out += line;
    }
    out += '\n';
    inText = text;
  }
  return out;
}

// The README's section on the command line, up to the next section.
std::string readmeCommandLine() {
  const std::string readme =
      readFile(std::filesystem::path(PIRAMELO_TEST_DATA) / ".." / "README.md");
  const std::size_t start = readme.find("\n## Command line\n");
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
  // and an empty section returned.
  EXPECT_NE(start, std::string::npos);
  if (start == std::string::npos) return {};
  // The search starts one past the section's own heading. If no section follows, end is npos and
  // substr simply runs to the end of the text.
  const std::size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end - start);
}

// Every piece of the text between `open` and `close` that starts with "--".
std::vector<std::string> allBetween(const std::string& text, const std::string& open,
                                    const std::string& close) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    const std::string piece = text.substr(at, end - at);
    // Leaves out other bracketed or quoted pieces, such as link texts, which are not options.
    if (piece.rfind("--", 0) == 0) found.push_back(piece);
  }
  return found;
}

std::vector<std::string> tableHeads() {
  std::vector<std::string> heads;
  for (const app::OptionInfo& info : app::optionTable())
    heads.push_back(headOf(info));
  return heads;
}

TEST(DocumentedOptions, HelpGivesEveryOptionWithItsWords) {
  const std::string help = app::helpText();
  for (const app::OptionInfo& info : app::optionTable()) {
    // The space at the end keeps an option from matching a longer one that begins with the same
    // letters.
    const std::string head = "\n  " + headOf(info) + " ";
    const std::size_t at = help.find(head);
    ASSERT_NE(at, std::string::npos) << info.name;
    const std::size_t words = help.find_first_not_of(' ', at + head.size());
    EXPECT_EQ(help.substr(words, help.find('\n', words) - words), info.help) << info.name;
  }
}

TEST(DocumentedOptions, TheManualPageGivesEveryOptionInOrderWithItsWords) {
  const std::string page = unwrapped(readFile(PIRAMELO_MAN_PAGE));
  std::size_t at = page.find(".SH OPTIONS");
  ASSERT_NE(at, std::string::npos);
  for (const app::OptionInfo& info : app::optionTable()) {
    const std::string tag = info.argument != nullptr
                                ? ".BI \"" + roff(info.name) + " \" " + info.argument
                                : ".B " + roff(info.name);
    const std::string entry = ".TP\n" + tag + "\n" + roff(info.help) + "\n";
    // Searching on from the last match is what enforces the table's order. After a miss the
    // position stays put, so the remaining options are still checked.
    const std::size_t found = page.find(entry, at);
    EXPECT_NE(found, std::string::npos) << info.name;
    if (found != std::string::npos) at = found;
  }
}

TEST(DocumentedOptions, TheReadmeSynopsisAndTableListEveryOptionInOrder) {
  const std::string section = readmeCommandLine();
  const std::vector<std::string> heads = tableHeads();
  // Comparing whole lists catches a missing, an extra and a misplaced option alike.
  EXPECT_EQ(allBetween(section, "[", "]"), heads) << "the synopsis";
  EXPECT_EQ(allBetween(section, "\n| `", "` |"), heads) << "the table";
}

}  // namespace
