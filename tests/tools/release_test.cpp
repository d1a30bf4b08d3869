// SPDX-License-Identifier: MIT
// The version and the date come from one place, the newest release of the metainfo: the
// program prints that version, the manual page and the Debian changelog carry it too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/options.h"
#include "support/run_piramelo.h"

namespace {

using piramelo::test_support::readFile;

const std::filesystem::path kRoot = std::filesystem::path(PIRAMELO_TEST_DATA) / "..";

TEST(Release, TheProgramPrintsTheNewestReleasesVersion) {
  EXPECT_EQ(piramelo::app::versionText(), std::string("piramelo ") + PIRAMELO_VERSION);
}

TEST(Release, TheManualPageCarriesTheVersionAndTheBuildDateWithin80Columns) {
  const std::string page = readFile(PIRAMELO_MAN_PAGE);
  EXPECT_EQ(page.substr(0, page.find('\n')), std::string(".TH PIRAMELO 6 ") + PIRAMELO_BUILD_DATE +
                                                 " \"piramelo " + PIRAMELO_VERSION +
                                                 "\" \"Games\"");
  std::istringstream lines(page);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), 80U) << "line " << number << ": " << line;
  }
}

// "Tue, 22 Dec 2026 12:00:00 +0000" as 2026-12-22.
std::string isoDate(const std::string& rfc2822) {
  static const std::string kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  int day = 0;
  char month[4] = {};
  int year = 0;
  if (std::sscanf(rfc2822.c_str(), "%*3s, %d %3s %d", &day, month, &year) != 3) return rfc2822;
  const std::size_t at = kMonths.find(month);
  if (at == std::string::npos) return rfc2822;
  char iso[48];
  std::snprintf(iso, sizeof iso, "%04d-%02zu-%02d", year, at / 3 + 1, day);
  return iso;
}

TEST(Release, TheDebianChangelogsNewestEntryIsTheNewestRelease) {
  const std::string changelog = readFile(kRoot / "debian" / "changelog");
  EXPECT_EQ(changelog.substr(0, changelog.find(')') + 1),
            std::string("piramelo (") + PIRAMELO_VERSION + ")");
  const std::size_t trailer = changelog.find("\n -- ");
  ASSERT_NE(trailer, std::string::npos);
  const std::size_t date = changelog.find(">  ", trailer);
  ASSERT_NE(date, std::string::npos);
  EXPECT_EQ(isoDate(changelog.substr(date + 3, changelog.find('\n', date) - date - 3)),
            PIRAMELO_RELEASE_DATE);
}

}  // namespace

namespace {

// Every library the build installs for itself is a build dependency of the Debian package too,
// so that a library added to the one list is not forgotten in the other. The benchmarks' library
// is left out: the package builds no benchmarks.
TEST(DebianPackage, BuildsWithEveryLibraryTheBuildInstalls) {
  const std::string deps = readFile(kRoot / "scripts" / "install-deps.sh");
  const std::size_t start = deps.find("packages=\"");
  ASSERT_NE(start, std::string::npos);
  const std::size_t from = start + 10;
  std::istringstream packages(deps.substr(from, deps.find('"', from) - from));
  const std::string control = readFile(kRoot / "debian" / "control");
  int libraries = 0;
  for (std::string package; packages >> package;) {
    if (package.size() < 4 || package.substr(package.size() - 4) != "-dev") continue;
    if (package == "libbenchmark-dev") continue;
    ++libraries;
    // "libfoo-dev," or "libfoo-dev <!nocheck>,", for a library only the tests use.
    const bool listed = control.find(" " + package + ",") != std::string::npos ||
                        control.find(" " + package + " <") != std::string::npos;
    EXPECT_TRUE(listed) << package << " is missing from debian/control's Build-Depends";
  }
  EXPECT_GE(libraries, 5);
}

}  // namespace
