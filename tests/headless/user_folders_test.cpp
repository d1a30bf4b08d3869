// SPDX-License-Identifier: MIT
// Where the program writes, run as the desktop menu starts it and as a terminal starts it, with
// HOME and the XDG variables pointed into a scratch folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// The arguments the desktop entry gives the program.
std::string desktopEntryArguments() {
  const std::string entry = readFile(fs::path(PIRAMELO_TEST_DATA) / ".." / "data" /
                                     "io.github.piramelo.piramelo.desktop.in");
  const std::string exec = "\nExec=@bindir@/piramelo";
  const std::size_t start = entry.find(exec);
  EXPECT_NE(start, std::string::npos);
  if (start == std::string::npos) return {};
  const std::size_t from = start + exec.size();
  return entry.substr(from, entry.find('\n', from) - from);
}

// The text with every ROOT in it replaced by the folder.
std::string withRoot(std::string text, const std::string& root) {
  for (std::size_t at = text.find("ROOT"); at != std::string::npos; at = text.find("ROOT", at)) {
    text.replace(at, 4, root);
    at += root.size();
  }
  return text;
}

// Every file under the folder, by its path relative to it.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

struct FolderCase {
  std::string what;
  std::string environment;  // relative to the scratch folder's root
  std::string arguments;
  std::set<std::string> files;  // everything written, relative to the root
};

TEST(UserFolders, TheDesktopEntryWritesUnderTheXdgFoldersAndATerminalStartHere) {
  const std::string desktop = desktopEntryArguments();
  EXPECT_NE(desktop.find("--xdg"), std::string::npos);
  const std::vector<FolderCase> cases = {
      {"the desktop entry, HOME only",
       "HOME=ROOT/home",
       desktop,
       {"home/.local/share/piramelo/QZ.SCO"}},
      {"the desktop entry, XDG_DATA_HOME set",
       "HOME=ROOT/home XDG_DATA_HOME=ROOT/data XDG_CONFIG_HOME=ROOT/config",
       desktop,
       {"data/piramelo/QZ.SCO"}},
      {"a terminal start", "HOME=ROOT/home XDG_DATA_HOME=ROOT/data", "", {"cwd/QZ.SCO"}},
      {"--dir wins", "HOME=ROOT/home", desktop + " --dir ROOT/mine", {"mine/QZ.SCO"}},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir root;
    fs::create_directories(root / "cwd");
    fs::create_directories(root / "home");
    fs::create_directories(root / "mine");
    const fs::path script = root / "s.script";
    writeFile(script, "on menu quit\n");
    const std::string command =
        withRoot("cd ROOT/cwd && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME " + c.environment + " '" +
                     PIRAMELO_BINARY + "' " + c.arguments + " --headless --script ROOT/s.script",
                 root.path().string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> written = filesUnder(root.path());
    written.erase("s.script");
    EXPECT_EQ(written, c.files);
  }
}

}  // namespace
