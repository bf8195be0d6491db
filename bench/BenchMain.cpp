// Runs the benchmarks and prints, for every work measured on the program ("Harmoz") and on the
// plain SQLite C API ("Plain..."), the ratio of their CPU times (wall times for works named
// ".../WallTime/...", whose plain side is another process): the median of several runs that are
// interleaved in random order, so that neither the disk's flush nor another process's load swings
// a ratio.
//
//   harmoz_bench           100,000 members, 10,000 bills, five interleaved runs of each
//   harmoz_bench --long    also saving bills into a file that holds 1,000,000 bills
//   harmoz_bench --smoke   small data and one short run: proves that every benchmark works
//   harmoz_bench --search  the member search at 1,000,000 members (the shop file is built once into
//                          $HARMOZ_BENCH_CACHE, /tmp/harmoz-bench by default), indexed against
//                          reading every row, on SQLite and on the PostgreSQL of $HARMOZ_TEST_PG
//   --members=N --bills=N  other sizes, for profiling
// Google Benchmark's own options (--benchmark_filter=..., --benchmark_repetitions=...) apply.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/base/Formats.h"
#include "core/base/Product.h"

namespace {

bool IsSide(const std::string& part) {
  return part == "Harmoz" || part.rfind("Plain", 0) == 0;
}

std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(name.substr(start, slash - start));
  parts.push_back(name.substr(start));
  return parts;
}

std::string FormatSeconds(double seconds) {
  char text[32];
  if (seconds >= 0.1)
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  else if (seconds >= 1e-4)
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  else
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  return text;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        errors_.push_back(name + ": " + run.error_message);
        continue;
      }
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      std::vector<std::string> parts = Split(name);
      const auto side = std::find_if(parts.begin(), parts.end(), IsSide);
      if (side == parts.end()) continue;
      const std::string sideName = *side;
      parts.erase(side);
      std::string work;
      for (const std::string& part : parts) work += (work.empty() ? "" : "/") + part;
      // Works whose plain side is another process are compared by their wall times.
      const bool wall = name.find("/WallTime") != std::string::npos;
      cpuSeconds_[work][sideName] = (wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                                    benchmark::GetTimeUnitMultiplier(run.time_unit);
      repetitions_ = std::max<std::int64_t>(repetitions_, run.repetitions);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nProgram (Harmoz) against the plain SQLite C API, by CPU time (wall time for "
        ".../WallTime), median of %lld run(s):\n",
        static_cast<long long>(repetitions_));
    std::printf("%-30s %12s %-11s %12s %7s\n", "work", "harmoz", "baseline", "plain", "ratio");
    for (const auto& [work, sides] : cpuSeconds_) {
      const auto harmoz = sides.find("Harmoz");
      if (harmoz == sides.end()) continue;
      for (const auto& [side, seconds] : sides) {
        if (side == "Harmoz" || seconds <= 0) continue;
        std::printf("%-30s %12s %-11s %12s %7.2f\n", work.c_str(),
                    FormatSeconds(harmoz->second).c_str(), side.c_str(),
                    FormatSeconds(seconds).c_str(), harmoz->second / seconds);
      }
    }
    PrintGrowth();
    for (const std::string& error : errors_) std::printf("FAILED %s\n", error.c_str());
  }

  bool Failed() const { return !errors_.empty(); }

 private:
  // For works measured on files of several sizes (the last part of the name is the number of
  // bills): the time on each size against the time on the smallest.
  void PrintGrowth() const {
    std::map<std::string, std::map<long, const std::map<std::string, double>*>> bySize;
    for (const auto& [work, sides] : cpuSeconds_) {
      const std::size_t slash = work.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string size = work.substr(slash + 1);
      if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) continue;
      bySize[work.substr(0, slash)][std::stol(size)] = &sides;
    }
    bool header = false;
    for (const auto& [work, sizes] : bySize) {
      if (sizes.size() < 2) continue;
      if (!header) std::printf("\nGrowth with the data, CPU time against the smallest file:\n");
      header = true;
      const auto& [smallest, base] = *sizes.begin();
      for (const auto& [size, sides] : sizes) {
        if (size == smallest) continue;
        for (const auto& [side, seconds] : *sides) {
          const auto before = base->find(side);
          if (before == base->end() || before->second <= 0) continue;
          std::printf("%-20s %-8s %8ld -> %8ld bills: %12s -> %12s  x%.2f\n", work.c_str(),
                      side.c_str(), smallest, size, FormatSeconds(before->second).c_str(),
                      FormatSeconds(seconds).c_str(), seconds / before->second);
        }
      }
    }
  }

  std::map<std::string, std::map<std::string, double>> cpuSeconds_;
  std::vector<std::string> errors_;
  std::int64_t repetitions_ = 1;
};

bool HasOption(const std::vector<std::string>& arguments, const char* option) {
  for (const std::string& argument : arguments)
    if (argument.rfind(option, 0) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The heap keeps what it was given instead of handing it back and taking it again at every read
  // of 100,000 rows: page faults would otherwise weigh on whichever side runs after a big free.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  QCoreApplication application(argc, argv);
  SetProductGlobals();
  InstallProcessFormats();

  TBenchPlan& plan = BenchPlan();
  std::vector<std::string> arguments;
  int members = 0;
  int bills = 0;
  bool search = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--long") == 0)
      plan.Long = true;
    else if (std::strcmp(argv[i], "--smoke") == 0)
      plan.Smoke = true;
    else if (std::strcmp(argv[i], "--search") == 0)
      search = true;
    else if (std::strncmp(argv[i], "--members=", 10) == 0)
      members = std::atoi(argv[i] + 10);
    else if (std::strncmp(argv[i], "--bills=", 8) == 0)
      bills = std::atoi(argv[i] + 8);
    else
      arguments.emplace_back(argv[i]);
  }
  if (plan.Smoke) {
    plan.Members = 2000;
    plan.Bills = 1000;
    plan.LongBills = 5000;
  }
  if (search && !plan.Smoke) plan.Members = 1000000;
  if (members > 0) plan.Members = members;
  if (bills > 0) plan.Bills = bills;
  if (search) return RunSearchBench();
  if (!HasOption(arguments, "--benchmark_repetitions"))
    arguments.emplace_back(plan.Smoke ? "--benchmark_repetitions=1" : "--benchmark_repetitions=5");
  if (!HasOption(arguments, "--benchmark_enable_random_interleaving"))
    arguments.emplace_back("--benchmark_enable_random_interleaving=true");
  if (!HasOption(arguments, "--benchmark_display_aggregates_only"))
    arguments.emplace_back("--benchmark_display_aggregates_only=true");
  if (plan.Smoke && !HasOption(arguments, "--benchmark_min_time"))
    arguments.emplace_back("--benchmark_min_time=0.01");

  std::vector<char*> benchmarkArgv;
  for (std::string& argument : arguments) benchmarkArgv.push_back(argument.data());
  int benchmarkArgc = static_cast<int>(benchmarkArgv.size());
  benchmark::Initialize(&benchmarkArgc, benchmarkArgv.data());
  if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArgv.data())) return 2;

  RegisterMemberBenchmarks();
  RegisterStoreBenchmarks();
  RegisterExportBenchmarks();
  RegisterImportBenchmarks();
  RatioReporter reporter(isatty(STDOUT_FILENO) && !HasOption(arguments, "--benchmark_color=false"));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}
