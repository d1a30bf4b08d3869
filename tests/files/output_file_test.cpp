// SPDX-License-Identifier: MIT
// Which names are the descriptors the program was given, written in place: the rest go through
// the system's own lookup.
#include "files/output_file.h"

#include <gtest/gtest.h>

#include <string>

namespace piramelo::files {
namespace {

TEST(OutputFile, TheProgramsOwnDescriptorsAreKnownByName) {
  const struct {
    const char* name;
    int fd;
  } cases[] = {
      {"/dev/stdout", 1},          {"/dev/stderr", 2}, {"/dev/fd/0", 0},   {"/dev/fd/17", 17},
      {"/proc/self/fd/3", 3},      {"/dev/fd/", -1},   {"/dev/fd/3x", -1}, {"/dev/fd/-1", -1},
      {"/dev/stdin2", -1},         {"dev/stdout", -1}, {"/dev/null", -1},  {"t.jsonl", -1},
      {"/dev/fd/99999999999", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(descriptorNamed(c.name), c.fd) << c.name;
}

}  // namespace
}  // namespace piramelo::files
