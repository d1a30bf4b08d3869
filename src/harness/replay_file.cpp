// SPDX-License-Identifier: MIT
#include "harness/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>

#include "files/file_calls.h"
#include "files/file_error.h"
#include "harness/recorder.h"
#include "harness/shown_text.h"
#include "machine/code_page.h"
#include "machine/errors.h"

namespace piramelo::harness {

using files::reasonFor;
using machine::Micros;

namespace {

// Writes and reads the text of a replay: header lines in a fixed order, the recorded input, and a
// closing line that counts the input's lines. parseReplay takes a HeaderReader through the header
// in the order formatReplay writes it, counts the input, then has parseScript read the events and
// checks them against the header. The reader only moves forward, so a line added or moved on one
// side needs the same change on the other. Faults in the text are thrown as ReplayError;
// replayEntryOf turns them into an empty result.
constexpr std::string_view kMagic =
    "# Piramelo replay: piramelo --verify FILE checks it, piramelo --watch FILE plays it";
constexpr std::string_view kInputLine = "# input";
constexpr std::string_view kEndOfInput = "# end-of-input";
// How the recorder's remark for a key with no name begins: the one kind of comment accepted among
// the input lines.
constexpr std::string_view kUnnamedKey = "# at ";
// QZ.SCO's bytes go a line of the file at a time, and never more than a script's line holds.
constexpr std::size_t kScoreBytesPerLine = 1024;
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kLongestVersion = 100;
// Scores are held to the range of a short, -32768 to 32767 where it has 16 bits; the upper end
// bounds the round as well.
constexpr int kLowestScore = std::numeric_limits<short>::min();
constexpr int kHighestScore = std::numeric_limits<short>::max();
constexpr int kMostSaves = 1'000'000;
constexpr std::size_t kMostScoreBytes = 64 * 1024;

constexpr char kHexDigits[] = "0123456789abcdef";

std::string hex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Without the cast a byte above 127 could be negative and index outside the digits. 0xe9
    // becomes "e9".
    const auto byte = static_cast<unsigned char>(c);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xf];
  }
  return text;
}

// Takes lower-case digits only, as hex() writes them; -1 stands for anything else.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty text gives an empty string, not a failure, so a caller that needs bytes must test for that
// itself.
std::optional<std::string> fromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexDigit(text[i]);
    const int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  // Any 18 digits fit in a long long, so the length is settled before the conversion. A minus sign
  // counts as one of the 18.
  if (text.empty() || text.size() > 18) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the text: "12x" is refused, and so are a leading blank or '+', which
  // from_chars does not take.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The header's lines one at a time, each `# KEY VALUE`, in their fixed order.
class HeaderReader {
 public:
  // Keeps a view of the text, and the lines it gives out are views too, so the text must outlive
  // them all.
  HeaderReader(std::string_view text, std::string fileName)
      : text_(text), fileName_(std::move(fileName)) {}

  // Bytes taken so far, line ends included; parseReplay finds the end of the input by it.
  std::size_t offset() const { return offset_; }

  // The next line, without its line end; throws at the end of the text.
  std::string_view next(std::string_view expected) {
    if (text_.empty()) fail("the file ends before its " + std::string(expected) + " line");
    std::size_t end = text_.find('\n');
    const std::size_t taken = end == std::string_view::npos ? text_.size() : end + 1;
    std::string_view line = text_.substr(0, end == std::string_view::npos ? text_.size() : end);
    // Accepts CRLF line ends. The '\r' still counts in `taken`, so "# input\r\n" gives "# input"
    // and moves the offset by 9.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text_.remove_prefix(taken);
    offset_ += taken;
    ++line_;
    return line;
  }

  // The value of the next line, which must be `# KEY VALUE` (or `# KEY` for an empty value).
  std::string_view value(std::string_view key) {
    const std::string_view line = next("'" + std::string(key) + "'");
    const std::string head = "# " + std::string(key);
    // For the key "name", the line "# name" gives an empty value and "# name 41" gives "41", while
    // "# names" is refused because a blank must follow the key.
    if (line == head) return {};
    if (line.substr(0, head.size() + 1) != head + " ") {
      fail("'" + std::string(key) + "' expected here, not '" + shownText(line) + "'");
    }
    return line.substr(head.size() + 1);
  }

