// copy_bench.cc -- storing a file into a fileecho directory of 10,000 and 100,000 files.
//
// Quiet and busy, as in platform/resolve_bench.cc: in a busy run a file is added to the
// directory (and the one added before removed) ahead of every measured copy, with plain
// file-system calls behind the platform layer's back. Beside each copy, in the same
// iterations, the raw copy of the same file (std::filesystem::copy_file) is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/copy.h"

namespace tessera::support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Numbered(std::string_view stem, int number, std::string_view extension) {
  return std::string(stem) + std::to_string(number) + std::string(extension);
}

// A fileecho directory of `count` files (ten of them *.tic) and a 4 KiB file to store.
struct Fixture {
  fs::path root;
  fs::path area;
  fs::path source;

  explicit Fixture(int count) {
    std::random_device random;
    root = fs::temp_directory_path() / ("tessera-copy-bench-" + std::to_string(random()));
    area = root / "Area";
    fs::create_directories(area);
    for (int i = 0; i < count; ++i) {
      std::ofstream(area / Numbered("qz", 100000 + i, i % (count / 10) == 0 ? ".tic" : ".zip"));
    }
    source = root / "new.zip";
    std::ofstream(source, std::ios::binary) << std::string(4096, 'x');
    // Settled, as a fileecho is between two tosses.
    fs::last_write_time(area, fs::file_time_type::clock::now() - std::chrono::hours(1));
    platform::Resolve(area.string() + "/QZ100001.ZIP");  // the first listing, untimed
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

Fixture& Area(int count) {
  static std::map<int, std::unique_ptr<Fixture>> made;
  auto& fixture = made[count];
  if (!fixture) fixture = std::make_unique<Fixture>(count);
  return *fixture;
}

// The change another program (binkd, say) makes between two operations.
class OutsideChanges {
 public:
  explicit OutsideChanges(fs::path dir) : dir_(std::move(dir)) {}
  ~OutsideChanges() { Undo(); }
  void Change() {
    std::ofstream(dir_ / Numbered("zz", number_, ".pkt"));
    if (number_ > 0) Undo();
    ++number_;
  }

 private:
  void Undo() {
    std::error_code ignored;
    fs::remove(dir_ / Numbered("zz", number_ - 1, ".pkt"), ignored);
  }
  fs::path dir_;
  int number_ = 0;
};

// Times `store(i)`, and `raw(i)` beside it; `tidy(i)` runs untimed after both. Reported
// beside the time: "raw_us", the raw copy's time, and "x_raw", the ratio of the two.
template <typename Store, typename Raw, typename Tidy>
void Measure(benchmark::State& state, Fixture& fixture, Store store, Raw raw, Tidy tidy) {
  std::unique_ptr<OutsideChanges> outside;
  if (state.range(1) != 0) outside = std::make_unique<OutsideChanges>(fixture.area);
  double ours = 0, theirs = 0;
  int i = 0;
  for (auto _ : state) {
    if (outside) outside->Change();
    auto start = Clock::now();
    raw(i);
    auto middle = Clock::now();
    if (outside) outside->Change();
    auto before = Clock::now();
    if (!store(i)) state.SkipWithError("copy failed");
    double took = std::chrono::duration<double>(Clock::now() - before).count();
    theirs += std::chrono::duration<double>(middle - start).count();
    ours += took;
    state.SetIterationTime(took);
    tidy(i++);
  }
  state.counters["raw_us"] = theirs * 1e6 / static_cast<double>(state.iterations());
  state.counters["x_raw"] = ours / theirs;
}

void RawCopy(const Fixture& fixture, int i) {
  fs::copy_file(fixture.source, fixture.area / Numbered("raw", i, ".zip"));
}

void RemoveRawCopy(const Fixture& fixture, int i) {
  std::error_code ignored;
  fs::remove(fixture.area / Numbered("raw", i, ".zip"), ignored);
}

// A TIC with a Replaces line: the file replaces the one stored before it, which the mask
// "FECHO*.ZIP" finds among all the others.
void BM_copy_with_sure_swap_mask(benchmark::State& state) {
  Fixture& fixture = Area(static_cast<int>(state.range(0)));
  const std::string area = fixture.area.string();
  CopySettings settings;
  Measure(
      state, fixture,
      [&](int i) {
        return Copy(fixture.source.string(), area + Numbered("/FECHO", i, ".ZIP"), "FECHO*.ZIP",
                    CopyMode::kCopy, Overwrite::kNo, "", settings);
      },
      [&](int i) { RawCopy(fixture, i); }, [&](int i) { RemoveRawCopy(fixture, i); });
  std::vector<platform::DirEntry> left;
  platform::FindFiles(area, "FECHO*.ZIP", &left);
  for (const platform::DirEntry& entry : left) platform::RemoveFile(area + "/" + entry.name);
}

// A plain copy in the moments after a search of the same directory (each tidying up
// ends with one).
void BM_copy_after_search(benchmark::State& state) {
  Fixture& fixture = Area(static_cast<int>(state.range(0)));
  const std::string area = fixture.area.string();
  CopySettings settings;
  std::vector<platform::DirEntry> found;
  platform::FindFiles(area, "*.TIC", &found);
  Measure(
      state, fixture,
      [&](int i) {
        return Copy(fixture.source.string(), area + Numbered("/PLAIN", i, ".ZIP"), "",
                    CopyMode::kCopy, Overwrite::kNo, "", settings);
      },
      [&](int i) { RawCopy(fixture, i); },
      [&](int i) {
        RemoveRawCopy(fixture, i);
        platform::RemoveFile(area + Numbered("/PLAIN", i, ".ZIP"));
        platform::FindFiles(area, "*.TIC", &found);
      });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"files", "busy"})->UseManualTime()->Unit(benchmark::kMicrosecond);
  for (int files : {10000, 100000}) {
    for (int busy : {0, 1}) b->Args({files, busy});
  }
}

BENCHMARK(BM_copy_with_sure_swap_mask)->Apply(Sizes);
BENCHMARK(BM_copy_after_search)->Apply(Sizes);

}  // namespace
}  // namespace tessera::support

BENCHMARK_MAIN();
