// SPDX-License-Identifier: MIT
// Fuzzes the reader of replays. Whatever a file holds, reading it gives a replay or a
// ReplayError that names the file, nothing else; a replay read holds only timed keys, buttons
// and sticks, in order of time and none after the game's end, one table for each save; and the
// entry its first lines give (which the store matches files by) is the one the whole read gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "harness/replay_file.h"

namespace harness = piramelo::harness;

namespace {

constexpr const char* kFileName = "fuzz.replay";

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "replay fuzzer: %s\n", what);
  std::abort();
}

void checkReplay(const harness::Replay& replay, std::string_view text) {
  const harness::ReplayHeader& header = replay.header;
  require(header.place >= 1 && header.place <= 5, "a place off the table");
  require(header.gameStart <= header.gameEnd, "a game that ends before it starts");
  require(header.tablesAtSaves.size() == static_cast<std::size_t>(header.save),
          "not one table for each save");
  piramelo::machine::Micros last = 0;
  for (const harness::ScriptEvent& event : replay.input) {
    require(event.timed, "input that is not timed");
    require(!event.action.isShot() && event.action.input.kind != harness::InputEvent::Kind::Quit,
            "input that is no key, button or stick");
    require(event.at >= last && event.at <= header.gameEnd, "input out of order or too late");
    last = event.at;
  }
  const std::optional<harness::ReplayEntry> entry = harness::replayEntryOf(text.substr(0, 2048));
  require(entry && entry->score == header.score && entry->name == header.name,
          "the entry of the first lines is not the replay's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    checkReplay(harness::parseReplay(text, kFileName), text);
  } catch (const harness::ReplayError& error) {
    require(std::string(error.what()).rfind(std::string(kFileName) + ":", 0) == 0,
            "the message does not start with the file's name");
  }
  return 0;
}
