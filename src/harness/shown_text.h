// SPDX-License-Identifier: MIT
#pragma once
// Text from outside (a script, a file, the command line) as a message may show it: control
// bytes become \xNN, so that no escape sequence reaches the terminal and no NUL cuts the
// message short. Other bytes stand as they are.
#include <string>
#include <string_view>

namespace piramelo::harness {

std::string shownText(std::string_view text);

}  // namespace piramelo::harness
