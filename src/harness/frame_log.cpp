// SPDX-License-Identifier: MIT
#include "harness/frame_log.h"

#include <xxhash.h>

#include <cstring>

namespace piramelo::harness {

using machine::Micros;
using machine::Rgb;
using machine::Screen;

namespace {

// A frame every 1000/60 ms: frame k begins at k x 50000 / 3 microseconds.
constexpr std::int64_t kMicrosPerThreeFrames = 50000;

// The first frame that begins at or after `time`.
std::int64_t firstFrameFrom(Micros time) {
  return (3 * time + kMicrosPerThreeFrames - 1) / kMicrosPerThreeFrames;
}

// The first frame that begins after `time`.
std::int64_t firstFrameAfter(Micros time) {
  return 3 * time / kMicrosPerThreeFrames + 1;
}

// Frame k's time in milliseconds with three decimals, rounded to the nearest microsecond, from
// integers so that the bytes never depend on the locale or on floating point.
std::string frameTime(std::int64_t frame) {
  const std::int64_t micros = (2 * frame * kMicrosPerThreeFrames + 3) / 6;
  std::string decimals = std::to_string(micros % 1000);
  decimals.insert(0, 3 - decimals.size(), '0');
  return std::to_string(micros / 1000) + "." + decimals;
}

void fillPicture(const Screen& screen, std::vector<std::uint8_t>& rgb) {
  const std::array<Rgb, 4> colors = screen.colorTable();
  rgb.resize(screen.pixels().size() * 3);
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t value : screen.pixels()) {
    const Rgb& color = colors[value & 3];
    *out++ = color.r;
    *out++ = color.g;
    *out++ = color.b;
  }
}

std::uint64_t hashOf(const std::vector<std::uint8_t>& rgb) {
  return XXH64(rgb.data(), rgb.size(), 0);
}

}  // namespace

std::vector<std::uint8_t> pictureBytes(const Screen& screen) {
  std::vector<std::uint8_t> rgb;
  fillPicture(screen, rgb);
  return rgb;
}

std::uint64_t pictureHash(const Screen& screen) {
  return hashOf(pictureBytes(screen));
}

FrameLog::FrameLog(const std::string& path)
    : file_(std::make_unique<files::OutputFile>(path)), out_(file_.get()) {}

FrameLog::FrameLog(files::TextOut* out) : out_(out) {}

void FrameLog::advanced(const Screen& screen, Micros now) {
  // Every frame from next_ up to `now` shows the screen as it stands: nothing was drawn between.
  if (next_ >= firstFrameFrom(now)) return;
  lookAt(screen);
  next_ = firstFrameFrom(now);
}

void FrameLog::finish(const Screen& screen, Micros now) {
  if (next_ >= firstFrameAfter(now)) return;
  lookAt(screen);
  next_ = firstFrameAfter(now);
  out_->flush();
}

void FrameLog::lookAt(const Screen& screen) {
  const std::array<Rgb, 4> colors = screen.colorTable();
  if (looked_ && colors == seenColors_ &&
      std::memcmp(seenPixels_.data(), screen.pixels().data(), seenPixels_.size()) == 0) {
    return;
  }
  seenPixels_ = screen.pixels();
  seenColors_ = colors;
  fillPicture(screen, rgb_);
  const std::uint64_t hash = hashOf(rgb_);
  // Other pixel values may show the same colours: only the picture counts.
  if (looked_ && hash == lastHash_) return;
  looked_ = true;
  lastHash_ = hash;
  writeLine(next_, hash);
}

void FrameLog::writeLine(std::int64_t frame, std::uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = frameTime(frame);
  text += ' ';
  for (int shift = 60; shift >= 0; shift -= 4)
    text += kDigits[(hash >> shift) & 15];
  text += '\n';
  out_->write(text);
}

}  // namespace piramelo::harness
