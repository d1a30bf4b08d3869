// SPDX-License-Identifier: MIT
// The golden tour: scripted runs that visit every screen and state a player can reach, each
// run's frame log, sound log and trace kept as goldens (tests/headless/golden/tour/) and
// compared line by line. A run is tests/headless/tour/NAME.script, with NAME.args (more options
// on one line) and NAME.QZ.SCO (the high-score file it starts with) where it needs them.
//
// On a difference the test names the file and its first differing line, and writes the pictures
// of that moment (the frame before it, which both runs agree on, and the program's picture now)
// as PNGs into golden-differences/ beside the test's output. `make goldens` writes the goldens
// anew (tests/tools/update-goldens.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_piramelo.h"
#include "support/trace_checker.h"

namespace test_support = piramelo::test_support;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runPiramelo;
using test_support::TempDir;
using test_support::writeFile;

const fs::path kTour = fs::path(PIRAMELO_TEST_DATA) / "headless" / "tour";
const fs::path kGoldens = fs::path(PIRAMELO_TEST_DATA) / "headless" / "golden" / "tour";

std::vector<std::string> tourRuns() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kTour)) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string word;
  while (in >> word)
    out.push_back(word);
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

// The three outputs of a run, as the goldens name them.
struct Output {
  const char* suffix;  // of the golden file
  const char* option;
};
constexpr Output kOutputs[] = {
    {".frames", "--frame-log"}, {".sound.csv", "--sound-log"}, {".trace.jsonl", "--trace"}};

// The virtual time of a line of any of the three, in ms: a frame's first field, a sound's
// start, a trace record's "ms".
double timeOf(const std::string& line) {
  const std::size_t ms = line.find("\"ms\":");
  if (ms != std::string::npos) return std::atof(line.c_str() + ms + 5);
  return std::atof(line.c_str());
}

std::string millis(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::max(0.0, ms));
  return text;
}

class GoldenTour : public ::testing::TestWithParam<std::string> {
 protected:
  // Runs the tour's script NAME in `dir`, with its options and its QZ.SCO, adding `more` to the
  // script and `outputs` to the command line.
  test_support::RunResult play(const TempDir& dir, const std::string& more,
                               const std::vector<std::string>& outputs) {
    const std::string name = GetParam();
    const fs::path scores = kTour / (name + ".QZ.SCO");
    if (fs::exists(scores)) fs::copy_file(scores, dir / "QZ.SCO");
    writeFile(dir / "run.script", readFile(kTour / (name + ".script")) + more);
    std::vector<std::string> args = {"--headless", "--script", "run.script", "--dir", "."};
    const fs::path extra = kTour / (name + ".args");
    if (fs::exists(extra)) {
      for (const std::string& word : words(readFile(extra)))
        args.push_back(word);
    }
    args.insert(args.end(), outputs.begin(), outputs.end());
    return runPiramelo(args, dir.path());
  }

  // The pictures around `ms`: the frame before it and the picture then, from the program now.
  std::string writePictures(const std::string& file, double ms) {
    const fs::path out = fs::current_path() / "golden-differences";
    fs::create_directories(out);
    const TempDir dir;
    const std::string before = (out / (file + ".before.png")).string();
    const std::string now = (out / (file + ".now.png")).string();
    play(dir,
         "at " + millis(ms - 1000.0 / 60) + " shot " + before + "\nat " + millis(ms) + " shot " +
             now + "\n",
         {});
    return "the pictures of that moment: " + before + " (the frame before) and " + now +
           " (the program's picture now)";
  }
};

TEST_P(GoldenTour, GivesTheGoldenFramesSoundsAndTrace) {
  const TempDir dir;
  std::vector<std::string> outputs;
  for (const Output& output : kOutputs) {
    outputs.push_back(output.option);
    outputs.push_back(GetParam() + output.suffix);
  }
  const auto run = play(dir, "", outputs);
  ASSERT_NE(run.exitCode, 2) << run.err;
  for (const Output& output : kOutputs) {
    const std::string file = GetParam() + output.suffix;
    const std::vector<std::string> golden = lines(readFile(kGoldens / file));
    const std::vector<std::string> now = lines(readFile(dir / file));
    ASSERT_FALSE(golden.empty()) << "no golden " << (kGoldens / file) << ": run make goldens";
    const std::size_t common = std::min(golden.size(), now.size());
    std::size_t i = 0;
    while (i < common && golden[i] == now[i])
      ++i;
    if (i == golden.size() && i == now.size()) continue;
    const std::string goldenLine = i < golden.size() ? golden[i] : "(the end of the file)";
    const std::string nowLine = i < now.size() ? now[i] : "(the end of the file)";
    const double ms = std::min(i < golden.size() ? timeOf(golden[i]) : 1e12,
                               i < now.size() ? timeOf(now[i]) : 1e12);
    ADD_FAILURE() << file << " line " << i + 1
                  << " differs from its golden:\n  golden: " << goldenLine
                  << "\n  now:    " << nowLine << "\n"
                  << writePictures(file, ms);
  }
}

// The tour's goldens themselves keep the rules: the trace checker plays every turn again.
TEST_P(GoldenTour, GoldenTraceKeepsEveryRule) {
  std::istringstream in(readFile(kGoldens / (GetParam() + ".trace.jsonl")));
  const test_support::TraceChecker checker = test_support::checkTrace(in);
  EXPECT_TRUE(checker.faults().empty()) << checker.report();
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTour, ::testing::ValuesIn(tourRuns()),
                         [](const ::testing::TestParamInfo<std::string>& run) {
                           std::string name = run.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
