// SPDX-License-Identifier: MIT
#include "machine/speaker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>

namespace piramelo::machine {

namespace {

// The top octave of the note table (notes 73..84); lower octaves halve it.
constexpr std::array<int, 12> kTopOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                              5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kHighestNote = 84;
constexpr int kLowestTempo = 32;
constexpr int kHighestTempo = 255;
constexpr int kShortestLength = 64;
// The tone statement took at most 65535 ticks; longer requests are cut there so that the
// microsecond arithmetic cannot overflow.
constexpr double kLongestToneTicks = 65535.0;
constexpr Micros kMicrosPerSecond = 1000000;
constexpr Micros kMicrosPerMinute = 60 * kMicrosPerSecond;
// Numbers in a note string longer than this are out of every range anyway.
constexpr int kNumberCeiling = 100000;

Micros toneLength(long units) {
  const double seconds = static_cast<double>(units) / kTickFractions / kTicksPerSecond;
  return std::llround(seconds * static_cast<double>(kMicrosPerSecond));
}

// A note lasts (60 / tempo) x (4 / length) seconds.
Micros noteDuration(int tempo, int length) {
  const Micros whole = 4 * kMicrosPerMinute;
  const Micros divisor = static_cast<Micros>(tempo) * length;
  return (whole + divisor / 2) / divisor;
}

// The note sounds for the first 7/8 of its length; the last 1/8 separates it from the next.
Micros soundingPart(Micros length) {
  return (length * 7 + 4) / 8;
}

// Reads the cursor over a note string: letters in either case, blanks and ";" between them.
class CommandReader {
 public:
  explicit CommandReader(std::string_view text) : text_(text) {}

  bool done() {
    skipBlanks();
    return pos_ >= text_.size();
  }

  char letter() {
    skipBlanks();
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }

  // The digits that follow, or -1 when there are none.
  int number() {
    skipBlanks();
    if (pos_ >= text_.size() || !isDigit(text_[pos_])) return -1;
    int value = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
      value = std::min(value * 10 + (text_[pos_] - '0'), kNumberCeiling);
      ++pos_;
    }
    return value;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';'))
      ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool inRange(int value, int lowest, int highest) {
  return value >= lowest && value <= highest;
}

}  // namespace

int noteFrequency(int n) {
  if (!inRange(n, 1, kHighestNote)) return 0;
  const int index = (n - 1) % 12;
  const int octavesDown = 6 - (n - 1) / 12;
  const double hz = kTopOctaveHz[static_cast<std::size_t>(index)] / std::ldexp(1.0, octavesDown);
  return static_cast<int>(std::lround(hz));
}

Micros Speaker::playTone(Micros now, int hz, float ticks) {
  // A duration that is not a number, or one that rounds below zero, names no sound: the call
  // is ignored and leaves the queue as it is.
  if (!std::isfinite(ticks)) return now;
  const double clamped = std::min(static_cast<double>(ticks), kLongestToneTicks);
  const long units = std::lround(clamped * kTickFractions);
  if (units < 0) return now;
  if (units == 0) {
    stop(now);
    return now;
  }
  const Micros length = toneLength(units);
  // The speaker cannot make tones below its lowest frequency; such a tone keeps its time as a
  // rest, so the sounds queued behind it still start when they would have.
  const int sounded = hz < kLowestToneHz ? 0 : hz;
  return enqueue(now, sounded, length, length);
}

Micros Speaker::playMusic(Micros now, std::string_view commands) {
  CommandReader reader(commands);
  Micros t = now;
  while (!reader.done()) {
    const char c = reader.letter();
    if (c == 'M') {
      // M and a second letter: B and F choose the mode; the note styles (N, L, S) are not
      // played differently here, but their letter is taken so it is not read as a command.
      if (reader.done()) break;
      const char mode = reader.letter();
      if (mode == 'B') background_ = true;
      if (mode == 'F') background_ = false;
    } else if (c == 'T') {
      const int tempo = reader.number();
      if (inRange(tempo, kLowestTempo, kHighestTempo)) tempo_ = tempo;
    } else if (c == 'L') {
      const int length = reader.number();
      if (inRange(length, 1, kShortestLength)) length_ = length;
    } else if (c == 'N') {
      const int note = reader.number();
      if (!inRange(note, 0, kHighestNote)) continue;
      const Micros length = noteDuration(tempo_, length_);
      if (note == 0) {
        t = enqueue(t, 0, length, length);
      } else {
        t = enqueue(t, noteFrequency(note), soundingPart(length), length);
      }
    }
  }
  return t;
}

int Speaker::queued(Micros now) {
  drop(now);
  return static_cast<int>(slots_.size());
}

Micros Speaker::enqueue(Micros now, int hz, Micros sounding, Micros length) {
  Micros t = now;
  if (!background_) {
    // In the foreground each sound first waits for everything before it to end.
    t = std::max(t, queueEnd_);
  } else {
    drop(t);
    if (static_cast<int>(slots_.size()) >= kSoundQueueCapacity) t = slots_.front().end;
  }
  drop(t);
  const Micros start = std::max(t, queueEnd_);
  slots_.push_back(Slot{start, start + length, hz, sounding});
  queueEnd_ = start + length;
  emit(Sound{start, hz, sounding});
  return t;
}

void Speaker::stop(Micros now) {
  cutAt(now);
  emit(Sound{now, -1, 0});
  emitSounded(Sound{now, -1, 0});
}

void Speaker::finish() {
  drop(queueEnd_);
}

// The sound playing at `now` stops there; the sounds waiting behind it never start.
void Speaker::cutAt(Micros now) {
  drop(now);
  for (const Slot& slot : slots_) {
    if (slot.start < now)
      emitSounded(Sound{slot.start, slot.hz, std::min(slot.sounding, now - slot.start)});
  }
  slots_.clear();
  queueEnd_ = now;
}

// Sounds that have ended by `now` leave the queue, having sounded whole.
void Speaker::drop(Micros now) {
  while (!slots_.empty() && slots_.front().end <= now) {
    const Slot& slot = slots_.front();
    emitSounded(Sound{slot.start, slot.hz, slot.sounding});
    slots_.pop_front();
  }
}

void Speaker::emit(const Sound& sound) {
  for (SoundListener* listener : listeners_)
    listener->onSound(sound);
}

void Speaker::emitSounded(const Sound& sound) {
  for (SoundListener* listener : listeners_)
    listener->onSounded(sound);
}

}  // namespace piramelo::machine
