// SPDX-License-Identifier: MIT
#include "machine/print_using.h"

#include <gtest/gtest.h>

namespace piramelo::machine {
namespace {

struct FormatCase {
  std::string format;
  std::vector<FormatValue> values;
  std::string expected;
};

TEST(PrintUsing, Fields) {
  // A number stands at the right of its field, and one too wide is printed whole after a %: -32768
  // needs six places, sign included. A backslash field counts both backslashes, so three blanks
  // between them make five characters. When values are left over the format starts again: "## "
  // with 1 and 2 gives " 1  2 ".
  const std::vector<FormatCase> cases = {
      {"##### points", {120}, "  120 points"},
      {"##### points", {0}, "    0 points"},
      {"Bonus: ##### pontos", {675}, "Bonus:   675 pontos"},
      {"#####", {123456}, "%123456"},
      {"#####", {-32768}, "%-32768"},
      {"##### \\                       \\",
       {500, std::string("Ana")},
       "  500 Ana                      "},
      {"\\   \\", {std::string("abcdefgh")}, "abcde"},
      {"  ! -cimo  e esquerda! -cimo e Direita ",
       {std::string("7"), std::string("8")},
       "  7 -cimo  e esquerda8 -cimo e Direita "},
      {"!", {std::string("")}, " "},
      {"no fields", {}, "no fields"},
      {"#####", {}, ""},
      {"## ", {1, 2}, " 1  2 "},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(formatUsing(c.format, c.values), c.expected) << c.format;
}

TEST(PrintUsing, NumbersCarryASignPlaceAndATrailingBlank) {
  // Zero, like a positive number, has a blank in the sign's place.
  EXPECT_EQ(formatNumber(7), " 7 ");
  EXPECT_EQ(formatNumber(-12), "-12 ");
  EXPECT_EQ(formatNumber(0), " 0 ");
}

}  // namespace
}  // namespace piramelo::machine
