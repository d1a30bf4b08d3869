// SPDX-License-Identifier: MIT
#include "app/desktop/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <cerrno>

#include "app/desktop/desktop_files.h"
#include "files/file_error.h"
#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"

namespace piramelo::app::desktop {

using files::FileCall;
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Follows the window's settings from text to WindowPrefs and back to disk. The early tests work on
// text and values alone: parsing, formatting, merging with the command line and with the changes
// of a run. The later ones use a scratch folder to check that a write replaces the file whole or
// not at all, that unsuitable files are refused before parsing, and that settleFiles followed by
// keepWindowChanges rewrites the file only when the window's state has changed and the file had no
// fault.
struct ReadCase {
  std::string what;
  std::string text;
  WindowPrefs prefs;
  std::vector<std::string> warnings;
};

// A fault in one value costs only that key, so volume = 70 survives beside a bad scale. Broken
// syntax costs everything, even the valid volume on the line before it.
TEST(SettingsFile, ReadsEveryKeyAndNamesTheLineOfEachFault) {
  WindowPrefs all;
  all.fullscreen = true;
  all.scale = 3;
  all.integerScale = false;
  all.squarePixels = true;
  all.volume = 40;
  all.mute = false;
  all.muteUnfocused = true;
  WindowPrefs volumeOnly;
  volumeOnly.volume = 70;
  const std::vector<ReadCase> cases = {
      {"empty", "", {}, {}},
      {"every key",
       "fullscreen = true\nscale = 3\ninteger_scale = false\nsquare_pixels = true\n"
       "volume = 40\nmute = false\nmute_unfocused = true\n",
       all,
       {}},
      {"a wrong type keeps that key's default",
       "fullscreen = \"yes\"\nvolume = 70\n",
       volumeOnly,
       {"p.toml:1: fullscreen must be true or false; the default is used"}},
      {"out of range",
       "volume = 70\nscale = 11\n",
       volumeOnly,
       {"p.toml:2: scale must be a whole number from 1 to 10; the default is used"}},
      {"a fraction is no whole number",
       "volume = 70\nscale = 2.5\n",
       volumeOnly,
       {"p.toml:2: scale must be a whole number from 1 to 10; the default is used"}},
      {"an unknown key",
       "volume = 70\n\nfulscreen = true\n",
       volumeOnly,
       {"p.toml:3: unknown key fulscreen"}},
      {"broken syntax: every default", "volume = 70\nmute = \n", {}, {"p.toml:2: "}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsRead read = parseSettings(c.text, "p.toml");
    EXPECT_EQ(read.prefs, c.prefs);
    // This must stop the test on a mismatch, since the loop below indexes both lists by the
    // expected count.
    ASSERT_EQ(read.warnings.size(), c.warnings.size());
    // Only the start of each warning is compared. The broken syntax case therefore fixes the file
    // name and line, "p.toml:2: ", and leaves the wording after it open.
    for (std::size_t i = 0; i < c.warnings.size(); ++i)
      EXPECT_EQ(read.warnings[i].rfind(c.warnings[i], 0), 0u) << read.warnings[i];
    EXPECT_EQ(read.faulty, !c.warnings.empty());
  }
}

// The fields left unset matter as much as the three that are set: they must come back unset and
// not as written-out defaults.
TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  WindowPrefs prefs;
  prefs.fullscreen = false;
  prefs.scale = 4;
  prefs.mute = true;
  const SettingsRead read = parseSettings(formatSettings(prefs), "p.toml");
  EXPECT_TRUE(read.warnings.empty());
  EXPECT_EQ(read.prefs, prefs);
  EXPECT_EQ(parseSettings(formatSettings({}), "p.toml").prefs, WindowPrefs{});
}

TEST(SettingsFile, TheCommandLineWinsOverTheFile) {
  WindowPrefs prefs;
  prefs.fullscreen = true;
  prefs.volume = 20;
  prefs.mute = true;
  // The options are parsed first and the file's settings applied after them, so applyPrefs has to
  // leave alone what the command line gave. Volume stays 90 although the file says 20, while mute
  // and fullscreen, not given there, come from the file.
  Options options = parseOptions({"--volume", "90"});
  applyPrefs(prefs, options);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.volume, 90);
}