  // Whether the next line is `# KEY ...`, without taking it.
  bool nextIs(std::string_view key) const {
    const std::string head = "# " + std::string(key);
    // The key has to end where it matches, so "# qzscore" does not pass for "# qzsco".
    return text_.substr(0, head.size()) == head &&
           (text_.size() == head.size() || text_[head.size()] == ' ' ||
            text_[head.size()] == '\n' || text_[head.size()] == '\r');
  }

  // Both bounds belong to the range. Callers narrow the result to int, so the bounds they pass
  // must fit one.
  long long number(std::string_view key, long long lowest, long long highest) {
    const std::string_view text = value(key);
    const std::optional<long long> n = wholeNumber(text);
    if (!n || *n < lowest || *n > highest) {
      fail(std::string(key) + " '" + shownText(text) + "' is not a number from " +
           std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return *n;
  }

  Micros millis(std::string_view key) {
    const std::string_view text = value(key);
    const std::optional<Micros> ms = parseMillis(text);
    if (!ms) fail(std::string(key) + " '" + shownText(text) + "' is no time in milliseconds");
    return *ms;
  }

  // Names the line last taken, so call it right after reading the line at fault. Before the first
  // read the number is 0.
  [[noreturn]] void fail(const std::string& what) const {
    throw ReplayError(fileName_ + ":" + std::to_string(line_) + ": " + what);
  }

 private:
  std::string_view text_;
  std::string fileName_;
  int line_ = 0;
  std::size_t offset_ = 0;
};

void readMagic(HeaderReader& reader, std::string_view text) {
  // Tested ahead of next(), which would otherwise report an empty file as one that ends before its
  // first line.
  if (text.empty()) reader.fail("the file is empty: no replay");
  const std::string_view first = reader.next("first");
  if (first != kMagic) reader.fail("this is not a replay of Piramelo (its first line is not one)");
}

void readFormat(HeaderReader& reader) {
  // The upper bound is wide on purpose: a format above this program's gets past the range check
  // and reaches the message about a later version.
  const long long format = reader.number("format", 1, std::numeric_limits<int>::max());
  if (format != kReplayFormat) {
    reader.fail("a replay of format " + std::to_string(format) + ", made by a later version: " +
                "this program reads format " + std::to_string(kReplayFormat));
  }
}

// Reads the version, score and name, the lines that replayEntryOf needs as well, so they must stay
// ahead of the rest of the header.
void readEntry(HeaderReader& reader, ReplayHeader& header) {
  header.version = std::string(reader.value("version"));
  if (header.version.empty() || header.version.size() > kLongestVersion) {
    reader.fail("the version is empty or too long");
  }
  header.score = static_cast<int>(reader.number("score", kLowestScore, kHighestScore));
  // In hexadecimal the name's bytes cannot disturb the line structure: "414e4e" is "ANN". A line
  // without a value is an empty name, which is accepted.
  const std::string_view nameHex = reader.value("name");
  const std::optional<std::string> name = fromHex(nameHex);
  if (!name) reader.fail("name '" + shownText(nameHex) + "' is not in hexadecimal");
  // Measured after decoding, so the line may carry up to 510 digits.
  if (name->size() > kLongestName) reader.fail("the name is longer than 255 characters");
  for (const char c : *name) {
    if (!machine::isTypable(static_cast<unsigned char>(c)))
      reader.fail("the name holds a byte no key types");
  }
  header.name = *name;
}

void readGame(HeaderReader& reader, ReplayHeader& header) {
  header.place = static_cast<int>(reader.number("place", 1, 5));
  header.round = static_cast<int>(reader.number("round", 1, kHighestScore));
  header.save = static_cast<int>(reader.number("save", 1, kMostSaves));
  header.gameStart = reader.millis("game-start");
  header.gameEnd = reader.millis("game-end");
  // A game that starts and ends at the same moment is accepted.
  if (header.gameEnd < header.gameStart) reader.fail("the game ends before it starts");
  const std::string_view adapter = reader.value("color-adapter");
  if (adapter != "yes" && adapter != "no") reader.fail("color-adapter must be yes or no");
  header.colorAdapter = adapter == "yes";
  // Takes as many of these lines as there are and compares the count with `save` afterwards: with
  // save 3, exactly three must stand here.
  while (reader.nextIs("table-at-save")) {
    const std::string_view text = reader.value("table-at-save");
    const std::optional<std::string> bytes = fromHex(text);
    if (!bytes || bytes->empty()) reader.fail("the table at a save is not in hexadecimal");
    header.tablesAtSaves.push_back(*bytes);
  }
  if (header.tablesAtSaves.size() != static_cast<std::size_t>(header.save)) {
    reader.fail("a table at each save is expected, " + std::to_string(header.save) + " of them");
  }
  // At least one qzsco line is required. The pieces are joined in file order, which gives back the
  // bytes formatReplay cut up.
  do {
    const std::string_view text = reader.value("qzsco");
    const std::optional<std::string> bytes = fromHex(text);
    if (!bytes || bytes->empty()) reader.fail("the QZ.SCO line is not in hexadecimal");
    header.scores += *bytes;
    // Checked after each piece, so reading stops at the first one that passes the limit.
    if (header.scores.size() > kMostScoreBytes) reader.fail("QZ.SCO is longer than a table");
  } while (reader.nextIs("qzsco"));
  if (reader.next("'# input'") != kInputLine) reader.fail("'# input' expected here");
}

// The input's lines, as the recorder writes them, up to the closing count.
std::size_t readInput(HeaderReader& reader) {
  std::size_t lines = 0;
  while (true) {
    const std::string_view line = reader.next("'# end-of-input'");
    if (line.substr(0, kEndOfInput.size()) == kEndOfInput) {
      // A count needs a blank and at least one character after the marker: "# end-of-input 12" has
      // one, "# end-of-input" and "# end-of-input12" do not and are refused.
      const std::optional<long long> count =
          line.size() > kEndOfInput.size() + 1 && line[kEndOfInput.size()] == ' '
              ? wholeNumber(line.substr(kEndOfInput.size() + 1))
              : std::nullopt;
      // The count shows up input that has lost or gained lines since it was written. Remarks for
      // unnamed keys are counted too.
      if (!count || *count != static_cast<long long>(lines)) {
        reader.fail("the input holds " + std::to_string(lines) + " lines, not what its end says");
      }
      return lines;
    }
    // Blank lines and other comments, harmless in a script, are refused here.
    if (line.empty() || (line[0] == '#' && line.substr(0, kUnnamedKey.size()) != kUnnamedKey)) {
      reader.fail("a line of input expected here, not '" + shownText(line) + "'");
    }
    ++lines;
  }
}

// A script may hold more than a replay allows, so the parsed events are held to stricter rules:
// timed keys, buttons and sticks only, in order of time, none after the game's end. Events at the
// same time are fine, and so are those before game-start.
void checkInput(const std::vector<ScriptEvent>& input, const ReplayHeader& header,
                const std::string& fileName) {
  Micros last = 0;
  for (const ScriptEvent& event : input) {
    const auto wrong = [&](const std::string& what) {
      // Uses the event's own line number, as the reader has already gone past the whole input by
      // now.
      throw ReplayError(fileName + ":" + std::to_string(event.line) + ": " + what);
    };
    if (!event.timed) wrong("an input line is timed with 'at'");
    const InputEvent::Kind kind = event.action.input.kind;
    if (event.action.isShot() || kind == InputEvent::Kind::Quit) {
      wrong("an input line gives a key, a button or a stick");
    }
    if (event.at < last) wrong("the input goes back in time");
    if (event.at > header.gameEnd) wrong("input after the game's end");
    last = event.at;
  }
}

}  // namespace

// Checks nothing itself. `input` must end with a line end, since the closing line is put straight
// after it, and `lines` must be its true number of lines, or parseReplay will refuse the result.
std::string formatReplay(const ReplayHeader& header, std::string_view input, std::size_t lines) {
  std::string text;
  // Two digits for each score byte and some room for the other lines; a low guess costs only a
  // reallocation.
  text.reserve(input.size() + header.scores.size() * 2 + 512);
  text.append(kMagic).append("\n");
  text += "# format " + std::to_string(header.format) + "\n";
  text += "# version " + header.version + "\n";
  text += "# score " + std::to_string(header.score) + "\n";
  text += header.name.empty() ? "# name\n" : "# name " + hex(header.name) + "\n";
  text += "# place " + std::to_string(header.place) + "\n";
  text += "# round " + std::to_string(header.round) + "\n";
  text += "# save " + std::to_string(header.save) + "\n";
  text += "# game-start " + scriptMillis(header.gameStart) + "\n";
  text += "# game-end " + scriptMillis(header.gameEnd) + "\n";
  text += std::string("# color-adapter ") + (header.colorAdapter ? "yes" : "no") + "\n";
  for (const std::string& table : header.tablesAtSaves)
    text += "# table-at-save " + hex(table) + "\n";
  // A line of QZ.SCO a line of the replay, so that each can be told apart.
  std::string_view scores = header.scores;
  if (scores.empty()) text += "# qzsco\n";
  while (!scores.empty()) {
    const std::size_t lineEnd = scores.find('\n');
    // Cuts after the '\n', which stays with its line, or at 1024 bytes if that comes first: a line
    // of 2500 bytes goes out as 1024, 1024 and 452. Each piece holds at least one byte, so the
    // loop ends.
    const std::size_t size = std::min(
        lineEnd == std::string_view::npos ? scores.size() : lineEnd + 1, kScoreBytesPerLine);
    text += "# qzsco " + hex(scores.substr(0, size)) + "\n";
    scores.remove_prefix(size);
  }
  text.append(kInputLine).append("\n");
  text.append(input);
  text += std::string(kEndOfInput) + " " + std::to_string(lines) + "\n";
  return text;
}

Replay parseReplay(std::string_view text, const std::string& fileName) {
  Replay replay;
  HeaderReader reader(text, fileName);
  readMagic(reader, text);
  readFormat(reader);
  readEntry(reader, replay.header);
  readGame(reader, replay.header);
  readInput(reader);
  // Must be read after readInput, when the offset stands just behind the closing line.
  const std::size_t inputEnd = reader.offset();
  // Only empty lines may follow the closing line.
  if (text.substr(inputEnd).find_first_not_of("\r\n") != std::string_view::npos) {
    reader.fail("more after the end of the input");
  }
  try {
    // The whole text, so that a line's number is the file's; the header is comments to it.
    replay.input = parseScript(text.substr(0, inputEnd), fileName);
  } catch (const machine::UsageError& error) {
    // Gives callers one kind of error for a bad replay, whichever stage found the fault.
    throw ReplayError(error.what());
  }
  checkInput(replay.input, replay.header, fileName);
  return replay;
}

// Reads no further than the name, so the beginning of a file will do, provided it holds the first
// five lines whole: a name cut after an even number of digits would pass for a shorter one.
std::optional<ReplayEntry> replayEntryOf(std::string_view start) {
  try {
    HeaderReader reader(start, "");
    readMagic(reader, start);
    // Unlike readFormat this takes any format from 1 up, so the entry of a replay in a later
    // format can still be read if its first lines are laid out the same.
    reader.number("format", 1, std::numeric_limits<int>::max());
    ReplayHeader header;
    readEntry(reader, header);
    return ReplayEntry{header.score, header.name};
  } catch (const ReplayError&) {
    return std::nullopt;
  }
}

std::string readReplayFile(const std::string& path) {
  const auto failed = [&](const std::string& what) {
    return ReplayError(shownText(path) + ": " + what);
  };
  // With O_NONBLOCK, opening a pipe that has no writer returns at once instead of hanging; the
  // type is then checked on the open descriptor, so it is that of the very file to be read.
  files::Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.isOpen()) throw failed("cannot open: " + reasonFor(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw failed("cannot read: " + reasonFor(errno));
  // A directory can be opened for reading, so it is caught here, with the reason a read would have
  // given.
  if (S_ISDIR(info.st_mode)) throw failed("cannot read: " + reasonFor(EISDIR));
  if (!S_ISREG(info.st_mode)) throw failed("not a regular file");
  // The size is checked before the buffer is made, so a huge file costs no memory.
  if (static_cast<std::size_t>(info.st_size) > kMostReplayBytes) {
    throw failed("larger than a replay can be (" + std::to_string(kMostReplayBytes / 1024 / 1024) +
                 " MB)");
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  // One read may bring fewer bytes than asked for, hence the loop; one broken off by a signal is
  // tried again.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw failed("cannot read: " + reasonFor(errno));
    // The file has become shorter since fstat. The resize below then drops the unfilled zeros;
    // bytes added since are not read.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace piramelo::harness
