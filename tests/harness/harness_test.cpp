// SPDX-License-Identifier: MIT
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "files/text_out.h"
#include "harness/trace.h"
#include "machine/errors.h"
#include "support/failing_file_calls.h"
#include "support/run_piramelo.h"

namespace piramelo::harness {

using machine::Machine;
using port::Point;
using port::TraceRecord;
namespace {

ScriptPlayer scriptOf(const std::string& text) {
  return ScriptPlayer(parseScript(text, "test.script"));
}

TEST(HarnessScript, TimedKeysArriveAtTheFirstPollThatReachesTheirTime) {
  Machine m;
  Harness h(m);
  h.setScript(scriptOf("at 1 key a\nat 1.4 key b\n"));
  EXPECT_EQ(m.pollKey(), "");  // clock 0 at this poll
  m.wait(520);                 // clock 1000: "a" is due, and it fires at the end of this wait
  EXPECT_EQ(m.keyboard().size(), 1u);
  EXPECT_EQ(m.pollKey(), "a");
  EXPECT_EQ(m.pollKey(), "b");  // the previous poll took the clock past 1.4 ms
}

TEST(HarnessScript, PointsFireTheirNthVisit) {
  Machine m;
  Harness h(m);
  h.setScript(scriptOf("on turn 2 key x\non turn key y\n"));
  h.reach(Point::Turn);
  EXPECT_EQ(m.pollKey(), "y");
  h.reach(Point::Turn);
  EXPECT_EQ(m.pollKey(), "x");
  EXPECT_TRUE(h.script().finished());
}

TEST(HarnessScript, QuitEndsTheProgram) {
  Machine m;
  Harness h(m);
  h.setScript(scriptOf("on title quit\n"));
  EXPECT_THROW(h.reach(Point::Title), machine::ProgramExit);
}

// The harness stands between the machine and its back end: the back end still sees every
// advance of the clock, each named point by its name, and the end of the run.
struct CountingBackEnd : machine::Host {
  int advances = 0;
  int finishes = 0;
  std::vector<std::string> points;
  void advanced(Machine&) override { ++advances; }
  void reached(Machine&, std::string_view point) override { points.emplace_back(point); }
  void finishing(Machine&) override { ++finishes; }
};

TEST(HarnessBackEnd, SeesEveryAdvanceAndTheEndOnce) {
  Machine m;
  CountingBackEnd backEnd;
  Harness h(m, &backEnd);
  m.wait(10);
  m.pollKey();
  EXPECT_EQ(backEnd.advances, 2);
  h.finish(0);
  h.finish(0);
  EXPECT_EQ(backEnd.finishes, 1);
}

// The page shows the touch buttons of the screen that a point names.
TEST(HarnessBackEnd, HearsEachPointByItsScriptName) {
  Machine m;
  CountingBackEnd backEnd;
  Harness h(m, &backEnd);
  h.reach(Point::Ask);
  h.reach(Point::Line);
  h.finish(0);
  EXPECT_EQ(backEnd.points, (std::vector<std::string>{"ask", "line", "exit"}));
}

TEST(HarnessTrace, TheRandomDrawsAreKeptOnlyWhileATraceIsWritten) {
  Machine m;
  Harness h(m);
  files::TextCollector out;
  Trace trace(&out);
  h.setTrace(&trace);
  m.random();
  EXPECT_EQ(m.takeRandomDraws().size(), 1u);
  Trace none;
  h.setTrace(&none);
  m.random();
  EXPECT_TRUE(m.takeRandomDraws().empty());
}

TEST(HarnessTrace, RecordsKeepTheirFieldsInOrder) {
  Machine m;
  Harness h(m);
  files::TextCollector out;
  Trace trace(&out);
  h.setTrace(&trace);
  m.wait(1500);
  const std::vector<float> draws = {0.5f, 0.25f};
  h.record("turn", TraceRecord()
                       .add("n", 1)
                       .add("key", "8")
                       .add("demo", false)
                       .add("rnd", draws)
                       .add("level", {5, 15}));
  EXPECT_EQ(out.text(),
            "{\"ev\":\"turn\",\"ms\":1.5,\"n\":1,\"key\":\"8\",\"demo\":false,"
            "\"rnd\":[0.5,0.25],\"level\":[5,15]}\n");
}

// A trace of another form is a sink of its own: the harness hands it the game's records as they
// are, stamped with the clock, and flushes it at the end.
class NamesOnly : public TraceSink {
 public:
  bool enabled() const override { return true; }
  void write(std::string_view ev, machine::Micros now, const TraceRecord& record) override {
    text += std::string(ev) + "@" + std::to_string(now) + ":" +
            std::to_string(record.fields().size()) + " ";
  }
  void flush() override { text += "flushed"; }
  files::OutputFile* file() const override { return nullptr; }
  std::string text;
};

TEST(HarnessTrace, AnotherFormIsASinkOfItsOwn) {
  Machine m;
  Harness h(m);
  NamesOnly sink;
  h.setTrace(&sink);
  EXPECT_TRUE(h.tracing());
  m.wait(2000);
  h.record("life", TraceRecord().add("lives", 2).add("round", 1));
  h.finish(0);
  EXPECT_EQ(sink.text, "life@2000:2 exit@2000:1 flushed");
}

// A watched output whose write fails ends the run at the clock's next advance, though nothing
// else (no back end, no frame log) has the harness hear the clock.
TEST(HarnessOutputs, AFailedWriteEndsTheRunAtTheNextAdvance) {
  const test_support::TempDir dir;
  test_support::FailingFileCalls calls;
  calls.fillAfter(0);
  files::OutputFile file((dir.path() / "out.txt").string(), calls);
  Machine machine;
  Harness harness(machine);
  harness.watchOutput(&file);
  machine.wait(1'000);
  file.write("written");
  file.flush();
  EXPECT_THROW(machine.wait(1'000), files::FileError);
  machine.wait(1'000);  // thrown once
}

}  // namespace
}  // namespace piramelo::harness
