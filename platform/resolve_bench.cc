// resolve_bench.cc -- the directory cache on big directories, beside the raw system calls.
//
// Every case runs on a directory of 10,000 and of 100,000 files, quiet and busy: in a
// busy run another process adds a file (and removes the one it added before) ahead of
// every measured operation, as binkd does while the toss works. Only the operation is
// timed, and beside it, in the same iterations, the raw system call it stands for.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/posix/test_dir.h"

namespace tessera::platform {
namespace {

constexpr int kTicFiles = 10;  // the matches of "*.TIC"

std::string Name(const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// A directory "Big" of `count` lower-case names, kTicFiles of them *.tic, the rest
// *.zip, inside a small parent. Built once per size for the whole run.
struct BigDirectory {
  testing::TestDir parent;
  std::string path;
  int count;

  explicit BigDirectory(int files) : path(parent / "Big"), count(files) {
    mkdir(path.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
      const char* format = i % (count / kTicFiles) == 0 ? "%s/qz%06d.tic" : "%s/qz%06d.zip";
      char name[256];
      std::snprintf(name, sizeof name, format, path.c_str(), i);
      close(open(name, O_WRONLY | O_CREAT, 0644));
    }
    testing::AgeDirectory(path);
    testing::AgeDirectory(parent.path());
  }
  // The name of file `i` as the system spells it: upper case.
  std::string Upper(int i) const {
    return path + Name(i % (count / kTicFiles) == 0 ? "/QZ%06d.TIC" : "/QZ%06d.ZIP", i);
  }
  std::string Lower(int i) const {
    return path + Name(i % (count / kTicFiles) == 0 ? "/qz%06d.tic" : "/qz%06d.zip", i);
  }
};

BigDirectory& Directory(int count) {
  static std::map<int, std::unique_ptr<BigDirectory>> made;
  auto& dir = made[count];
  if (!dir) {
    dir = std::make_unique<BigDirectory>(count);
    Resolve(dir->Upper(1));  // the first listing, paid before any timed operation
  }
  return *dir;
}

// A second process that adds a file to a directory on request, with plain system calls,
// and removes the one it added before, so the directory keeps its size.
class OutsideWriter {
 public:
  explicit OutsideWriter(const std::string& dir) {
    int ask[2], done[2];
    if (pipe(ask) != 0 || pipe(done) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ask[1]);
      close(done[0]);
      Serve(dir, ask[0], done[1]);
    }
    close(ask[0]);
    close(done[1]);
    ask_ = ask[1];
    done_ = done[0];
  }
  ~OutsideWriter() {
    if (child_ <= 0) return;
    close(ask_);
    close(done_);
    waitpid(child_, nullptr, 0);
  }
  // Returns once the other process has made its change.
  void Change() {
    char byte = 1;
    if (write(ask_, &byte, 1) == 1) (void)!read(done_, &byte, 1);
  }

 private:
  [[noreturn]] static void Serve(const std::string& dir, int ask, int done) {
    char byte;
    int number = 0;
    while (read(ask, &byte, 1) == 1) {
      close(open((dir + Name("/zz%07d.pkt", number)).c_str(), O_WRONLY | O_CREAT, 0644));
      if (number > 0) unlink((dir + Name("/zz%07d.pkt", number - 1)).c_str());
      ++number;
      (void)!write(done, &byte, 1);
    }
    if (number > 0) unlink((dir + Name("/zz%07d.pkt", number - 1)).c_str());
    _exit(0);
  }

  pid_t child_ = -1;
  int ask_ = -1;
  int done_ = -1;
};

using Clock = std::chrono::steady_clock;

template <typename Call>
double Seconds(Call call) {
  auto start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reported beside the time: "raw_us", the raw call's time in microseconds, and "x_raw",
// how many times the raw call's time the operation took.
void Report(benchmark::State& state, double ours, double theirs) {
  state.counters["raw_us"] = theirs * 1e6 / static_cast<double>(state.iterations());
  state.counters["x_raw"] = ours / theirs;
}

// Times `operation(i)` and, beside it in the same iteration, `raw(i)`: the system call
// it stands for. In a busy run the other process changes the directory before each.
template <typename Operation, typename Raw>
void Measure(benchmark::State& state, const std::string& dir, Operation operation, Raw raw) {
  std::unique_ptr<OutsideWriter> writer;
  if (state.range(1) != 0) {
    writer = std::make_unique<OutsideWriter>(dir);
  } else {
    testing::AgeDirectory(dir);  // quiet: no change for an hour
    Resolve(dir + "/SETTLED.CHK");
  }
  double ours = 0, theirs = 0;
  int i = 0;
  for (auto _ : state) {
    if (writer) writer->Change();
    theirs += Seconds([&] { raw(i); });
    if (writer) writer->Change();
    double took = Seconds([&] { operation(i); });
    ours += took;
    state.SetIterationTime(took);
    ++i;
  }
  Report(state, ours, theirs);
}

int Spread(int i, int count) { return static_cast<int>((i * 7919LL) % count); }

void ReadAll(const std::string& dir) {
  int seen = 0;
  DIR* handle = opendir(dir.c_str());
  while (readdir(handle) != nullptr) ++seen;
  closedir(handle);
  benchmark::DoNotOptimize(seen);
}

// The first lookup in a directory the cache has not seen: it is renamed outside the
// layer before every run, so the lookup reads it afresh. Raw: readdir of it.
void BM_first_listing(benchmark::State& state) {
  BigDirectory& big = Directory(static_cast<int>(state.range(0)));
  std::string current = big.path;
  int round = 0;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    std::string next = big.parent / Name("Big%d", ++round);
    rename(current.c_str(), next.c_str());
    current = next;
    Resolve(big.parent / "OTHER");  // the cache hears of the rename
    theirs += Seconds([&] { ReadAll(current); });
    double took = Seconds([&] { benchmark::DoNotOptimize(Resolve(current + "/QZ000001.ZIP")); });
    ours += took;
    state.SetIterationTime(took);
  }
  Report(state, ours, theirs);
  rename(current.c_str(), big.path.c_str());
  Resolve(big.Upper(1));
}

// Stat of a name spelt in upper case, found as its lower-case file. Raw: stat of that
// file by its real name.
void BM_hit(benchmark::State& state) {
  BigDirectory& big = Directory(static_cast<int>(state.range(0)));
  Measure(
      state, big.path,
      [&](int i) {
        DirEntry entry;
        if (!Stat(big.Upper(Spread(i, big.count)), &entry)) state.SkipWithError("not found");
      },
      [&](int i) {
        struct stat st;
        benchmark::DoNotOptimize(stat(big.Lower(Spread(i, big.count)).c_str(), &st));
      });
}

// Stat of a name that is not there. Raw: stat of it.
void BM_miss(benchmark::State& state) {
  BigDirectory& big = Directory(static_cast<int>(state.range(0)));
  Measure(
      state, big.path,
      [&](int i) {
        DirEntry entry;
        if (Stat(big.path + Name("/NEW%06d.TIC", i), &entry)) state.SkipWithError("found");
      },
      [&](int i) {
        struct stat st;
        benchmark::DoNotOptimize(stat((big.path + Name("/OLD%06d.TIC", i)).c_str(), &st));
      });
}

// FindFiles "*.TIC", which matches ten files. Raw: readdir of the directory, the least
// that answering from a fresh listing costs.
void BM_search_tic(benchmark::State& state) {
  BigDirectory& big = Directory(static_cast<int>(state.range(0)));
  std::vector<DirEntry> entries;
  Measure(
      state, big.path,
      [&](int) {
        FindFiles(big.path, "*.TIC", &entries);
        if (entries.size() != kTicFiles) state.SkipWithError("wrong number of matches");
      },
      [&](int) { ReadAll(big.path); });
}

// Filling a directory the run has just made: each new name is a miss, and must not
// re-read the growing directory.
void BM_create_in_new_directory(benchmark::State& state) {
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

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"files", "busy"})->UseManualTime();
  for (int files : {10000, 100000}) {
    for (int busy : {0, 1}) b->Args({files, busy});
  }
}

BENCHMARK(BM_first_listing)
    ->ArgNames({"files", "busy"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);
BENCHMARK(BM_hit)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_miss)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_search_tic)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_create_in_new_directory)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera::platform

BENCHMARK_MAIN();
