// SPDX-License-Identifier: MIT
#include "app/replay_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "app/wiring.h"
#include "files/file_error.h"
#include "game/state/high_scores.h"
#include "harness/recorder.h"
#include "harness/shown_text.h"
#include "harness/version.h"
#include "machine/code_page.h"
#include "machine/errors.h"

namespace piramelo::app {

namespace {

namespace fs = std::filesystem;
using harness::ReplayError;
using machine::Micros;

// Checks replays by playing their input again and comparing the entry the game saves with the one
// in the replay's header. verifyReplays expands folders and gives each file to verifyFile, which
// reads it and calls checkReplay; there replayed runs the game and firstDifference compares. Two
// hooks on the game's saves link the run to the verdict: one puts the score table in place before
// a save, the other keeps the wanted entry and ends the run. A replay or file error is reported
// and the next file still gets its turn.
constexpr Micros kMicrosPerSecond = 1'000'000;

// One decimal, rounded: 1,260,000 microseconds give "1.3 s".
std::string seconds(Micros micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(micros) / kMicrosPerSecond);
  return text;
}

std::string milliseconds(Micros micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", static_cast<double>(micros) / 1000);
  return text;
}

// What the replayed game saved at the replay's save, set by the hook that then ends the run.
struct Outcome {
  // Stays empty when the run ends before the wanted save, which checkReplay reports as input that
  // ran out.
  std::optional<game::state::SavedGame> saved;
};

// The first field in which the saved entry differs from the replay's, "" when none does.
std::string firstDifference(const harness::ReplayHeader& header,
                            const game::state::SavedGame& saved) {
  const auto differs = [](const std::string& what, const std::string& said,
                          const std::string& made) {
    return what + ": the replay says " + said + ", the replayed game " + made;
  };
  // Only the first mismatch is told, so the order of these checks decides which one the player
  // reads when several fields differ.
  if (saved.entry.score != header.score) {
    return differs("the score", std::to_string(header.score),
                   "made " + std::to_string(saved.entry.score));
  }
  if (saved.entry.name != header.name) {
    return differs("the name", shownName(header.name), "has " + shownName(saved.entry.name));
  }
  if (saved.place != header.place) {
    return differs("the place", std::to_string(header.place),
                   "took " + std::to_string(saved.place));
  }
  if (saved.round != header.round) {
    return differs("the round", std::to_string(header.round),
                   "reached " + std::to_string(saved.round));
  }
  if (saved.gameStart != header.gameStart) {
    return differs("the game's start", harness::scriptMillis(header.gameStart) + " ms",
                   "started at " + harness::scriptMillis(saved.gameStart) + " ms");
  }
  if (saved.gameEnd != header.gameEnd) {
    return differs("the save", "at " + harness::scriptMillis(header.gameEnd) + " ms",
                   "saved at " + harness::scriptMillis(saved.gameEnd) + " ms");
  }
  return {};
}

Outcome replayed(const harness::Replay& replay) {
  const harness::ReplayHeader& header = replay.header;
  // The game works in this folder, not in the player's own. It is declared before the run and must
  // outlive it, as the hooks refer to it and to the counters here.
  const ReplayFolder folder(header);
  Outcome outcome;
  int saves = 0;
  Run run;
  run.machine.colorAdapter = header.colorAdapter;
  // The recorded save time is also the limit of the virtual clock, so a game that strays from the
  // replay cannot run on without end.
  run.machine.maxTime = header.gameEnd;
  run.script = harness::ScriptPlayer(replay.input);
  run.game = game::state::GameConfig{folder.path()};
  // Each save finds on disk the table its game found, whatever other games had saved meanwhile.
  int saving = 0;
  run.game.replays.savingEntry = [&] {
    // header.save counts from 1 and the tables from 0: for save 3, tables 0, 1 and 2 are put in
    // place, one before each save. The list must hold at least that many.
    if (saving < header.save) folder.putScores(header.tablesAtSaves[saving]);
    ++saving;
  };
  run.game.replays.entrySaved = [&](const game::state::SavedGame& saved) {
    // Earlier saves belong to games played before the one in question: with header.save 3, the
    // first two return here and the third is kept.
    if (++saves < header.save) return;
    outcome.saved = saved;
    // The exit is thrown only after the entry is stored, so the outcome is complete when the run
    // stops.
    throw machine::ProgramExit{machine::kExitNormal};
  };
  (void)playRun(std::move(run));
  return outcome;
}

std::string verifiedText(const harness::ReplayHeader& header, Micros took) {
  return "verified: " + entryText(header) + ", round " + std::to_string(header.round) +
         ", a game of " + seconds(header.gameEnd - header.gameStart) + ", checked in " +
         milliseconds(took);
}

// Looks at the folder itself, not at folders inside it. A name must be longer than the suffix, so
// a file named by the suffix alone is left out.
std::vector<std::string> replaysIn(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string suffix = harness::kReplaySuffix;
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(it->path().string());
    }
  }
  // An error during the walk ends the loop as well, so it is checked here: a partly read folder is
  // refused, not passed off as a full list.
  if (error) {
    throw ReplayError(folder.string() + ": cannot read the folder: " + error.message());
  }
  // The system lists a folder in no set order; sorting makes the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// One file: its verdict on `out`, or what is wrong with it on `err`. Whether it was verified.
