// SPDX-License-Identifier: MIT
// Names as the system resolves them, and the temporary files a cut-off run leaves behind.
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/run_piramelo.h"

namespace piramelo::files {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::writeFile;

TEST(WholeFile, ANameInAFolderIsTidiedOnlyWhereTheTextCannotMislead) {
  const struct {
    const char* folder;
    const char* want;
  } cases[] = {
      {"", "QZ.SCO"},
      {".", "QZ.SCO"},
      {"dir", "dir/QZ.SCO"},
      {"/tmp/x/", "/tmp/x/QZ.SCO"},
      {"./a//b", "a/b/QZ.SCO"},
      {"games/..", "games/../QZ.SCO"},  // games may be a link: the system says where .. is
  };
  for (const auto& c : cases)
    EXPECT_EQ(nameIn(c.folder, "QZ.SCO"), std::filesystem::path(c.want)) << c.folder;
}

// Only a regular file of ours with the name pattern and the mark is removed.
TEST(WholeFile, OnlyOurMarkedTemporaryFilesAreRemovedAsStale) {
  TempDir dir;
  const auto marked = [&](const std::string& name) {
    writeFile(dir / name, "x");
    fs::permissions(dir / name, fs::perms::sticky_bit, fs::perm_options::add);
  };
  marked("t.jsonl.tmp-abc123");                // ours, cut off
  writeFile(dir / "t.jsonl.tmp-def456", "x");  // the pattern without the mark
  marked("t.jsonl.tmp-toolong");               // another pattern
  marked("u.jsonl.tmp-abc123");                // another output's
  fs::create_directory(dir / "t.jsonl.tmp-dir123");
  fs::create_symlink("u.jsonl.tmp-abc123", dir / "t.jsonl.tmp-lnk123");
  removeStaleTemporaries(dir / "t.jsonl");
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"t.jsonl.tmp-def456", "t.jsonl.tmp-toolong",
                                         "u.jsonl.tmp-abc123", "t.jsonl.tmp-dir123",
                                         "t.jsonl.tmp-lnk123"}));
}

}  // namespace
}  // namespace piramelo::files
