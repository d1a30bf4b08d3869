// SPDX-License-Identifier: MIT
// The goals of the program as a user or a test meets it: the real program started as a whole
// process, each figure repeated for its median and spread and printed beside its goal.
//
//   piramelo-process-bench PIRAMELO PIRAMELO-WINDOW
//
// Headless: a start to the end of the title's wait, and a virtual hour of unattended play with
// and without the trace. Window (needs a display; bench/window/run.sh makes a virtual one): the
// share of a core the whole process takes while the title draws, while the game only waits and
// during play, at 1x and 4x, and how soon the first frame goes out.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Micros = long long;

Micros wallNow() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  using std::chrono::steady_clock;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Spread {
  double median = 0;
  double low = 0;
  double high = 0;
};

Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

// --- Child processes ---------------------------------------------------------------------

struct Child {
  pid_t pid = -1;
  Micros started = 0;
};

// Starts `args` with the extra environment `env`, its output and errors into `log`.
Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment(env);
  for (char** e = environ; *e != nullptr; ++e)
    environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  Child child;
  child.started = wallNow();
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "process-bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

struct Ended {
  int code = -1;
  Micros wall = 0;
  long maxRssKb = 0;
};

Ended waitFor(const Child& child) {
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  Ended ended;
  ended.wall = wallNow() - child.started;
  ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ended.maxRssKb = usage.ru_maxrss;
  return ended;
}

// Processor time of every thread of a running process so far, from the scheduler's counts.
Micros cpuOf(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  Micros total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    long long nanos = 0;
    if (stat >> nanos) total += nanos / 1000;
  }
  closedir(dir);
  return total;
}

int threadsOf(pid_t pid) {
  int n = 0;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir))
    n += entry->d_name[0] != '.' ? 1 : 0;
  closedir(dir);
  return n;
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- Goals -------------------------------------------------------------------------------

int failures = 0;

void goal(const char* what, const Spread& s, const char* unit, bool atMost, double bar, int runs) {
  const bool met = atMost ? s.median <= bar : s.median >= bar;
  if (!met) ++failures;
  std::printf("  %-44s %12.2f %-3s (%.2f .. %.2f, %d runs)   goal %s %.2f %-3s %s\n", what,
              s.median, unit, s.low, s.high, runs, atMost ? "<=" : ">=", bar, unit,
              met ? "PASS" : "FAIL");
}

struct Setup {
  std::string program;
  std::string windowProgram;
  std::filesystem::path dir;
  // A folder in memory when the system has one (/dev/shm), else `dir`: the traced hour's goal
  // is the program's own cost, not how long this machine's disk takes to make 2.8 MB durable.
  std::filesystem::path memoryDir;
};

// A figure without a goal, printed in the goals' layout.
void figure(const char* what, const Spread& s, const char* unit, int runs) {
  std::printf("  %-44s %12.2f %-3s (%.2f .. %.2f, %d runs)\n", what, s.median, unit, s.low, s.high,
              runs);
}

std::filesystem::path memoryFolder(const std::string& name, const std::filesystem::path& fallback) {
  std::error_code code;
  const std::filesystem::path shm = "/dev/shm";
  if (!std::filesystem::is_directory(shm, code)) return fallback;
  const std::filesystem::path dir = shm / name;
  std::filesystem::create_directories(dir, code);
  return code ? fallback : dir;
}

// Whole-process wall times of one headless run, repeated.
std::vector<double> headlessRuns(const Setup& setup, const std::vector<std::string>& extra,
                                 int runs) {
  std::vector<double> walls;
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> args = {setup.program, "--headless", "--dir", setup.dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Ended ended = waitFor(spawn(args, {}, setup.dir / "log.txt"));
    if (ended.code != 0) {
      std::fprintf(stderr, "process-bench: %s ended with %d:\n%s", setup.program.c_str(),
                   ended.code, readAll(setup.dir / "log.txt").c_str());
      std::exit(1);
    }
    walls.push_back(static_cast<double>(ended.wall));
  }
  return walls;
}

