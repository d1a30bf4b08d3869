// SPDX-License-Identifier: MIT
#include "port/points.h"

#include <array>

namespace piramelo::port {

namespace {
// In the order of the Point enumerators.
constexpr std::array<std::string_view, kPointCount> kPointNames = {
    "title", "menu", "pause", "turn", "ask", "line", "page", "colors", "calibrate", "exit"};
}  // namespace

std::string_view pointName(Point point) {
  return kPointNames[static_cast<int>(point)];
}

std::optional<Point> pointFromName(std::string_view name) {
  for (int i = 0; i < kPointCount; ++i) {
    if (kPointNames[i] == name) return static_cast<Point>(i);
  }
  return std::nullopt;
}

}  // namespace piramelo::port
