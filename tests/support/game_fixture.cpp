#include "support/game_fixture.h"

namespace testing_support {

platform::ScriptPlayer scriptOf(const std::string& text) {
  return platform::ScriptPlayer(platform::parseScript(text, "test.script"));
}

}  // namespace testing_support
