// SPDX-License-Identifier: MIT
#include "machine/machine.h"

#include <algorithm>
#include <utility>

#include "machine/code_page.h"
#include "machine/errors.h"

namespace piramelo::machine {

Machine::Machine(MachineConfig config, Host* host)
    : config_(config), host_(host), keyboard_(config.keyboardCapacity) {
  screen_.setAdapterPresent(config.colorAdapter);
}

// --- Clock -------------------------------------------------------------------------------

void Machine::advanceTo(Micros time) {
  if (time <= now_) return;
  now_ = time;
  if (hostHears()) host_->advanced(*this);
  if (config_.maxTime && now_ > *config_.maxTime && !ending_) throw ProgramExit{kExitNormal};
  if (ending_) return;
  if (stopAsked()) throw ProgramExit{kExitNormal};
  // Asked again: what advanced() did (a write that failed) may have given the host work.
  if (hostHears()) host_->goingOn(*this);
}

void Machine::charge(Micros cost) {
  advanceTo(now_ + cost);
}

// Prices a drawing by its commands and the pixels it set: a line of 31 pixels counted as one
// command costs 200 + 31 * 20 = 820 us.
void Machine::charge(const DrawWork& work, Micros start, Micros perPixel) {
  charge(start * work.commands + perPixel * work.pixels);
}

void Machine::wait(Micros duration) {
  advanceTo(now_ + duration);
  // Input that fell due during the wait goes in now, rather than at the next read.
  pollingInput();
}

void Machine::pollingInput() {
  if (host_ != nullptr) host_->polling(*this);
}

long Machine::skipQuietPolls(long most, PollRound round) {
  const Micros each = round.cost();
  if (most <= 0 || each <= 0 || !keyboard_.empty()) return 0;
  // Far below the clock's overflow: a wait without end stays a wait without end.
  Micros until = std::numeric_limits<Micros>::max() / 2;
  if (host_ != nullptr) {
    // A round that reaches the time when input may come must run for itself, so that the
    // input arrives at the same poll.
    const std::optional<Micros> quiet = host_->quietUntil(*this);
    if (!quiet) return 0;
    until = std::min(until, *quiet);
  }
  if (config_.maxTime) until = std::min(until, *config_.maxTime);
  if (until <= now_) return 0;
  const Micros rounds = std::min<Micros>((until - now_) / each, most);
  now_ += rounds * each;
  // The host hears of the time passed (the frame log looks at the screen before the next
  // drawing), but no input can come and the time limit was kept: nothing else is due.
  if (rounds > 0 && hostHears()) host_->advanced(*this);
  return static_cast<long>(rounds);
}

// --- Screen services ---------------------------------------------------------------------

void Machine::setScreenMode(int /*mode*/) {
  // Both modes come down to the same 40 x 25 grid on the graphics screen here.
  screen_.clear();
  charge(cost::kClearScreen);
}

void Machine::setTextWidth(int /*columns*/) {
  screen_.clear();
  charge(cost::kClearScreen);
}

void Machine::hideKeyLine() {
  charge(cost::kRegister);
}

void Machine::setCursor(bool /*visible*/, int /*start*/, int /*stop*/) {
  charge(cost::kRegister);
}

void Machine::setColors(int background, int palette) {
  screen_.setColors(background, palette);
  charge(cost::kRegister);
}

void Machine::clearScreen() {
  screen_.clear();
  charge(cost::kClearScreen);
}

void Machine::locate(int row, int column) {
  screen_.locate(row, column);
  charge(cost::kLocate);
}

void Machine::printText(std::string_view text, bool lineEnd) {
  int scrolled = 0;
  const int cells = screen_.putText(text, lineEnd, &scrolled);
  // Five cells that cause one scroll cost 5 * 500 + 8000 = 10500 us.
  charge(cost::kCharacter * cells + cost::kScroll * scrolled);
}

void Machine::printNumber(int n, bool lineEnd) {
  printText(formatNumber(n), lineEnd);
}

void Machine::printFormatted(std::string_view format, std::initializer_list<FormatValue> values,
                             bool lineEnd) {
  // A screen prints its standing line every turn, most often with the values it printed last.
  const bool asLast = format == lastFormat_ && std::equal(values.begin(), values.end(),
                                                          lastValues_.begin(), lastValues_.end());
  if (!asLast) {
    lastFormat_.assign(format);
    lastValues_.assign(values.begin(), values.end());
    lastFormatted_ = formatUsing(format, lastValues_);
  }
  printText(lastFormatted_, lineEnd);
}

void Machine::drawPath(std::string_view commands) {
  charge(screen_.drawPath(commands), cost::kDrawCommand, cost::kDrawPixel);
}

void Machine::movePen(int x, int y) {
  screen_.movePen(x, y);
  charge(cost::kDrawCommand);
}

void Machine::drawCircle(int x, int y, int r, int color) {
  drawCircle(x, y, r, color, Screen::kDefaultAspect);
}

void Machine::drawCircle(int x, int y, int r, int color, float aspect) {
  charge(screen_.drawCircle(x, y, r, color, false, 0.0f, 0.0f, aspect), cost::kDrawCommand,
         cost::kDrawPixel);
}

void Machine::drawArc(int x, int y, int r, int color, float start, float end) {
  charge(screen_.drawCircle(x, y, r, color, true, start, end, Screen::kDefaultAspect),
         cost::kDrawCommand, cost::kDrawPixel);
}

void Machine::paintRegion(int x, int y, int paint, int border) {
  const DrawWork work = screen_.paintRegion(x, y, paint, border);
  // A fill pays one starting price and then by the pixel; the command count in the result is not
  // used.
  charge(cost::kFillStart + cost::kFillPixel * work.pixels);
}

void Machine::drawLine(int x1, int y1, int x2, int y2, int color) {
  charge(screen_.drawLine(x1, y1, x2, y2, color), cost::kDrawCommand, cost::kDrawPixel);
}

void Machine::drawBox(int x1, int y1, int x2, int y2, int color) {
  charge(screen_.drawBox(x1, y1, x2, y2, color), cost::kDrawCommand, cost::kDrawPixel);
}

SpriteImage Machine::captureSprite(int x1, int y1, int x2, int y2) {
  SpriteImage image = screen_.capture(x1, y1, x2, y2);
  charge(cost::kCaptureSprite);
  return image;
}

void Machine::stampSprite(int x, int y, const SpriteImage& image) {
  const int pixels = screen_.stamp(x, y, image);
  charge(cost::kStampStart + cost::kStampPixel * pixels);
}

bool Machine::hasColorAdapter() {
  // The classic test: two patterns written to colour video memory must read back unchanged.
  screen_.writeVideoByte(0, 0xAA);
  screen_.writeVideoByte(2, 0x55);
  const bool present = screen_.readVideoByte(0) == 0xAA && screen_.readVideoByte(2) == 0x55;
  // Two writes and two reads, 40 us in all, charged the same when a first mismatch makes the
  // second read unnecessary.
  charge(4 * cost::kVideoByte);
  return present;
}

void Machine::forceColorDisplay() {
  charge(cost::kRegister);
}

// --- Sound -------------------------------------------------------------------------------

void Machine::playTone(int hz, float ticks) {
  // The speaker answers with the clock time at which the call returns. If that lies ahead it is
  // waited out first, and the price of the call comes on top.
  const Micros returns = speaker_.playTone(now_, hz, ticks);
  if (returns > now_) wait(returns - now_);
  charge(cost::kSoundCall);
}

void Machine::playMusic(std::string_view commands) {
  const Micros returns = speaker_.playMusic(now_, commands);
  if (returns > now_) wait(returns - now_);
  charge(cost::kSoundCall);
}

// --- Keyboard ----------------------------------------------------------------------------

std::string Machine::pollKey() {
  // The order matters: input due now can be found by this very poll, while a key the host delivers
  // during the charge below stays in the buffer for the next one.
  pollingInput();
  std::string key = keyboard_.poll();
  charge(cost::kPollKey);
  return key;
}

namespace {
inline constexpr std::size_t kLongestLine = 255;
}  // namespace

std::string Machine::inputLine() {
  std::string line;
  while (true) {
    const std::string key = pollKey();
    // After an empty poll the quiet stretch is crossed in one step; the loop then polls again in
    // the ordinary way.
    if (key.empty()) skipQuietPolls(kPollForever, kKeyPoll);
    if (key.size() != 1) continue;  // nothing typed, or a cursor or function key
    const char c = key[0];
    if (c == keys::kEnter) {
      printText("", true);
      return line;
    }
    if (c == keys::kBackspace) {
      // Nothing typed is left to take back, so text that stood on the screen before the input is
      // not erased.
      if (line.empty()) continue;
      line.pop_back();
      screen_.eraseBack();
      charge(cost::kCharacter);
    } else if (isTypable(static_cast<unsigned char>(c)) && line.size() < kLongestLine) {
      // Only printable characters and the Portuguese letters can enter a line: no CR, LF or
      // end-of-file byte can reach a name written to the score file.
      line += c;
      // Echoed only once accepted: a 256th character is dropped without a trace on the screen,
      // while Backspace and Enter still work.
      printText(key, false);
    }
  }
}

// --- Joysticks ---------------------------------------------------------------------------

void Machine::enableTriggers() {
  joysticks_.enableTriggers();
  charge(cost::kRegister);
}

bool Machine::readTrigger(int n) {
  pollingInput();
  const bool value = joysticks_.readTrigger(n);
  charge(cost::kReadTrigger);
  return value;
}

int Machine::readStick(int n) {
  pollingInput();
  const int value = joysticks_.readStick(n);
  // Reading all four values, 0 first, costs 1000 + 3 * 10 = 1030 us.
  charge(n == 0 ? cost::kSampleSticks : cost::kReadStickValue);
  return value;
}

// --- Random generator --------------------------------------------------------------------

float Machine::random() {
  const std::uint32_t step = random_.nextStep();
  if (keepDraws_) draws_.push_back(step);
  charge(cost::kRandom);
  return Random::valueOf(step);
}

std::vector<float> Machine::takeRandomDraws() {
  std::vector<float> taken;
  taken.reserve(draws_.size());
  for (const std::uint32_t step : draws_)
    taken.push_back(Random::valueOf(step));
  draws_.clear();
  return taken;
}

}  // namespace piramelo::machine