bool verifyFile(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::string shown = harness::shownText(path);
  try {
    const harness::Replay replay = readReplay(path);
    // Another version is only mentioned. The replay is still played, and the verdict rests on the
    // saved entry alone.
    if (replay.header.version != harness::kVersionText) {
      out << shown << ": made by " << harness::shownText(replay.header.version) << ", checked by "
          << harness::kVersionText << "\n";
    }
    const ReplayVerdict verdict = checkReplay(replay);
    out << shown << ": " << verdict.said << std::endl;
    return verdict.verified;
  } catch (const ReplayError& error) {
    err << "piramelo: " << error.what() << std::endl;
  } catch (const files::FileError& error) {
    err << "piramelo: " << error.what() << std::endl;
  }
  return false;
}

}  // namespace

ReplayVerdict checkReplay(const harness::Replay& replay) {
  const auto started = std::chrono::steady_clock::now();
  const Outcome outcome = replayed(replay);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
  const harness::ReplayHeader& header = replay.header;
  // Must come before the comparison, which reads the saved entry.
  if (!outcome.saved) {
    return {false, "not verified: the input ran out: by " + harness::scriptMillis(header.gameEnd) +
                       " ms the replayed game had not saved the entry"};
  }
  const std::string difference = firstDifference(header, *outcome.saved);
  if (!difference.empty()) return {false, "not verified: " + difference};
  return {true, verifiedText(header, took)};
}

int verifyReplays(const std::vector<std::string>& targets, std::ostream& out, std::ostream& err) {
  // With no targets at all the result is an error, not an empty success.
  bool all = !targets.empty();
  for (const std::string& target : targets) {
    std::error_code error;
    // A path that does not exist is no directory either, so it goes to verifyFile like a file.
    if (!fs::is_directory(target, error)) {
      // The call stands left of && so that it runs even after an earlier failure; the other way
      // round, the first bad replay would keep the rest from being checked.
      all = verifyFile(target, out, err) && all;
      continue;
    }
    std::vector<std::string> files;
    try {
      files = replaysIn(target);
    } catch (const ReplayError& failure) {
      err << "piramelo: " << failure.what() << std::endl;
    }
    // A folder that could not be read leaves the list empty too, so it also counts as a failure.
    if (files.empty()) {
      err << "piramelo: " << harness::shownText(target) << ": holds no replays (*.replay)\n";
      all = false;
    }
    for (const std::string& file : files)
      all = verifyFile(file, out, err) && all;
  }
  return all ? machine::kExitNormal : machine::kExitError;
}

}  // namespace piramelo::app
