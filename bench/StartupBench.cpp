// Start-up time: launches harmoz and a bare Qt Widgets program (BareWindow.cpp) in turns, each
// until its first window (harmoz's login dialog) has been painted, and compares the medians of
// their wall times and CPU times (the child's user + system time). Both end themselves at that
// moment because HARMOZ_EXIT_WHEN_SHOWN is set (ui/app/ExitWhenShown).
//
// Two cases: a fresh data folder (harmoz creates cfg.ini and the data file, then shows the login)
// and an existing one (made by a first run, then reused). The windows go to the X server of an
// Xvfb that the benchmark starts on a free display (xcb, as on a desktop); without Xvfb they go
// to $DISPLAY, and without either to Qt's offscreen platform.
//
//   harmoz_startup_bench               15 pairs per case; fails when a ratio of medians exceeds 1.5
//   harmoz_startup_bench --smoke       3 pairs per case: proves that both programs come up and end
//   --pairs=N  --max-ratio=R  --offscreen  --harmoz=PATH  --bare=PATH
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kTimeoutMilliseconds = 60000;

struct TOptions {
  int Pairs = 15;
  double MaxRatio = 1.5;
  bool Smoke = false;
  bool Offscreen = false;
  std::string Harmoz = HARMOZ_PROGRAM;
  std::string Bare = BARE_PROGRAM;
};

struct TSample {
  double WallMs = 0;
  double CpuMs = 0;
};

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Milliseconds(const timeval& time) {
  return time.tv_sec * 1e3 + time.tv_usec / 1e3;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// The environment of the children: ours with the given variables replaced.
class TEnvironment {
 public:
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }
  std::vector<std::string> With(const std::map<std::string, std::string>& more) const {
    std::map<std::string, std::string> all = values_;
    for (const auto& [name, value] : more) all[name] = value;
    std::vector<std::string> lines;
    for (char** entry = environ; *entry; ++entry) {
      const std::string line = *entry;
      const std::string name = line.substr(0, line.find('='));
      if (!all.count(name)) lines.push_back(line);
    }
    for (const auto& [name, value] : all) lines.push_back(name + "=" + value);
    return lines;
  }

 private:
  std::map<std::string, std::string> values_;
};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs a program until it ends; nullopt (with the reason on stderr) when it fails or hangs.
std::optional<TSample> Launch(const std::string& program, std::vector<std::string> environment,
                              const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> arguments{program};
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const double start = Now();
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), std::strerror(failed));
    return std::nullopt;
  }
  // A pidfd tells the end without a polling interval in the wall time.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = true;
  if (pidfd >= 0) {
    pollfd wait{pidfd, POLLIN, 0};
    ended = poll(&wait, 1, kTimeoutMilliseconds) == 1;
    close(pidfd);
  }
  const double end = Now();
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s; its output:\n%s\n", program.c_str(),
                 !ended ? "did not show its window in time" : "ended with a failure",
                 Tail(log).c_str());
    return std::nullopt;
  }
  return TSample{end - start, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

// An Xvfb of our own on the first free display, stopped when the benchmark ends.
class TVirtualScreen {
 public:
  bool Start() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd",  fd,          "-screen",
                                       "0",    "1366x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv = Pointers(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed) {
      close(pipeFds[0]);
      pid_ = 0;
      return false;
    }
    char text[32] = {};
    std::size_t length = 0;
    pollfd ready{pipeFds[0], POLLIN, 0};
    while (length < sizeof text - 1 && poll(&ready, 1, 10000) == 1) {
      const ssize_t got = read(pipeFds[0], text + length, sizeof text - 1 - length);
      if (got <= 0) break;
      length += static_cast<std::size_t>(got);
      if (std::memchr(text, '\n', length)) break;
    }
    close(pipeFds[0]);
    if (!std::memchr(text, '\n', length)) return false;
    display_ = ":" + std::string(text, std::strcspn(text, "\n"));
    return true;
  }
  ~TVirtualScreen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

struct TSide {
  const char* Name;
  std::string Program;
  std::vector<TSample> Samples;
};

