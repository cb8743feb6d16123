// resolve_bench.cc -- the cost of one case-insensitive lookup by directory size.
#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

// A directory of `count` lower-case names and the same names in upper case.
struct Fixture {
  testing::TestDir dir;
  std::vector<std::string> upper_names;
  std::vector<std::string> missing_names;

  explicit Fixture(int count) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "qz%06d.tic", i);
      dir.Touch(name);
      std::snprintf(name, sizeof name, "QZ%06d.TIC", i);
      upper_names.push_back(dir / name);
      std::snprintf(name, sizeof name, "NEW%06d.TIC", i);
      missing_names.push_back(dir / name);
    }
    // Settled, as an inbound is between two mailer sessions.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, dir.path().c_str(), times, 0);
    Resolve(upper_names.front());  // the first lookup lists the directory
  }
};

void ResolveAll(benchmark::State& state, bool existing) {
  Fixture fixture(static_cast<int>(state.range(0)));
  const auto& names = existing ? fixture.upper_names : fixture.missing_names;
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(Resolve(name));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_ResolveCaseMismatched(benchmark::State& state) { ResolveAll(state, true); }
void BM_ResolveMissing(benchmark::State& state) { ResolveAll(state, false); }

BENCHMARK(BM_ResolveCaseMismatched)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveMissing)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The first listing of a directory: paid once per directory and run.
void BM_ListDirectory(benchmark::State& state) {
  Fixture fixture(static_cast<int>(state.range(0)));
  std::vector<DirEntry> entries;
  for (auto _ : state) FindFiles(fixture.dir.path(), "*.TIC", &entries);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ListDirectory)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Filling a directory the run has just made: each new name is a miss, and must not
// re-read the growing directory.
void BM_CreateInNewDirectory(benchmark::State& state) {
  testing::TestDir dir;
  int batch = 0;
  for (auto _ : state) {
    std::string target = dir / ("BATCH" + std::to_string(batch++));
    MakeDirectory(target);
    for (int64_t i = 0; i < state.range(0); ++i) {
      File file;
      file.Open(target + "/FILE" + std::to_string(i) + ".ZIP", OpenMode::kCreateNew);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CreateInNewDirectory)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera::platform

BENCHMARK_MAIN();