TEST(SettingsFile, AfterARunOnlyTheChangedSettingsMove) {
  WindowPrefs prefs;
  prefs.volume = 20;
  prefs.mute = true;
  WindowPrefs expected = prefs;
  expected.fullscreen = true;
  // An empty optional means that the setting did not change in the run: mute keeps the file's true
  // here, and the volume of 20 is carried along in both calls.
  EXPECT_EQ(afterRun(prefs, true, std::nullopt), expected);
  expected.mute = false;
  EXPECT_EQ(afterRun(prefs, true, false), expected);
}

TEST(SettingsFile, AMissingFileIsNoFaultAndAWriteMakesTheFolder) {
  const TempDir dir;
  const auto file = dir / "config/piramelo/piramelo.toml";
  const SettingsRead read = readSettings(file);
  EXPECT_FALSE(read.faulty);
  EXPECT_TRUE(read.warnings.empty());
  WindowPrefs prefs;
  prefs.fullscreen = true;
  std::string error;
  // Neither config nor config/piramelo exists yet, so the write has to create both levels.
  ASSERT_TRUE(writeSettings(file, prefs, &error)) << error;
  EXPECT_EQ(readSettings(file).prefs, prefs);
  // Exactly one entry in the folder shows that no temporary file outlived the write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The old file stays whole and nothing is left beside it when a step of the write fails.
TEST(SettingsFile, AFailedWriteKeepsTheOldFileWhole) {
  // Each case makes one step of the write fail with a chosen errno: writing the data, syncing it,
  // or renaming the result into place.
  const struct {
    const char* what;
    FileCall call;
    int error;
  } cases[] = {
      {"a full disk", FileCall::Write, ENOSPC},
      {"a failed flush to the disk", FileCall::Sync, EIO},
      {"a failed rename", FileCall::Rename, EXDEV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const auto file = dir / "piramelo.toml";
    writeFile(file, "volume = 30\n");
    test_support::FailingFileCalls calls;
    calls.failOn(c.call, c.error);
    std::string error;
    EXPECT_FALSE(writeSettings(file, WindowPrefs{}, &error, calls));
    // The message must give the reason for this very errno and tell the user that the old contents
    // are still there.
    EXPECT_NE(error.find(files::reasonFor(c.error) + "; it keeps what it held"), std::string::npos)
        << error;
    EXPECT_EQ(readFile(file), "volume = 30\n");
    // The old file must be the only entry, so a failed write has to clear away its temporary file
    // too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(SettingsFile, LeavesAloneWhatItMustNotReplace) {
  const TempDir dir;
  const auto folder = dir / "piramelo.toml";
  std::filesystem::create_directory(folder);
  std::string error;
  // A folder at the settings path must give an error and still be a folder afterwards.
  EXPECT_FALSE(writeSettings(folder, WindowPrefs{}, &error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  const auto readOnly = dir / "kept.toml";
  writeFile(readOnly, "volume = 30\n");
  // Replacing a file by a rename depends on the folder's permissions and not on the file's own, so
  // a read-only file is kept only if the write checks for it.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  EXPECT_FALSE(writeSettings(readOnly, WindowPrefs{}, &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(readFile(readOnly), "volume = 30\n");
}

// A settings file kept elsewhere through a link (a dotfiles folder) stays linked.
TEST(SettingsFile, ALinkStaysALinkAndItsTargetGetsTheSettings) {
  const TempDir dir;
  const auto target = dir / "dotfiles.toml";
  const auto link = dir / "piramelo.toml";
  writeFile(target, "volume = 30\n");
  std::filesystem::create_symlink(target, link);
  WindowPrefs prefs;
  prefs.volume = 70;
  std::string error;
  ASSERT_TRUE(writeSettings(link, prefs, &error)) << error;
  // A rename onto the link's own path would turn it into a plain file. The write must go to the
  // target, which is then read directly to confirm the new settings.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readSettings(target).prefs, prefs);
}

}  // namespace
}  // namespace piramelo::app::desktop

namespace piramelo::app::desktop {
namespace {

// One run of the window, from the file's text at its start to the state at its end. The field said
// holds a piece of the expected warning; when it is empty the warnings are not checked.
struct KeepCase {
  std::string what;
  std::string before;  // the file's text at the start
  bool fullscreen;     // the window's state at the end
  bool muted;
  bool written;  // whether the file changed
  std::string said;
};

// The run started with the settings the file gave (no command line): only a change made with
// F11 or F9 is written, and a file with a fault is never written over.
// What the parser must never be handed, and what must not hold up the start: each is refused
// with a warning and the defaults, at once.
TEST(SettingsFile, RefusesUnreadWhatIsNoSettingsFile) {
  // Each make function puts one unsuitable thing at the given path. The warning is the middle part
  // of the full message, which is compared word for word at the end of the loop.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* warning;
  } cases[] = {
      {"a FIFO, which would wait for a writer for ever",
       [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is not a regular file"},
      {"a directory", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
      {"a sparse file of 4 GB",
       [](const fs::path& f) {
         writeFile(f, "volume = 70\n");
         // The shift needs the wide type, because 4 << 30 is 2^32 and overflows a 32-bit int. The
         // same length cut to 32 bits would be 0, so the case also catches a size check that
         // narrows. The first line is valid, which leaves the size as the only reason to refuse.
         fs::resize_file(f, std::uintmax_t{4} << 30);
       },
       "is larger than 64 KB"},
      {"a table header nested thirty thousand levels deep",
       [](const fs::path& f) {
         // The header comes to 60,004 bytes, under the 64 KB limit, so it is the nesting check
         // that must refuse it and not the size check. The arrays in the next case stay under the
         // limit for the same reason.
         std::string header = "[a";
         for (int i = 0; i < 30000; ++i)
           header += ".a";
         writeFile(f, header + "]\n");
       },
       "nests deeper than 16 levels"},
      {"arrays nested sixty thousand levels deep",
       [](const fs::path& f) { writeFile(f, "volume = " + std::string(60000, '[') + "\n"); },
       "nests deeper than 16 levels"},
      {"bytes that are no UTF-8 after a key",
       [](const fs::path& f) { writeFile(f, "volume = 70\nmute\xff\xfe = true\n"); },
       "is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir / "settings.toml";
    c.make(file);
    const SettingsRead read = readSettings(file);
    EXPECT_TRUE(read.faulty);
    EXPECT_EQ(read.prefs, WindowPrefs{});
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0],
              file.string() + ": " + c.warning + "; every setting keeps its default");
  }
}

// The comment line holds a dotted name of 19 parts and a run of opening brackets, beyond the limit
// of 16 levels if they counted. The nesting check has to skip comments for the volume to be read.
TEST(SettingsFile, NestingWithinTheBoundAndDotsInStringsAndCommentsAreRead) {
  WindowPrefs prefs;
  prefs.volume = 70;
  const SettingsRead read = parseSettings(
      "# a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s [[[[[[[[[[[[[[[[[[\nvolume = 70\n", "p.toml");
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  EXPECT_EQ(read.prefs, prefs);
}

TEST(KeepWindowChanges, OnlyAChangeIsWrittenAndNeverOverAFaultyFile) {
  const std::vector<KeepCase> cases = {
      {"nothing changed", "mute = true\n", false, true, false, ""},
      {"F11 pressed", "mute = true\n", true, true, true, ""},
      {"a faulty file", "mute = true\nscale = 99\n", true, true, false, "has faults"},
  };
  for (const KeepCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const std::string config = (dir / "config").string();
    const std::filesystem::path file = dir / "config/piramelo/piramelo.toml";
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, c.before);
    // The returned pointer belongs to config, which is captured by reference and outlives the
    // calls. Any other variable counts as unset.
    const Environment environment = [&config](const char* name) -> const char* {
      return std::string(name) == "XDG_CONFIG_HOME" || std::string(name) == "HOME" ? config.c_str()
                                                                                   : nullptr;
    };
    std::ostringstream warnings;
    std::string error;
    Options options;
    DesktopFiles files;
    ASSERT_TRUE(settleFiles(options, environment, files, warnings, &error)) << error;
    // Shows that the file really was read before the run. It holds for the faulty file too, whose
    // bad scale does not cost it the valid mute.
    EXPECT_TRUE(options.mute) << "from the file";
    // The options hold the state at the start and the two flags the state at the end. With mute on
    // and fullscreen off at both ends there is nothing to write; fullscreen on at the end is the
    // F11 change.
    keepWindowChanges(files, options, c.fullscreen, c.muted, warnings);
    const std::string after = readFile(file);
    EXPECT_EQ(after != c.before, c.written) << after;
    if (c.written) {
      // The new fullscreen setting must be saved without losing the mute that was already in the
      // file.
      const WindowPrefs kept = readSettings(file).prefs;
      EXPECT_EQ(kept.fullscreen, true);
      EXPECT_EQ(kept.mute, true);
    }
    if (!c.said.empty()) {
      EXPECT_NE(warnings.str().find(c.said), std::string::npos) << warnings.str();
    }
  }
}

}  // namespace
}  // namespace piramelo::app::desktop
