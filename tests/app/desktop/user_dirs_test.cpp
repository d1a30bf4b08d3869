// SPDX-License-Identifier: MIT
#include "app/desktop/user_dirs.h"

#include <gtest/gtest.h>

#include <map>

namespace piramelo::app::desktop {
namespace {

// Runs userDirs against made-up environments, each a map standing in for the process's variables,
// and compares the data and config folders it returns. An empty expected data path means that no
// folders at all may be returned, which is the case without HOME even when XDG_DATA_HOME is set.
struct DirsCase {
  std::string what;
  std::map<std::string, std::string> variables;
  std::string data;  // "" when there are no folders at all
  std::string config;
};

TEST(UserDirs, TheVariablesWinAndHomeGivesTheDefaults) {
  const std::vector<DirsCase> cases = {
      {"HOME alone", {{"HOME", "/h"}}, "/h/.local/share/piramelo", "/h/.config/piramelo"},
      {"both variables",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
       "/d/piramelo",
       "/c/piramelo"},
      {"relative variables are ignored",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", ""}},
       "/h/.local/share/piramelo",
       "/h/.config/piramelo"},
      {"no home", {{"XDG_DATA_HOME", "/d"}}, "", ""},
  };
  for (const DirsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Environment environment = [&c](const char* name) -> const char* {
      // A missing name gives null, as getenv does, while a variable set to "" gives an empty
      // string; both must lead to the default.
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    const std::optional<UserDirs> dirs = userDirs(environment);
    ASSERT_EQ(dirs.has_value(), !c.data.empty());
    if (!dirs) continue;
    EXPECT_EQ(dirs->data, c.data);
    EXPECT_EQ(dirs->config, c.config);
  }
}

}  // namespace
}  // namespace piramelo::app::desktop
