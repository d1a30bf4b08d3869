// SPDX-License-Identifier: MIT
// The window's own figures, measured in a real window (a virtual X server will do):
//  - idle: the share of one core the whole process uses while the game only waits;
//  - pacing: how closely the wall clock follows the virtual one through the title and a
//    round of demonstration play;
//  - input: how soon a key that arrives reaches the game's poll, and how soon what the game
//    draws in answer is handed to the display.
// Each figure is printed with its bar; the program fails when one misses it.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_host.h"
#include "game/flow/program.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace sdl = piramelo::backends::sdl;

namespace {

using piramelo::machine::Machine;
using piramelo::machine::Micros;
using piramelo::port::Point;
using sdl::SdlHost;

constexpr Micros kMinute = 60'000'000;
constexpr Micros kMenuWait = 9'500'000;  // the menu starts a demonstration after about 10 s
constexpr double kIdleBarPercent = 2.0;
constexpr double kPacingBarPercent = 1.0;
constexpr Micros kRefresh = 1'000'000 / 60;
constexpr int kKeyPresses = 40;

Micros cpuNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) {
    return static_cast<Micros>(t.tv_sec) * 1'000'000 + t.tv_usec;
  };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

double millis(Micros micros) {
  return static_cast<double>(micros) / 1000.0;
}

// The window, watched: after each of its turns the bench may look at the machine.
class Watch : public piramelo::machine::Host {
 public:
  explicit Watch(SdlHost& window) : window_(window) {}
  void advanced(Machine& machine) override {
    window_.advanced(machine);
    look(machine);
  }
  void finishing(Machine& machine) override { window_.finishing(machine); }

  std::function<void(Machine&)> look = [](Machine&) {};

 private:
  SdlHost& window_;
};

// A window with a machine on it.
struct Session {
  Session() : watch(window), harness(machine, &watch) {
    std::string error;
    if (!window.open(&error)) {
      std::fprintf(stderr, "window-bench: cannot open the window: %s\n", error.c_str());
      std::exit(1);
    }
    machine.speaker().addListener(&window);
  }

  // Runs the game, its high scores in a directory of its own, until the script or the bench
  // ends it.
  void runGame(const std::string& script) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("piramelo-window-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    harness.setScript(
        piramelo::harness::ScriptPlayer(piramelo::harness::parseScript(script, "bench")));
    piramelo::game::state::Game game(machine, harness, piramelo::game::state::GameConfig{dir});
    try {
      piramelo::game::flow::runGame(game);
    } catch (const piramelo::machine::ProgramExit&) {
    }
    harness.finish(0);
    std::filesystem::remove_all(dir);
  }

  SdlHost window;
  Watch watch;
  Machine machine;
  piramelo::harness::Harness harness;
};

struct Mark {
  Micros wall = 0;
  Micros cpu = 0;
  Micros virtualTime = 0;
  bool set = false;
};

Mark markNow(const Machine& machine) {
  return {SdlHost::wallNow(), cpuNow(), machine.now(), true};
}

double percentOfCore(const Mark& from, const Mark& to) {
  return 100.0 * static_cast<double>(to.cpu - from.cpu) / static_cast<double>(to.wall - from.wall);
}

bool verdict(bool met) {
  std::printf("  %s\n", met ? "meets its bar" : "MISSES ITS BAR");
  return met;
}

// A minute of waiting: the title's wait for the space bar, the menu until just before it
// would start a demonstration, then a player's game (begun by an Esc put in the keyboard)
// whose first pause screen waits for ever.
bool measureIdle() {
  Session session;
  Mark title, menu, esc, pause, end;
  session.watch.look = [&](Machine& m) {
    if (!title.set && session.harness.script().visits(Point::Title) > 0) title = markNow(m);
    if (!menu.set && session.harness.script().visits(Point::Menu) > 0) menu = markNow(m);
    if (menu.set && !esc.set && m.now() >= menu.virtualTime + kMenuWait) {
      m.keyboard().push(std::string(1, piramelo::machine::keys::kEsc));
      esc = markNow(m);
    }
    if (!pause.set && session.harness.script().visits(Point::Pause) > 0) pause = markNow(m);
    if (title.set && m.now() >= title.virtualTime + kMinute) {
      end = markNow(m);
      throw piramelo::machine::ProgramExit{0};
    }
  };
  session.runGame("");
  if (!end.set || !pause.set) {
    std::printf("Idle: the run did not reach the pause screen\n");
    return false;
  }
  const double percent = percentOfCore(title, end);
  std::printf("Idle: %.2f%% of one core over %.1f s of waiting (bar: under %.0f%%)\n", percent,
              millis(end.wall - title.wall) / 1000.0, kIdleBarPercent);
  std::printf(
      "  the title's wait and the menu drawn %.2f%%, the menu's wait %.2f%%, the board "
      "drawn %.2f%%, the pause screen's wait %.2f%%\n",
      percentOfCore(title, menu), percentOfCore(menu, esc), percentOfCore(esc, pause),
      percentOfCore(pause, end));
  return verdict(percent < kIdleBarPercent);
}