// Runs both sides in turns (who goes first alternates), each with its data folder.
bool RunCase(const char* title, bool fresh, const TOptions& options, const TEnvironment& base,
             const fs::path& scratch, bool& withinRatio) {
  TSide sides[2] = {{"harmoz", options.Harmoz, {}}, {"bare", options.Bare, {}}};
  const fs::path existing = scratch / "existing";
  int folderNumber = 0;
  auto folderFor = [&] {
    if (!fresh) return existing;
    const fs::path folder = scratch / ("fresh-" + std::to_string(folderNumber++));
    fs::create_directories(folder);
    return folder;
  };
  fs::create_directories(existing);
  // One unmeasured run of each warms the disk cache and, for the existing case, makes the folder.
  for (TSide& side : sides)
    if (!Launch(side.Program, base.With({{"HARMOZ_HOME", folderFor().string()}}), scratch / "log"))
      return false;
  for (int pair = 0; pair < options.Pairs; ++pair) {
    for (int turn = 0; turn < 2; ++turn) {
      TSide& side = sides[(pair + turn) % 2];
      const auto sample =
          Launch(side.Program, base.With({{"HARMOZ_HOME", folderFor().string()}}), scratch / "log");
      if (!sample) return false;
      side.Samples.push_back(*sample);
    }
  }
  double wall[2], cpu[2];
  std::printf("\n%s (%d pairs)\n%-8s %14s %14s\n", title, options.Pairs, "", "wall (median)",
              "CPU (median)");
  for (int i = 0; i < 2; ++i) {
    std::vector<double> walls, cpus;
    for (const TSample& sample : sides[i].Samples) {
      walls.push_back(sample.WallMs);
      cpus.push_back(sample.CpuMs);
    }
    wall[i] = Median(walls);
    cpu[i] = Median(cpus);
    std::printf("%-8s %11.1f ms %11.1f ms\n", sides[i].Name, wall[i], cpu[i]);
  }
  const double wallRatio = wall[0] / wall[1];
  const double cpuRatio = cpu[0] / cpu[1];
  std::printf("%-8s %13.2fx %13.2fx\n", "ratio", wallRatio, cpuRatio);
  if (!options.Smoke && (wallRatio > options.MaxRatio || cpuRatio > options.MaxRatio)) {
    std::printf("above %.2fx\n", options.MaxRatio);
    withinRatio = false;
  }
  return true;
}

bool ParseOptions(int argc, char* argv[], TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&](const char* prefix) -> const char* {
      const std::size_t length = std::strlen(prefix);
      return argument.compare(0, length, prefix) == 0 ? argv[i] + length : nullptr;
    };
    if (argument == "--smoke") {
      options.Smoke = true;
      options.Pairs = 3;
    } else if (argument == "--offscreen") {
      options.Offscreen = true;
    } else if (const char* pairs = value("--pairs=")) {
      options.Pairs = std::max(1, std::atoi(pairs));
    } else if (const char* ratio = value("--max-ratio=")) {
      options.MaxRatio = std::atof(ratio);
    } else if (const char* harmoz = value("--harmoz=")) {
      options.Harmoz = harmoz;
    } else if (const char* bare = value("--bare=")) {
      options.Bare = bare;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) return 2;

  TEnvironment base;
  base.Set("HARMOZ_EXIT_WHEN_SHOWN", "1");
  TVirtualScreen screen;
  if (!options.Offscreen && screen.Start()) {
    base.Set("QT_QPA_PLATFORM", "xcb");
    base.Set("DISPLAY", screen.Display());
    std::printf("platform: xcb on an Xvfb of its own (%s)\n", screen.Display().c_str());
  } else if (!options.Offscreen && std::getenv("DISPLAY")) {
    base.Set("QT_QPA_PLATFORM", "xcb");
    std::printf("platform: xcb on %s\n", std::getenv("DISPLAY"));
  } else {
    base.Set("QT_QPA_PLATFORM", "offscreen");
    std::printf("platform: offscreen\n");
  }

  char pattern[] = "/tmp/harmoz-startup-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path scratch = pattern;
  bool withinRatio = true;
  const bool ran = RunCase("fresh data folder", true, options, base, scratch, withinRatio) &&
                   RunCase("existing data folder", false, options, base, scratch, withinRatio);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ran) return 1;
  return withinRatio ? 0 : 1;
}
