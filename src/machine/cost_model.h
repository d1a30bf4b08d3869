// SPDX-License-Identifier: MIT
#pragma once
// What every operation of the emulated machine costs on its virtual clock.
//
// The old PC had no clock the game looked at: its pace came from counted busy loops and from
// how long drawing and polling took. We keep that pace with one virtual clock in microseconds.
// Every wait and every operation advances it by the amounts below, in the headless mode and in
// the window alike; the window only sleeps so that the wall clock follows.
//
// The figures are chosen so that
//  - a delay unit is 10 loop iterations of 20 us, that is 0.2 ms;
//  - one poll of the title (a key poll) and of the main menu (a key poll and two button reads)
//    costs about 0.5 ms, so their 20000 polls take about ten seconds;
//  - an in-between frame of a hop (stamp, 10 delay units, stamp) stays on the screen for more
//    than one refresh of a 60 Hz display;
//  - drawing is slow enough that the pyramid is seen to build up tile by tile.
#include <cstdint>

namespace piramelo::machine {

using Micros = std::int64_t;

namespace cost {

inline constexpr Micros kDelayIterationNanos = 20000;  // one empty loop iteration: 20 us
inline constexpr Micros kIterationsPerDelayUnit = 10;
inline constexpr Micros kDelayUnit = kIterationsPerDelayUnit * kDelayIterationNanos / 1000;

inline constexpr Micros kPollKey = 480;
inline constexpr Micros kReadTrigger = 10;
inline constexpr Micros kSampleSticks = 1000;  // readStick(0): the four axes are timed out
inline constexpr Micros kReadStickValue = 10;  // readStick(1..3): values from that sample
inline constexpr Micros kRandom = 20;
inline constexpr Micros kRegister = 100;  // a mode, colour or cursor register set
inline constexpr Micros kClearScreen = 5000;
inline constexpr Micros kLocate = 50;
inline constexpr Micros kCharacter = 500;  // one 8 x 8 cell written on the graphics screen
inline constexpr Micros kScroll = 8000;
inline constexpr Micros kDrawCommand = 200;  // per path command, line, box side or circle
inline constexpr Micros kDrawPixel = 20;     // per pixel a line, box, path or circle sets
inline constexpr Micros kFillStart = 1000;
inline constexpr Micros kFillPixel = 50;  // per pixel a flood fill paints
inline constexpr Micros kCaptureSprite = 5000;
inline constexpr Micros kStampStart = 1000;
inline constexpr Micros kStampPixel = 16;  // a 31 x 32 image: 1 ms + 15.9 ms
inline constexpr Micros kSoundCall = 200;  // per tone or note string handed to the speaker
inline constexpr Micros kVideoByte = 10;

}  // namespace cost
}  // namespace piramelo::machine
