// SPDX-License-Identifier: MIT
#pragma once
// The places in the program that scripts can wait for ("on POINT [N]"). The game announces
// each one just before it first polls there.
#include <optional>
#include <string_view>

namespace piramelo::port {

enum class Point { Title, Menu, Pause, Turn, Ask, Line, Page, Colors, Calibrate, Exit };
inline constexpr int kPointCount = 10;

std::string_view pointName(Point point);
std::optional<Point> pointFromName(std::string_view name);

}  // namespace piramelo::port
