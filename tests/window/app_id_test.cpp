// SPDX-License-Identifier: MIT
// The installed program's window wears the menu entry's id as its class, both parts, so that a
// desktop shows the running game as the application its menu entry started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/install_into.h"
#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;

// The shell's own lookup answers, by its exit status. The name goes into the command unquoted, so
// pass plain tool names only.
bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// std::system returns a wait status, not an exit code, so it is unpacked here. A shell ended by a
// signal gives -1, which no check for 0 accepts.
int exitCodeOf(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The value of KEY= in the desktop entry.
std::string entryValue(const std::string& entry, const std::string& key) {
  // The newline in front ties the key to the start of a line, so "Icon" cannot match the tail of a
  // longer key. A key on the very first line is not found.
  const std::size_t at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  // The 2 counts the newline and the equals sign: for "Icon" the value starts 6 characters after
  // the match.
  const std::size_t from = at + key.size() + 2;
  return entry.substr(from, entry.find('\n', from) - from);
}

TEST(Window, TheInstalledWindowsClassIsTheMenuEntrysId) {
  if (!onPath("xvfb-run") || !onPath("xdotool") || !onPath("xprop")) {
    GTEST_SKIP() << "needs xvfb-run, xdotool and xprop (Debian packages xvfb, xauth, xdotool and "
                    "x11-utils) to open a window and look at it";
  }
  const TempDir prefix;
  const TempDir dir;
  ASSERT_EQ(test_support::installInto(prefix.path(), dir.path()), 0)
      << readFile(dir / "install.txt");

  // The one entry installed, named by the id.
  std::string id;
  // stem() drops only the last extension, so an id with dots in it stays whole: a.b.c.desktop
  // gives a.b.c.
  for (const fs::directory_entry& file : fs::directory_iterator(prefix / "share/applications"))
    id = file.path().stem().string();
  EXPECT_EQ(id, PIRAMELO_APP_ID);
  const std::string entry = readFile(prefix / "share/applications" / (id + ".desktop"));
  EXPECT_EQ(entryValue(entry, "StartupWMClass"), id);
  EXPECT_EQ(entryValue(entry, "Icon"), id);
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/64x64/apps" / (id + ".png")));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (id + ".metainfo.xml")));

  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' sh '") +
                              PIRAMELO_TEST_DATA + "/window/installed_start.sh' '" +
                              (prefix / PIRAMELO_INSTALL_BINDIR / "piramelo").string() + "' '" +
                              dir.path().string() + "' >'" + (dir / "xvfb.txt").string() + "' 2>&1";
  ASSERT_EQ(exitCodeOf(command), 0) << readFile(dir / "xvfb.txt") << readFile(dir / "stderr.txt");
  // xprop prints the instance name first, then the class name.
  EXPECT_EQ(readFile(dir / "wm_class.txt"), "WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\"\n");
}

}  // namespace
