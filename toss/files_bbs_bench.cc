// files_bbs_bench.cc -- cost of putting one stored file into a FILES.BBS list of 200 or 20,000
// entries.
//
// A new file (no older entry of it in the list) is appended and the list is left alone: its
// cost must not grow with the list. The first file of a run pays for reading the list once.
// For comparison: the line-by-line rewrite of the whole list that the duplicate pass makes
// for every file when nothing spares it, and a replaced file, which needs that rewrite.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "toss/bench_support.h"
#include "toss/files_bbs.h"
#include "toss/files_bbs_dedupe.h"

namespace tessera::toss {
namespace {

const std::string kIndent(14, ' ');

// A list of `entries` files, each with a second description line.
std::string ListOf(int64_t entries) {
  std::string list;
  for (int64_t i = 0; i < entries; ++i) {
    list += "F" + std::to_string(100000 + i) + ".ZIP Description of file number " +
            std::to_string(i) + "\r\n" + kIndent + "and its second line\r\n";
  }
  return list;
}

// The setup and one fileecho directory whose FILES.BBS holds range(0) entries.
class Area {
 public:
  explicit Area(int64_t entries) {
    support::SetLogSink(nullptr);
    setup_.files_bbs = support::NewList();
    support::ListAppend(setup_.files_bbs, support::CopyText("FILES.BBS"));
    setup_.start_files_bbs = 14;
    Reset(entries);
  }
  ~Area() { support::DisposeList(setup_.files_bbs, nullptr); }

  void Reset(int64_t entries) { platform::WriteFileAtomically(List(), ListOf(entries)); }
  std::string List() const { return dir_.path() + "/FILES.BBS"; }

  // The entry of `file` (two description lines) put into the list.
  void Put(const std::string& file, FilesBbsIndex* index) {
    TicPtr tic = NewTicRecord();
    tic->file = ReplaceText(tic->file, file);
    tic->size = 123456;
    tic->long_description = support::NewList();
    AppendText(tic->long_description, "A new file of the benchmark");
    AppendText(tic->long_description, "with a second line");
    PutDescriptionInLists(setup_, dir_.path(), tic.get(), index);
  }

 private:
  BenchDir dir_;
  TsSetup setup_{};
};

void BM_NewFileInARun(benchmark::State& state) {
  Area area(state.range(0));
  FilesBbsIndex index;
  area.Put("FIRST.ZIP", &index);  // the run's first file reads the list
  int64_t number = 0;
  for (auto _ : state) area.Put("NEW" + std::to_string(number++) + ".ZIP", &index);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewFileInARun)->Arg(200)->Arg(20000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FirstNewFileOfARun(benchmark::State& state) {
  Area area(state.range(0));
  int64_t number = 0;
  for (auto _ : state) {
    FilesBbsIndex index;
    area.Put("NEW" + std::to_string(number++) + ".ZIP", &index);
    state.PauseTiming();
    area.Reset(state.range(0));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstNewFileOfARun)
    ->Arg(200)
    ->Arg(20000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A file whose older entry is in the list: the pass rewrites the list.
void BM_ReplacedFile(benchmark::State& state) {
  Area area(state.range(0));
  FilesBbsIndex index;
  for (auto _ : state) area.Put("F100000.ZIP", &index);
}
BENCHMARK(BM_ReplacedFile)->Arg(200)->Arg(20000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// What every file cost when the pass always copied the list line by line into a temporary file
// that then took its name (no sync, as the written procedure did it).
void BM_LineByLineRewrite(benchmark::State& state) {
  Area area(state.range(0));
  const std::string temp = area.List() + ".$$$";
  for (auto _ : state) {
    std::vector<std::string> lines;
    ReadListLines(area.List(), &lines);
    std::string contents;
    for (const std::string& line : DropLaterEntries(lines, "NEW.ZIP", 14))
      contents += line + "\r\n";
    platform::File file;
    file.Open(temp, platform::OpenMode::kCreate);
    file.Write(contents);
    file.Close();
    platform::RenameFile(temp, area.List());
  }
}
BENCHMARK(BM_LineByLineRewrite)
    ->Arg(200)
    ->Arg(20000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessera::toss

BENCHMARK_MAIN();
