// SPDX-License-Identifier: MIT
#include "machine/speaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace piramelo::machine {
namespace {

// A tick is 1 / 18.2 s = 54945.05 µs, kept here as whole microseconds. The half tick is 27472.5 µs
// and rounds up, so two half ticks come to 54946, one more than kOneTick.
constexpr Micros kOneTick = 54945;   // 1 / 18.2 s
constexpr Micros kHalfTick = 27473;  // 16 / 32 tick
// At tempo 250 a quarter note lasts 60 s / 250 = 240 ms, so a sixteenth lasts 60 ms. A note sounds
// for 7/8 of its length, here 52.5 ms, and is silent for the other 7.5 ms.
constexpr Micros kSixteenthAt250 = 60000;
constexpr Micros kSoundingAt250 = 52500;

class Recorder : public SoundListener {
 public:
  // Called as soon as a sound is given its place in time, so in the background the recorded start
  // can lie well after the call that queued it.
  void onSound(const Sound& sound) override { sounds.push_back(sound); }
  std::vector<Sound> sounds;
};

// Each test gets a new fixture, so the speaker starts with its default settings and an empty
// queue, and the recorder hears it from the first sound. Time is whatever the test passes as
// `now`; no clock runs.
class SpeakerTest : public ::testing::Test {
 protected:
  SpeakerTest() { speaker.addListener(&recorder); }

  // The music settings the title leaves for the rest of a run.
  void switchToTitleMusic(Micros now) { speaker.playMusic(now, "mbt250l16"); }

