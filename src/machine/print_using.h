// SPDX-License-Identifier: MIT
#pragma once
// Formatted printing: "#####" a five-wide right-aligned integer field (a number too wide for it
// gets a leading "%"), "\" + k blanks + "\" a text field of k + 2 characters, padded or cut,
// "!" the first character of a text. Other characters are copied. When the values run out,
// formatting stops at the next field; when the format runs out first, it starts again.
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace piramelo::machine {

using FormatValue = std::variant<int, std::string>;

std::string formatUsing(std::string_view format, const std::vector<FormatValue>& values);
// A number as the game prints it: a blank (or "-"), the digits, one blank.
std::string formatNumber(int n);

}  // namespace piramelo::machine
