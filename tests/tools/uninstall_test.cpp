// SPDX-License-Identifier: MIT
// `make uninstall` takes away what `make install` put in place, the folders it made among it,
// and nothing else: not a folder that was there before, nor a file of the user's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/install_into.h"
#include "support/run_piramelo.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;

std::set<std::string> everythingUnder(const fs::path& root) {
  std::set<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    found.insert(fs::relative(entry.path(), root).string());
  return found;
}

TEST(Uninstall, RemovesTheFilesAndTheFoldersTheInstallMadeAndNothingElse) {
  const TempDir prefix;
  const TempDir records;
  // Folders the user had: one with a file of theirs in it, one empty that the install fills.
  fs::create_directories(prefix / "share/man");
  test_support::writeFile(prefix / "share/man/notes.txt", "mine\n");
  fs::create_directories(prefix / "share/applications");
  const std::set<std::string> before = everythingUnder(prefix.path());

  ASSERT_EQ(test_support::installInto(prefix.path(), records.path()), 0)
      << readFile(records / "install.txt");
  // Installing twice forgets none of the folders the first install made.
  ASSERT_EQ(test_support::installInto(prefix.path(), records.path()), 0)
      << readFile(records / "install.txt");
  EXPECT_TRUE(fs::is_directory(prefix / "share/icons/hicolor/16x16/apps"));

  const std::string uninstall = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C '" +
                                std::string(PIRAMELO_TEST_DATA) + "/..' uninstall BUILD='" +
                                records.path().string() + "' >'" +
                                (records / "uninstall.txt").string() + "' 2>&1";
  const int status = std::system(uninstall.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(records / "uninstall.txt");
  EXPECT_EQ(everythingUnder(prefix.path()), before);
}

}  // namespace