void measureHeadless(const Setup& setup) {
  std::printf("Headless, the whole process (%s):\n", setup.program.c_str());
  {
    std::ofstream(setup.dir / "menu.script") << "on menu quit\n";
    std::vector<double> ms;
    for (double wall : headlessRuns(setup, {"--script", (setup.dir / "menu.script").string()}, 41))
      ms.push_back(wall / 1000.0);
    goal("start to the end of the title's wait", spreadOf(ms), "ms", true, 3.0, 41);
  }
  constexpr double kHourMicros = 3'600'000'000.0;
  const bool inMemory = setup.memoryDir != setup.dir;
  const struct {
    const char* what;
    std::vector<std::string> extra;
    double bar;  // 0: a figure without a goal
  } hours[] = {
      {"virtual hour, untraced: times real time", {}, 150'000},
      {inMemory ? "virtual hour, traced (in memory): times real"
                : "virtual hour, traced: times real time",
       {"--trace", (setup.memoryDir / "t.jsonl").string()},
       100'000},
      {"the same, traced onto the disk: times real",
       {"--trace", (setup.dir / "t.jsonl").string()},
       0},
  };
  for (const auto& hour : hours) {
    if (hour.bar == 0 && !inMemory) continue;
    constexpr int kRuns = 11;
    std::vector<double> ratios;
    for (double wall : headlessRuns(setup, hour.extra, kRuns))
      ratios.push_back(kHourMicros / wall);
    if (hour.bar == 0) {
      figure(hour.what, spreadOf(ratios), "x", kRuns);
    } else {
      goal(hour.what, spreadOf(ratios), "x", false, hour.bar, kRuns);
    }
  }
}

// A session of about an hour whose last game enters the table: demonstration games until a key
// hands one over, Space at every pause, and a name. Its replay is then checked, a whole
// process each time, as a player's `piramelo --verify` checks it.
void measureVerify(const Setup& setup) {
  std::ofstream script(setup.dir / "hour.script");
  constexpr long kHandOver = 3'500'000;
  script << "at " << kHandOver << " key esc\n";
  for (int k = 1; k < 120; ++k)
    script << "at " << kHandOver + k * 3000 << " key space\n";
  script << "on ask key y\non line type Bench\non line key enter\nat 4200000 quit\n";
  script.close();
  headlessRuns(setup, {"--script", (setup.dir / "hour.script").string(), "--max-ms", "5000000"}, 1);
  std::filesystem::path replay;
  for (const auto& entry : std::filesystem::directory_iterator(setup.dir / "replays"))
    replay = entry.path();
  constexpr int kRuns = 21;
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const Ended ended =
        waitFor(spawn({setup.program, "--verify", replay.string()}, {}, setup.dir / "log.txt"));
    if (ended.code != 0) {
      std::fprintf(stderr, "process-bench: --verify ended with %d:\n%s", ended.code,
                   readAll(setup.dir / "log.txt").c_str());
      std::exit(1);
    }
    ms.push_back(static_cast<double>(ended.wall) / 1000.0);
  }
  goal("--verify of a replay of an hour's session", spreadOf(ms), "ms", true, 50.0, kRuns);
}

// --- Window ------------------------------------------------------------------------------

// Stretches of the virtual clock of an unattended run, from the headless program's own
// records: the title drawn, its wait, the menu's wait, play in the demonstration game.
struct Phase {
  const char* name;
  double from;  // seconds on the virtual clock
  double to;
  double slice;
};

constexpr Phase kPhases[] = {
    {"title drawing", 1.9, 3.7, 0.3},
    {"idle: the title's wait", 4.2, 13.2, 1.0},
    {"idle: the menu's wait", 13.8, 23.3, 1.0},
    {"play", 32.5, 38.5, 1.0},
};
constexpr double kWindowRunSeconds = 39.0;

struct FirstFrame {
  bool seen = false;
  Micros at = 0;
  std::string renderer;
};

FirstFrame firstFrameIn(const std::string& log) {
  FirstFrame frame;
  const std::string mark = "piramelo: first frame at ";
  const std::size_t at = log.find(mark);
  if (at == std::string::npos) return frame;
  std::istringstream line(log.substr(at + mark.size()));
  std::string us, drawnBy;
  line >> frame.at >> us >> drawnBy >> drawnBy >> frame.renderer;
  frame.seen = true;
  return frame;
}

FirstFrame waitForFirstFrame(const std::filesystem::path& log, Micros started) {
  while (wallNow() - started < 10'000'000) {
    const FirstFrame frame = firstFrameIn(readAll(log));
    if (frame.seen) return frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

std::vector<std::string> windowArgs(const Setup& setup, int scale, double seconds) {
  return {setup.windowProgram,
          "--scale",
          std::to_string(scale),
          "--dir",
          setup.dir.string(),
          "--max-ms",
          std::to_string(static_cast<long long>(seconds * 1000))};
}

const std::vector<std::string> kWindowEnv = {"SDL_AUDIODRIVER=dummy",
                                             "PIRAMELO_REPORT_FIRST_FRAME=1"};

void measureFirstFrame(const Setup& setup, int scale) {
  // The first frame waits mostly on SDL's start and the X server, which vary by a third from
  // run to run: enough runs for a steady median.
  constexpr int kRuns = 15;
  std::vector<double> ms;
  std::string renderer;
  for (int i = 0; i < kRuns; ++i) {
    const std::filesystem::path log = setup.dir / "window.txt";
    const Child child = spawn(windowArgs(setup, scale, 0.3), kWindowEnv, log);
    waitFor(child);
    const FirstFrame frame = firstFrameIn(readAll(log));
    if (!frame.seen) {
      std::printf("  the window gave no first frame:\n%s", readAll(log).c_str());
      ++failures;
      return;
    }
    renderer = frame.renderer;
    ms.push_back(static_cast<double>(frame.at - child.started) / 1000.0);
  }
  const std::string what = "first frame from the start, " + std::to_string(scale) + "x";
  goal(what.c_str(), spreadOf(ms), "ms", true, 60.0, kRuns);
  std::printf("    drawn by SDL's %s renderer\n", renderer.c_str());
}

void measureWindowCost(const Setup& setup, int scale) {
  const std::filesystem::path log = setup.dir / "window.txt";
  const Child child = spawn(windowArgs(setup, scale, kWindowRunSeconds), kWindowEnv, log);
  const FirstFrame frame = waitForFirstFrame(log, child.started);
  if (!frame.seen) {
    std::printf("  the window gave no first frame:\n%s", readAll(log).c_str());
    ++failures;
    waitFor(child);
    return;
  }
  // The virtual clock starts with the first frame, and the window keeps the wall clock to it.
  const auto sleepUntil = [&](double seconds) {
    const Micros at = frame.at + static_cast<Micros>(seconds * 1e6);
    const Micros now = wallNow();
    if (at > now) std::this_thread::sleep_for(std::chrono::microseconds(at - now));
  };
  std::vector<std::vector<double>> percents(std::size(kPhases));
  std::vector<double> idle;
  int threads = 0;
  for (std::size_t p = 0; p < std::size(kPhases); ++p) {
    const Phase& phase = kPhases[p];
    sleepUntil(phase.from);
    Micros wall = wallNow();
    Micros cpu = cpuOf(child.pid);
    for (double t = phase.from + phase.slice; t <= phase.to + 1e-9; t += phase.slice) {
      sleepUntil(t);
      const Micros wallThen = wallNow();
      const Micros cpuThen = cpuOf(child.pid);
      const double percent =
          100.0 * static_cast<double>(cpuThen - cpu) / static_cast<double>(wallThen - wall);
      percents[p].push_back(percent);
      if (phase.name[0] == 'i') idle.push_back(percent);
      wall = wallThen;
      cpu = cpuThen;
    }
    threads = std::max(threads, threadsOf(child.pid));
  }
  const Ended ended = waitFor(child);
  const std::string at = ", " + std::to_string(scale) + "x";
  // Play at 4x is held to the share a small redraw should cost (the changed columns of the
  // changed rows); at 1x the older, looser bar stands.
  const double bars[] = {30.0, 1.0, 1.0, scale == 4 ? 1.5 : 25.0};
  for (std::size_t p = 0; p < std::size(kPhases); ++p) {
    const std::string what = std::string(kPhases[p].name) + at + ": % of a core";
    goal(what.c_str(), spreadOf(percents[p]), "%", true, bars[p],
         static_cast<int>(percents[p].size()));
  }
  std::printf("    drawn by SDL's %s renderer; %d threads, %.1f MB at most\n",
              frame.renderer.c_str(), threads, static_cast<double>(ended.maxRssKb) / 1024.0);
}

bool haveDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: piramelo-process-bench PIRAMELO PIRAMELO-WINDOW\n");
    return 2;
  }
  const std::string name = "piramelo-process-bench-" + std::to_string(getpid());
  Setup setup{argv[1], argv[2], std::filesystem::temp_directory_path() / name, {}};
  std::filesystem::create_directories(setup.dir);
  setup.memoryDir = memoryFolder(name, setup.dir);
  measureHeadless(setup);
  measureVerify(setup);
  if (haveDisplay()) {
    std::printf("Window (%s), the whole process, sound to SDL's dummy device:\n",
                setup.windowProgram.c_str());
    for (int scale : {1, 4}) {
      measureFirstFrame(setup, scale);
      measureWindowCost(setup, scale);
    }
  } else {
    std::printf("Window: skipped, no display and no xvfb-run to make one (install xvfb, xauth)\n");
  }
  std::filesystem::remove_all(setup.dir);
  if (setup.memoryDir != setup.dir) std::filesystem::remove_all(setup.memoryDir);
  std::printf("%s\n", failures == 0 ? "Every goal met." : "Some goals missed.");
  return failures == 0 ? 0 : 1;
}
