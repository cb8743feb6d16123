// dupe_base_bench.cc -- cost of one stored file in the duplicate base as DUPELIMIT grows.
//
// Each iteration is what the toss does for a new file: the duplicate test (a miss), Add
// and Write, on a base that starts full (DUPELIMIT records on disk). The cost must not
// grow with DUPELIMIT. For comparison, the whole-base rewrite that a Write would cost if
// it wrote every record each time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/log_sink.h"
#include "toss/bench_support.h"
#include "toss/dupe_base.h"
#include "toss/dupe_file.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

std::vector<DupeRecord> FullBase(int32_t limit) {
  std::vector<DupeRecord> records;
  for (int32_t i = 0; i < limit; ++i) {
    records.push_back(RecordOf(NewDupeEntry("OLD" + std::to_string(i) + ".ZIP", "FIDO.FILES",
                                            "1A2B3C4D", "2:5020/1.0", "01 Jan 00:00:00")));
  }
  return records;
}

// A loaded base of DUPELIMIT `limit` whose file holds `limit` records.
DupeBase FullBaseIn(const BenchDir& dir, int32_t limit, DupeSync sync) {
  std::vector<DupeRecord> records = FullBase(limit);
  ReplaceDupeFile(dir.path() + "/TESSERA.DUP", dir.path() + "/TESSERA.D$$", SourceOf(records));
  return DupeBase(DupeSettings{dir.path(), 7, limit, sync});
}

TicPtr Tic(const std::string& file) {
  TicPtr tic = NewTicRecord();
  tic->file = ReplaceText(tic->file, file);
  tic->area = ReplaceText(tic->area, "FIDO.FILES");
  SetCrcText(tic.get(), "1A2B3C4D");
  return tic;
}

// range(0): DUPELIMIT; range(1): 1 syncs every Write, 0 leaves it to the caller.
void BM_StoredFile(benchmark::State& state) {
  support::SetLogSink(nullptr);
  BenchDir dir;
  DupeBase base = FullBaseIn(dir, static_cast<int32_t>(state.range(0)),
                             state.range(1) != 0 ? DupeSync::kEveryWrite : DupeSync::kByCaller);
  base.Load();
  int64_t number = 0;
  for (auto _ : state) {
    TicPtr tic = Tic("NEW" + std::to_string(number++) + ".ZIP");
    benchmark::DoNotOptimize(base.IsDuplicate(*tic));
    base.Add(tic.get());
    base.Write();
  }
  base.Close();  // after the timed loop
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredFile)
    ->ArgsProduct({{0, 1024, 16384}, {0}})
    ->Iterations(40000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoredFile)
    ->ArgsProduct({{0, 1024, 16384}, {1}})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// A duplicate found in a full base: the lookup and the refresh.
void BM_DuplicateFound(benchmark::State& state) {
  support::SetLogSink(nullptr);
  BenchDir dir;
  auto limit = static_cast<int32_t>(state.range(0));
  DupeBase base = FullBaseIn(dir, limit, DupeSync::kByCaller);
  base.Load();
  std::vector<TicPtr> tics;
  for (int32_t i = 0; i < limit; ++i) tics.push_back(Tic("OLD" + std::to_string(i) + ".ZIP"));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base.IsDuplicate(*tics[next]));
    next = (next + 1) % tics.size();
  }
}
BENCHMARK(BM_DuplicateFound)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

// What a Write costs when it rewrites the whole base.
void BM_WholeBaseRewrite(benchmark::State& state) {
  BenchDir dir;
  std::vector<DupeRecord> records = FullBase(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    ReplaceDupeFile(dir.path() + "/TESSERA.DUP", dir.path() + "/TESSERA.D$$", SourceOf(records));
  }
}
BENCHMARK(BM_WholeBaseRewrite)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessera::toss

BENCHMARK_MAIN();