// From the start through the title, the menu's wait and a demonstration game, to the menu
// that follows it.
bool measurePacing() {
  Session session;
  Mark first;
  Micros worstLead = 0;
  Micros worstLag = 0;
  session.watch.look = [&](Machine& m) {
    if (!first.set) first = markNow(m);
    const Micros drift = (m.now() - first.virtualTime) - (SdlHost::wallNow() - first.wall);
    worstLead = std::max(worstLead, drift);
    worstLag = std::min(worstLag, drift);
  };
  session.runGame("on menu 2 quit\n");
  const Mark last = markNow(session.machine);
  const Micros wall = last.wall - first.wall;
  const Micros virtualTime = last.virtualTime - first.virtualTime;
  const double percent = 100.0 * static_cast<double>(wall - virtualTime) / virtualTime;
  std::printf(
      "Pacing: %.3f s of wall time for %.3f s of virtual time: %+.3f%% (bar: within %.0f%%)\n",
      millis(wall) / 1000.0, millis(virtualTime) / 1000.0, percent, kPacingBarPercent);
  std::printf("  the virtual clock ran at most %.1f ms ahead and %.1f ms behind\n",
              millis(worstLead), millis(-worstLag));
  return verdict(std::abs(percent) < kPacingBarPercent);
}

// Keys typed into the window at odd moments while a loop polls as the menu does, moves a dot
// along the bottom row all the while (so frames go out at the display's rate), and writes each
// key it gets on the screen.
class KeyLoop {
 public:
  explicit KeyLoop(Session& session) : session_(session) {
    // The moment a key reaches the keyboard buffer, and how many polls had begun by then.
    session_.watch.look = [this](Machine& m) {
      if (!arrived_ && !m.keyboard().empty()) {
        arrived_ = true;
        arrivedAfterPolls_ = polls_;
      }
    };
  }

  void run() {
    std::thread typist([this] { type(); });
    int seen = 0;
    while (seen < kKeyPresses) {
      Machine& m = session_.machine;
      ++polls_;
      const std::string key = m.pollKey();
      m.readTrigger(1);
      m.readTrigger(3);
      if (!key.empty()) answer(seen++, key);
      moveDot();
    }
    typist.join();
  }

  std::vector<Micros> typedToPolled;   // wall time from the key's sending to the poll that got it
  std::vector<long long> missedPolls;  // polls begun after the key arrived that did not get it
  std::vector<Micros> frameDelays;
  std::vector<Micros> renderTimes;

 private:
  void type() {
    for (int i = 0; i < kKeyPresses; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150 + (i * 37) % 200));
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      event.text.text[0] = static_cast<char>('a' + i % 26);
      sentAt_.store(SdlHost::wallNow());
      SDL_PushEvent(&event);
    }
  }

  void moveDot() {
    constexpr int kPollsPerStep = 10;
    constexpr int kRow = 190;
    if (polls_ % kPollsPerStep != 0) return;
    const int x = static_cast<int>(polls_ / kPollsPerStep % piramelo::machine::kScreenWidth);
    Machine& m = session_.machine;
    m.drawLine(x == 0 ? piramelo::machine::kScreenWidth - 1 : x - 1, kRow,
               x == 0 ? piramelo::machine::kScreenWidth - 1 : x - 1, kRow, 0);
    m.drawLine(x, kRow, x, kRow, 3);
  }

  // The key is seen: write it, and note when the first frame that holds it goes out.
  void answer(int n, const std::string& key) {
    Machine& m = session_.machine;
    typedToPolled.push_back(SdlHost::wallNow() - sentAt_.load());
    missedPolls.push_back(polls_ - arrivedAfterPolls_ - 1);
    arrived_ = false;
    // The frame may go out while the character is still being charged for: count from here.
    const long long frames = session_.window.counters().frames;
    const Micros drawn = SdlHost::wallNow();
    m.locate(1 + n / 40, 1 + n % 40);
    m.printText(key, false);
    // Polling on without taking keys, as the game's joystick reads do.
    while (session_.window.counters().frames == frames)
      m.readTrigger(1);
    frameDelays.push_back(session_.window.counters().lastFrameWall - drawn);
    renderTimes.push_back(session_.window.counters().lastFrameCost);
  }

  Session& session_;
  std::atomic<Micros> sentAt_{0};
  long long polls_ = 0;
  bool arrived_ = false;
  long long arrivedAfterPolls_ = 0;
};

Micros worst(const std::vector<Micros>& values) {
  return *std::max_element(values.begin(), values.end());
}

Micros median(std::vector<Micros> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool measureInput() {
  Session session;
  KeyLoop loop(session);
  loop.run();
  const long long missed = *std::max_element(loop.missedPolls.begin(), loop.missedPolls.end());
  std::printf(
      "Input: %d keys, each seen by the game at its next poll: %lld polls missed at worst "
      "(bar: 0)\n",
      kKeyPresses, missed);
  std::printf("  from sending to that poll: %.2f ms at worst, %.2f ms median\n",
              millis(worst(loop.typedToPolled)), millis(median(loop.typedToPolled)));
  std::printf(
      "  what the game draws in answer is handed to the display %.2f ms later at worst "
      "(median %.2f ms; bar: one refresh, %.1f ms)\n",
      millis(worst(loop.frameDelays)), millis(median(loop.frameDelays)), millis(kRefresh));
  std::printf("  (the renderer here then takes %.2f ms over a frame, median)\n",
              millis(median(loop.renderTimes)));
  return verdict(missed == 0 && worst(loop.frameDelays) <= kRefresh);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::printf(
        "Window figures: skipped, no display and no xvfb-run to make one (install xvfb, "
        "xauth)\n");
    return 0;
  }
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("Sound: %.1f ms from the virtual clock to the sound device (bar: under 50 ms)\n",
              millis(sdl::SdlAudio::latency()));
  bool met = sdl::SdlAudio::latency() < 50'000;
  if (only.empty() || only == "input") met = measureInput() && met;
  if (only.empty() || only == "idle") met = measureIdle() && met;
  if (only.empty() || only == "pacing") met = measurePacing() && met;
  return met ? 0 : 1;
}
