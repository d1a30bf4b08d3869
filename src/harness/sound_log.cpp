// SPDX-License-Identifier: MIT
#include "harness/sound_log.h"

#include <string>

namespace piramelo::harness {

using machine::Micros;

namespace {

constexpr Micros kMicrosPerMilli = 1000;

// Milliseconds with at most three decimals and no trailing zeros, built from integers so that
// neither the locale nor a floating-point exponent can change the bytes of the log.
std::string millis(Micros micros) {
  std::string text = micros < 0 ? "-" : "";
  const Micros magnitude = micros < 0 ? -micros : micros;
  text += std::to_string(magnitude / kMicrosPerMilli);
  const Micros fraction = magnitude % kMicrosPerMilli;
  if (fraction == 0) return text;
  std::string decimals = std::to_string(fraction);
  decimals.insert(0, 3 - decimals.size(), '0');
  decimals.erase(decimals.find_last_not_of('0') + 1);
  return text + "." + decimals;
}

void writeHeader(files::TextOut& out) {
  out.write("start_ms,hz,duration_ms\n");
}

}  // namespace

SoundLog::SoundLog(const std::string& path)
    : file_(std::make_unique<files::OutputFile>(path)), out_(file_.get()) {
  writeHeader(*out_);
}

SoundLog::SoundLog(files::TextOut* out) : out_(out) {
  writeHeader(*out_);
}

void SoundLog::onSounded(const machine::Sound& sound) {
  out_->write(millis(sound.start) + ',' + std::to_string(sound.hz) + ',' + millis(sound.duration) +
              '\n');
}

}  // namespace piramelo::harness
