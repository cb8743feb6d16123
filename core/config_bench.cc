// config_bench.cc -- readconfig + parseconfig + disposeconfig of CORE.DLL on generated large nodes.
//
// TESSERA_BENCH_NODES names the node directories (":"-separated) that bench/gen_large_node.py
// and bench/gen_partial_node.py wrote; TESSERA_BIN_DIR the folder of CORE.DLL. bench/config.sh
// sets both. Per node:
//   TextMode           the index files are removed before each run: the text is parsed and
//                      the index written, as on the first run after a change;
//   IndexMode          the index is current: the lists come from the *.CIX files;
//   RawIndexRead       the raw figure beside IndexMode: every byte of the six index files
//                      read in blocks of 1 MiB, and nothing done with them;
//   FileechoIndexRead  what the load reads of FILEECHO.CIX (ReadFileechoIndex alone);
//   IndexWrite         WriteIndexFiles alone, to tell the text parse from the writing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/core_host_test_support.h"
#include "core/index_files.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "support/paths.h"

namespace tessera::core {
namespace {

using testing::CoreHost;

// One full cycle as the programs run it.
void RunCycle(CoreHost& host, const std::string& home) {
  CoreHost::Calls().clear();
  host.Run(home);
  benchmark::DoNotOptimize(host.setup().fileechos);
  host.Dispose();
}

void SetCounters(benchmark::State& state, CoreHost& host, const std::string& home) {
  host.Run(home);
  state.counters["fileechos"] = support::ListCount(host.setup().fileechos);
  state.counters["links"] = support::ListCount(host.setup().links);
  host.Dispose();
}

// One cycle that leaves a current index (a text run writes it when it is missing).
bool PrepareIndex(benchmark::State& state, CoreHost& host, const std::string& home) {
  if (!host.loaded()) {
    state.SkipWithError("CORE.DLL not found (TESSERA_BIN_DIR)");
    return false;
  }
  RunCycle(host, home);
  return true;
}

void TextMode(benchmark::State& state, const std::string& home) {
  CoreHost host;
  if (!host.loaded()) return state.SkipWithError("CORE.DLL not found (TESSERA_BIN_DIR)");
  for (auto _ : state) {
    state.PauseTiming();
    DeleteIndexFiles(home);
    state.ResumeTiming();
    RunCycle(host, home);
  }
  SetCounters(state, host, home);
}

void IndexMode(benchmark::State& state, const std::string& home) {
  CoreHost host;
  if (!PrepareIndex(state, host, home)) return;
  for (auto _ : state) RunCycle(host, home);
  if (CoreHost::Logged("*CORE.DLL: Save index config file."))
    state.SkipWithError("the index was not current");
  SetCounters(state, host, home);
}

void RawIndexRead(benchmark::State& state, const std::string& home) {
  CoreHost host;
  if (!PrepareIndex(state, host, home)) return;
  std::vector<unsigned char> buffer(std::size_t{1} << 20);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (IndexFile index_file : kIndexFiles) {
      platform::File file;
      if (!file.Open(IndexFilePath(home, index_file), platform::OpenMode::kRead)) continue;
      for (int64_t n; (n = file.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0;)
        bytes += n;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(bytes);
}

void FileechoIndexRead(benchmark::State& state, const std::string& home) {
  CoreHost host;
  if (!PrepareIndex(state, host, home)) return;
  int64_t links = 0;
  for (auto _ : state) {
    ReadFileechoIndex(home, [&](const FileechoBlock& block) { links += block.links[0].zone; });
  }
  benchmark::DoNotOptimize(links);
}

void IndexWrite(benchmark::State& state, const std::string& home) {
  CoreHost host;
  if (!host.loaded()) return state.SkipWithError("CORE.DLL not found (TESSERA_BIN_DIR)");
  DeleteIndexFiles(home);
  host.Run(home);
  for (auto _ : state) WriteIndexFiles(home, host.setup(), 'A');
  host.Dispose();
}

std::vector<std::string> NodeDirectories() {
  std::vector<std::string> nodes;
  const std::string list = platform::GetEnvironment("TESSERA_BENCH_NODES");
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) nodes.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return nodes;
}

}  // namespace
}  // namespace tessera::core

int main(int argc, char** argv) {
  using namespace tessera::core;
  benchmark::Initialize(&argc, argv);
  const std::vector<std::string> nodes = NodeDirectories();
  if (nodes.empty()) {
    std::printf(
        "config_bench: no nodes; bench/config.sh generates them and sets TESSERA_BENCH_NODES\n");
    return 0;
  }
  using Benchmark = void (*)(benchmark::State&, const std::string&);
  const std::pair<const char*, Benchmark> benchmarks[] = {{"TextMode", TextMode},
                                                          {"IndexMode", IndexMode},
                                                          {"RawIndexRead", RawIndexRead},
                                                          {"FileechoIndexRead", FileechoIndexRead},
                                                          {"IndexWrite", IndexWrite}};
  for (const std::string& home : nodes) {
    const std::string name = tessera::support::FileNameOf(home);
    for (const auto& [title, run] : benchmarks) {
      benchmark::RegisterBenchmark((std::string(title) + "/" + name).c_str(), run, home)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
