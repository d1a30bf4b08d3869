// SPDX-License-Identifier: MIT
// Fuzzes the reader of QZ.SCO. Whatever the file holds, reading it gives a table or a
// HighScoreFormatError, nothing else; a table that was read writes and reads back the same; each
// entry shows in the menu as its 31-character row; and loading the file from disk gives the same
// answer and leaves the file exactly as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "game/screens/high_score_file.h"
#include "game/state/high_scores.h"
#include "machine/print_using.h"

namespace screens = piramelo::game::screens;
namespace state = piramelo::game::state;

namespace {

namespace fs = std::filesystem;
using state::HighScoreTable;

// The menu's row of an entry: the score in five columns, a blank, the name in 25.
constexpr std::string_view kMenuRow = "##### \\                       \\";
constexpr std::size_t kMenuRowLength = 31;
constexpr std::size_t kMenuNameLength = 25;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "score file fuzzer: %s\n", what);
  std::abort();
}

std::optional<HighScoreTable> parsed(std::string_view bytes) {
  try {
    return state::parseHighScoreFile(bytes);
  } catch (const state::HighScoreFormatError& error) {
    require(*error.what() != '\0', "an error without a message");
    return std::nullopt;
  }
}

void checkMenuRows(const HighScoreTable& table) {
  for (const state::HighScoreEntry& entry : table) {
    const std::string row = piramelo::machine::formatUsing(kMenuRow, {entry.score, entry.name});
    // A score of six characters (-10000 and below) takes a "%" and widens the row by two.
    const std::size_t widened = row.size() - kMenuRowLength;
    require(widened == 0 || (widened == 2 && entry.score <= -10000), "a menu row of odd width");
    std::string shown = entry.name.substr(0, kMenuNameLength);
    shown.resize(kMenuNameLength, ' ');
    require(row.compare(row.size() - kMenuNameLength, kMenuNameLength, shown) == 0,
            "the menu does not show the first 25 characters of the name");
  }
}

void checkTable(const HighScoreTable& table) {
  for (const state::HighScoreEntry& entry : table) {
    require(entry.score >= -32768 && entry.score <= 32767, "a score outside 16 bits");
    require(entry.name.find_first_of("\r\n\x1a") == std::string::npos,
            "a name holds a line end or the end mark");
  }
  const std::string written = state::formatHighScoreFile(table);
  const std::optional<HighScoreTable> again = parsed(written);
  require(again.has_value() && *again == table, "a table does not read back as it was written");
  checkMenuRows(table);
}

// A directory of its own for one input, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "piramelo-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onlyTheScoreFile(const fs::path& dir) {
  int entries = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != state::kHighScoreFileName) return false;
    ++entries;
  }
  return entries == 1;
}

// The same bytes as a file on disk: the load agrees with the reader and a failed load changes
// nothing; a table that loads is saved and loaded again unchanged.
void checkLoad(std::string_view bytes, const std::optional<HighScoreTable>& expected) {
  ScratchDirectory dir;
  const fs::path file = dir.path() / state::kHighScoreFileName;
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  screens::HighScoreFile scores(dir.path());
  try {
    const HighScoreTable table = scores.load();
    require(expected.has_value() && table == *expected, "the load and the reader disagree");
    require(readBytes(file) == bytes, "a load changed the file");
    scores.save(table);
    require(readBytes(file) == state::formatHighScoreFile(table), "a save wrote other bytes");
    require(screens::HighScoreFile(dir.path()).load() == table, "a saved table came back changed");
  } catch (const screens::HighScoreFileError& error) {
    require(!expected.has_value(), "a table the reader takes did not load");
    require(
        std::string_view(error.what()).find(state::kHighScoreFileName) != std::string_view::npos,
        "the error does not name the file");
    require(readBytes(file) == bytes, "a failed load changed the file");
  }
  require(onlyTheScoreFile(dir.path()), "a file was left beside QZ.SCO");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<HighScoreTable> table = parsed(bytes);
  if (table) checkTable(*table);
  checkLoad(bytes, table);
  return 0;
}