  Speaker speaker;
  Recorder recorder;
};

TEST(NoteFrequency, MatchesTheNoteTable) {
  const std::vector<std::pair<int, int>> cases = {
      {1, 65},   {12, 123}, {13, 131},  {20, 196},  {30, 349},  {40, 622},
      {44, 784}, {46, 880}, {50, 1109}, {60, 1976}, {73, 4186}, {84, 7902},
  };
  for (const auto& [note, hz] : cases)
    EXPECT_EQ(noteFrequency(note), hz) << "note " << note;
}

// Note 0 is the rest of the note strings and 84 is the highest note, so both neighbours of the
// table and a negative number must give 0 Hz.
TEST(NoteFrequency, NotesOutsideTheTableAreSilent) {
  EXPECT_EQ(noteFrequency(0), 0);
  EXPECT_EQ(noteFrequency(85), 0);
  EXPECT_EQ(noteFrequency(-3), 0);
}

// The length in ticks times 32 is rounded to a whole count first, and that count is then turned
// into microseconds: 0.02 * 32 = 0.64 becomes 1, which gives the same 1717 µs as exactly 1 / 32.
TEST_F(SpeakerTest, ToneDurationsAreCountedInThirtySecondsOfATick) {
  struct Case {
    float ticks;
    Micros length;
  };
  const std::vector<Case> cases = {
      {1.0f, kOneTick}, {0.5f, kHalfTick}, {2.0f, 109890}, {1.0f / 32, 1717}, {0.02f, 1717},
  };
  Micros now = 0;
  for (const Case& c : cases) {
    speaker.playTone(now, 440, c.ticks);
    ASSERT_FALSE(recorder.sounds.empty());
    EXPECT_EQ(recorder.sounds.back(), (Sound{now, 440, c.length})) << "ticks " << c.ticks;
    EXPECT_EQ(speaker.queueEnd(), now + c.length) << "ticks " << c.ticks;
    // Starting the next tone just where the last one ends keeps waiting out of the check, so the
    // start time equals `now`.
    now = speaker.queueEnd();
  }
}

// 37 Hz is the lowest frequency that sounds. The 36 Hz tone is reported with frequency 0 but still
// takes its whole tick, so the tone after it starts at kOneTick.
TEST_F(SpeakerTest, TonesBelowTheLowestFrequencyKeepTheirTimeAsRests) {
  speaker.playTone(0, 36, 1);
  speaker.playTone(kOneTick, 37, 1);
  const std::vector<Sound> expected = {{0, 0, kOneTick}, {kOneTick, 37, kOneTick}};
  EXPECT_EQ(recorder.sounds, expected);
}

// The largest case, 0.015 * 32 = 0.48, still rounds to 0. Such a tone is a stop: it is reported
// with frequency -1 and length 0, which tells it from a rest, whose frequency is 0.
TEST_F(SpeakerTest, DurationsThatRoundToZeroStopTheSoundAndEmptyTheQueue) {
  for (float ticks : {0.0f, 0.005f, 0.015f}) {
    Speaker fresh;
    Recorder heard;
    fresh.addListener(&heard);
    // Background mode lets both tones be queued at time 0 without a wait, so that the stop has one
    // tone sounding and one pending to drop.
    fresh.playMusic(0, "mb");
    fresh.playTone(0, 500, 1);
    fresh.playTone(0, 490, 1);
    ASSERT_EQ(fresh.queued(1000), 2);
    EXPECT_EQ(fresh.playTone(1000, 300, ticks), 1000) << "ticks " << ticks;
    EXPECT_EQ(fresh.queued(1000), 0) << "ticks " << ticks;
    EXPECT_EQ(fresh.queueEnd(), 1000) << "ticks " << ticks;
    EXPECT_EQ(heard.sounds.back(), (Sound{1000, -1, 0})) << "ticks " << ticks;
  }
}

// What the listeners hear once it has sounded.
class SoundedRecorder : public SoundListener {
 public:
  // Unlike onSound, this comes when a sound is over, so a note that was cut arrives with the time
  // it really sounded.
  void onSounded(const Sound& sound) override { sounds.push_back(sound); }
  std::vector<Sound> sounds;
};

// A stop shortens the note that is sounding and drops those not yet begun. At 115000 the second
// note has sounded from 60000 to 112500 and is in its rest, so it keeps its full 52500, while the
// third, due at 120000, is never reported.
TEST_F(SpeakerTest, WhatSoundedKeepsTheTimeItSoundedAndNothingThatAStopDropped) {
  struct Case {
    const char* what;
    bool background;
    Micros stopAt;
    std::vector<Sound> sounded;
  };
  // Three notes of 60 ms (52.5 ms sounding) queued at 0, or one foreground tone of a tick.
  const Case cases[] = {
      {"the first note cut as it sounds", true, 30000, {{0, 784, 30000}, {30000, -1, 0}}},
      {"the second note cut in its rest",
       true,
       115000,
       {{0, 784, kSoundingAt250}, {60000, 784, kSoundingAt250}, {115000, -1, 0}}},
      {"a stop before anything sounds", true, 0, {{0, -1, 0}}},
      {"a stop after all of it",
       true,
       200000,
       {{0, 784, kSoundingAt250},
        {60000, 784, kSoundingAt250},
        {120000, 784, kSoundingAt250},
        {200000, -1, 0}}},
      {"a foreground tone cut", false, 1000, {{0, 500, 1000}, {1000, -1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Speaker fresh;
    SoundedRecorder heard;
    fresh.addListener(&heard);
    if (c.background) {
      fresh.playMusic(0, "mbt250l16n44n44n44");
    } else {
      fresh.playTone(0, 500, 1);
    }
    // The zero length makes this call the stop; its 300 Hz is never heard.
    fresh.playTone(c.stopAt, 300, 0.0f);
    EXPECT_EQ(heard.sounds, c.sounded);
  }
}

// Queued notes are not reported as sounded while time stands at 0. finish() reports them with
// their full lengths and leaves the queue empty, even when asked about time 0.
TEST_F(SpeakerTest, AtTheEndTheSpeakerPlaysOutWhatItHolds) {
  SoundedRecorder heard;
  speaker.addListener(&heard);
  switchToTitleMusic(0);
  speaker.playMusic(0, "n44n44");
  EXPECT_TRUE(heard.sounds.empty());
  speaker.finish();
  EXPECT_EQ(heard.sounds,
            (std::vector<Sound>{{0, 784, kSoundingAt250}, {60000, 784, kSoundingAt250}}));
  EXPECT_EQ(speaker.queued(0), 0);
}

// The twelve notes would fill the time up to 720000. The stop at 5000 must also take back that
// queue end, or the tone at 6000 would start behind notes that no longer exist.
TEST_F(SpeakerTest, AfterAStopTheNextSoundStartsAtOnce) {
  switchToTitleMusic(0);
  for (int i = 0; i < 12; ++i)
    speaker.playMusic(0, "n30");
  speaker.playTone(5000, 300, 0.005f);
  EXPECT_EQ(speaker.playTone(6000, 250, 0.5f), 6000);
  EXPECT_EQ(recorder.sounds.back(), (Sound{6000, 250, kHalfTick}));
  EXPECT_EQ(speaker.queued(6000), 1);
}

TEST_F(SpeakerTest, AStopInTheForegroundDoesNotWaitForTheToneItCuts) {
  speaker.playTone(0, 80, 1);
  EXPECT_EQ(speaker.playTone(100, 80, 0), 100);
  EXPECT_EQ(speaker.playTone(200, 90, 1), 200);
}

// playTone returns the time at which the caller may go on. In the foreground that is the tone's
// own start: the call at 200 waits until 54945, while the call at three ticks finds the speaker
// idle since two ticks and does not wait.
TEST_F(SpeakerTest, InTheForegroundEachToneWaitsForThePreviousOne) {
  EXPECT_EQ(speaker.playTone(0, 80, 1), 0);
  EXPECT_EQ(speaker.playTone(200, 90, 1), kOneTick);
  EXPECT_EQ(speaker.playTone(3 * kOneTick, 100, 1), 3 * kOneTick);
  const std::vector<Sound> expected = {
      {0, 80, kOneTick}, {kOneTick, 90, kOneTick}, {3 * kOneTick, 100, kOneTick}};
  EXPECT_EQ(recorder.sounds, expected);
}

TEST_F(SpeakerTest, AForegroundNoteStringWaitsBeforeEachNote) {
  speaker.playMusic(0, "t250 l16");
  // The call returns when the last note starts, not when it ends: two sixteenths after 100 is
  // 120100, while the queue end is a third sixteenth later, at 180100.
  EXPECT_EQ(speaker.playMusic(100, "n20n30n40"), 100 + 2 * kSixteenthAt250);
  const std::vector<Sound> expected = {{100, 196, kSoundingAt250},
                                       {100 + kSixteenthAt250, 349, kSoundingAt250},
                                       {100 + 2 * kSixteenthAt250, 622, kSoundingAt250}};
  EXPECT_EQ(recorder.sounds, expected);
  EXPECT_EQ(speaker.queueEnd(), 100 + 3 * kSixteenthAt250);
}

// A whole note lasts four quarters of 60 s / tempo, and the L value divides it. For t255l64 that
// is 14705.9 µs, rounded to 14706, of which 7/8 sound: 12868. The last two cases use the limits of
// tempo, length and note number.
TEST_F(SpeakerTest, NoteAndRestLengthsFollowTempoAndNoteLength) {
  struct Case {
    std::string commands;
    Sound heard;
    Micros length;
  };
  const std::vector<Case> cases = {
      {"n46", {0, 880, 437500}, 500000},  // defaults: T120 L4
      {"t250l16n46", {0, 880, kSoundingAt250}, kSixteenthAt250},
      {"t250l16n0", {0, 0, kSixteenthAt250}, kSixteenthAt250},  // a rest is silent throughout
      {"t255l64n1", {0, 65, 12868}, 14706},
      {"t32l1n84", {0, 7902, 6562500}, 7500000},
  };
  for (const Case& c : cases) {
    Speaker fresh;
    Recorder heard;
    fresh.addListener(&heard);
    fresh.playMusic(0, c.commands);
    ASSERT_EQ(heard.sounds.size(), 1u) << c.commands;
    EXPECT_EQ(heard.sounds[0], c.heard) << c.commands;
    EXPECT_EQ(fresh.queueEnd(), c.length) << c.commands;
  }
}

TEST_F(SpeakerTest, SettingsLastFromCallToCall) {
  speaker.playMusic(0, "MB");
  speaker.playMusic(0, "T250");
  speaker.playMusic(0, "L16");
  EXPECT_TRUE(speaker.background());
  EXPECT_EQ(speaker.tempo(), 250);
  EXPECT_EQ(speaker.noteLength(), 16);
  speaker.playMusic(0, "n50");
  EXPECT_EQ(recorder.sounds.back(), (Sound{0, 1109, kSoundingAt250}));
  speaker.playMusic(0, "mf");
  EXPECT_FALSE(speaker.background());
  EXPECT_EQ(speaker.tempo(), 250);
}

TEST_F(SpeakerTest, CommandsAcceptEitherCaseBlanksAndSemicolons) {
  speaker.playMusic(0, " M b ; T 250;l 16 ");
  EXPECT_TRUE(speaker.background());
  EXPECT_EQ(speaker.tempo(), 250);
  EXPECT_EQ(speaker.noteLength(), 16);
}

// The accepted ranges are 32 to 255 for T and 1 to 64 for L, so these values lie just outside
// them. A letter without a number changes nothing either, and a note number too large for an
// integer must not wrap round into a playable note.
TEST_F(SpeakerTest, OutOfRangeSettingsAreIgnored) {
  speaker.playMusic(0, "t31 t256 l0 l65 t l");
  EXPECT_EQ(speaker.tempo(), 120);
  EXPECT_EQ(speaker.noteLength(), 4);
  speaker.playMusic(0, "n85 n n999999999999");
  EXPECT_TRUE(recorder.sounds.empty());
}

// The strings include bytes above 127, which are negative where char is signed, numbers too long
// for an integer, and a zero byte kept inside the string by the explicit length 5. The result may
// not lie before `now`, and no setting may change.
TEST_F(SpeakerTest, GarbageStringsDoNotCrash) {
  const std::vector<std::string> garbage = {
      "",
      "   ",
      ";;;",
      "m",
      "mx",
      "zz!?",
      "n",
      "n-5",
      "12345",
      "t99999999999999999999n1",
      "\xff\x80n",
      "o9 a# p4 <>",
      std::string("n1\0n2", 5),
  };
  Micros now = 0;
  for (const std::string& commands : garbage) {
    const Micros returned = speaker.playMusic(now, commands);
    EXPECT_GE(returned, now) << commands;
    now = returned;
  }
  EXPECT_EQ(speaker.tempo(), 120);
  EXPECT_EQ(speaker.noteLength(), 4);
}

// The sound now playing counts towards the capacity. All the notes are queued at 100 without a
// wait; the next call must wait until 60100, when the first note leaves, and its note then takes
// the freed place.
TEST_F(SpeakerTest, TheBackgroundQueueHoldsTwoHundredFiftySixSounds) {
  switchToTitleMusic(0);
  for (int i = 0; i < kSoundQueueCapacity; ++i) {
    ASSERT_EQ(speaker.playMusic(100, "n40"), 100) << "sound " << i;
  }
  EXPECT_EQ(speaker.queued(100), kSoundQueueCapacity);
  // The 257th waits for the first to end, then starts behind the whole queue.
  EXPECT_EQ(speaker.playMusic(100, "n44"), 100 + kSixteenthAt250);
  EXPECT_EQ(recorder.sounds.back(),
            (Sound{100 + kSoundQueueCapacity * kSixteenthAt250, 784, kSoundingAt250}));
  EXPECT_EQ(speaker.queued(100 + kSixteenthAt250), kSoundQueueCapacity);
}

// A sound stays in the queue for its whole length, its closing rest included: the first note is
// silent from 52500 but is counted until 60000, and at that very moment it is gone.
TEST_F(SpeakerTest, FinishedSoundsLeaveTheQueue) {
  switchToTitleMusic(0);
  speaker.playMusic(0, "n40n46n50");
  EXPECT_EQ(speaker.queued(0), 3);
  EXPECT_EQ(speaker.queued(kSixteenthAt250 - 1), 3);
  EXPECT_EQ(speaker.queued(kSixteenthAt250), 2);
  EXPECT_EQ(speaker.queued(3 * kSixteenthAt250), 0);
}

// The first note ended at 60000, long before the second call. The start is the later of the queue
// end and `now`, so the new note is not placed in the past.
TEST_F(SpeakerTest, ABackgroundSoundAfterASilenceStartsAtOnce) {
  switchToTitleMusic(0);
  speaker.playMusic(0, "n40");
  speaker.playMusic(1000000, "n46");
  EXPECT_EQ(recorder.sounds.back(), (Sound{1000000, 880, kSoundingAt250}));
}

TEST_F(SpeakerTest, TheTitleSequenceSounds) {
  EXPECT_EQ(speaker.playTone(0, 80, 1), 0);
  EXPECT_EQ(speaker.playTone(200, 90, 1), kOneTick);
  const Micros switched = kOneTick + 200;
  // The second tone still sounds until two ticks, but the string holds only settings and no note,
  // so the call returns at once. Later notes are queued behind that tone.
  EXPECT_EQ(speaker.playMusic(switched, "mbt250l16"), switched);

  // The hop frames hand over a note every 40 ms, faster than the notes play.
  const std::vector<std::string> frameNotes = {"n40", "n46", "N50", "n44"};
  const std::vector<int> frameHz = {622, 880, 1109, 784};
  const Micros firstNote = 2 * kOneTick;
  Micros now = 60000;
  for (int i = 0; i < 40; ++i, now += 40000) {
    EXPECT_EQ(speaker.playMusic(now, frameNotes[i % 4]), now) << "note " << i;
  }
  // The two opening tones come first in the record, which is why the notes are read from index 2
  // on.
  ASSERT_EQ(recorder.sounds.size(), 42u);
  for (int i = 0; i < 40; ++i) {
    const Sound expected{firstNote + i * kSixteenthAt250, frameHz[i % 4], kSoundingAt250};
    EXPECT_EQ(recorder.sounds[2 + i], expected) << "note " << i;
  }

  // The bubble's three tones join the queue behind the hop notes.
  const Micros notesEnd = firstNote + 40 * kSixteenthAt250;
  // `now` is 1660000 here, while the notes last until 109890 + 40 * 60000 = 2509890. Background
  // mode still holds, so each call returns at once and the tones line up end to end.
  EXPECT_EQ(speaker.playTone(now, 50, 0.5f), now);
  EXPECT_EQ(speaker.playTone(now, 60, 0.5f), now);
  EXPECT_EQ(speaker.playTone(now, 40, 0.5f), now);
  const std::vector<Sound> tones(recorder.sounds.end() - 3, recorder.sounds.end());
  const std::vector<Sound> expected = {{notesEnd, 50, kHalfTick},
                                       {notesEnd + kHalfTick, 60, kHalfTick},
                                       {notesEnd + 2 * kHalfTick, 40, kHalfTick}};
  EXPECT_EQ(tones, expected);
}

// Each sweep goes from 500 down to 200 Hz in steps of 10, which makes 31 tones and 62 in all. The
// calls take only 12400 µs, less than one half tick, so even the first tone is still in the queue
// at the end.
TEST_F(SpeakerTest, TheDeathSweepsFitInTheQueueAtOnce) {
  switchToTitleMusic(0);
  Micros now = 0;
  for (int sweep = 0; sweep < 2; ++sweep) {
    for (int hz = 500; hz >= 200; hz -= 10) {
      ASSERT_EQ(speaker.playTone(now, hz, 0.5f), now) << hz;
      now += 200;
    }
  }
  EXPECT_EQ(speaker.queued(now), 62);
  EXPECT_EQ(speaker.queueEnd(), 62 * kHalfTick);
}

// The stop is passed on like a sound, so two entries are expected from one tone and one stop.
TEST_F(SpeakerTest, EveryListenerHearsEverySound) {
  Recorder second;
  speaker.addListener(&second);
  speaker.playTone(0, 440, 1);
  speaker.playTone(100, 440, 0);
  EXPECT_EQ(second.sounds, recorder.sounds);
  EXPECT_EQ(second.sounds.size(), 2u);
}

}  // namespace
}  // namespace piramelo::machine
