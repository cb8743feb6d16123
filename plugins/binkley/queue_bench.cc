// queue_bench.cc -- binkley_addtoqueue per flow line, as the toss calls it, through the
// loaded BINKLEY.DLL.
//
// One run is 1,000 files × 19 links: per file the TIC hooks, then per link the file
// ("N"), a new TIC written behind the plug-in's back (as the program writes it) and that
// TIC ("K"). With outtics 0 the TIC goes where getdirectory says, into the outbound, which
// so grows to 19,000 files; with outtics 1 into a directory of its own (OUTTICS). With
// barrier 1 the file systems of home, outbound and fileecho are synced once per file, as
// the toss does before the TIC leaves the inbound. The time counted is that of the
// plug-in's calls and the barrier (not the TIC writing); us_per_line is that time per
// flow line.
// TESSERA_BINKLEY_DLL names another BINKLEY.DLL than the one of this build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/sync.h"
#include "tessera/plugin.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 1000;
constexpr int kLinks = 19;

struct Plugin {
  tessera::platform::LibraryHandle library = nullptr;
  TsHookFunction beforework = nullptr, afterwork = nullptr, aftertoss = nullptr;
  TsTossHookFunction beforetic = nullptr, aftertic = nullptr;
  TsGetDirectoryFunction getdirectory = nullptr;
  TsAddToQueueFunction addtoqueue = nullptr;

  template <typename Function>
  Function Find(const char* name) {
    return reinterpret_cast<Function>(tessera::platform::FindSymbol(library, name));
  }

  Plugin() {
    const char* path = std::getenv("TESSERA_BINKLEY_DLL");
    library = tessera::platform::LoadLibrary(path != nullptr ? path : TESSERA_BINKLEY_DLL);
    if (library == nullptr) return;
    Find<TsVinitFunction>("vinit")(
        [](const char*, const char*, int32_t, int32_t, int32_t) { return int32_t{0}; });
    beforework = Find<TsHookFunction>("beforework");
    afterwork = Find<TsHookFunction>("afterwork");
    aftertoss = Find<TsHookFunction>("aftertoss");  // each hook only when exported
    beforetic = Find<TsTossHookFunction>("toss_beforetic");
    aftertic = Find<TsTossHookFunction>("toss_aftertic");
    getdirectory = Find<TsGetDirectoryFunction>("binkley_getdirectory");
    addtoqueue = Find<TsAddToQueueFunction>("binkley_addtoqueue");
  }
};

Plugin& Loaded() {
  static Plugin plugin;
  return plugin;
}

// A fresh node folder: home, outbound and one fileecho with the files to send.
struct Node {
  fs::path root;
  std::string home, outbound, outtics, area;
  std::vector<std::string> files;

  Node() {
    std::random_device random;
    root = fs::temp_directory_path() / ("tessera-binkley-bench-" + std::to_string(random()));
    home = (root / "home").string();
    outbound = (root / "outbound").string();
    outtics = (root / "outtics").string();
    area = (root / "files" / "BENCH").string();
    fs::create_directories(home);
    fs::create_directories(outbound);
    fs::create_directories(outtics);
    fs::create_directories(area);
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07d.ZIP", i);
      files.push_back(area + "/" + name);
      std::ofstream(files.back()) << "data";
    }
  }
  ~Node() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Runs the whole queueing of one toss and answers the time spent in the plug-in (and the
// barrier).
Clock::duration QueueAll(Plugin& plugin, Node& node, bool barrier, bool outtics) {
  TsSetup setup{};
  setup.home = node.home.data();
  setup.outbound = node.outbound.data();
  setup.main_zone = 2;
  TsTossStatus status{};
  TsMailerRequest request{};
  request.home = node.home.data();
  request.outbound = node.outbound.data();
  request.main_zone = 2;
  Clock::duration spent{};
  auto timed = [&spent](auto call) {
    Clock::time_point start = Clock::now();
    call();
    spent += Clock::now() - start;
  };
  timed([&] { plugin.beforework(&setup, nullptr); });
  int tic_number = 0;
  for (std::string& file : node.files) {
    if (plugin.beforetic != nullptr) timed([&] { plugin.beforetic(&status, &setup, nullptr); });
    if (plugin.aftertic != nullptr) timed([&] { plugin.aftertic(&status, &setup, nullptr); });
    for (int link = 0; link < kLinks; ++link) {
      request.link.zone = 2;
      request.link.net = 5020;
      request.link.node = static_cast<uint16_t>(100 + link);
      request.action = 'N';
      request.file = file.data();
      timed([&] { plugin.addtoqueue(&request); });
      std::string directory = node.outtics;
      if (!outtics) timed([&] { directory = plugin.getdirectory(&request); });
      char name[16];
      std::snprintf(name, sizeof name, "/%08x.tic", ++tic_number);
      std::string tic = directory + name;
      std::ofstream(tic) << "Area BENCH\r\n";
      request.action = 'K';
      request.file = tic.data();
      timed([&] { plugin.addtoqueue(&request); });
    }
    if (barrier) {
      timed([&] { tessera::platform::SyncFileSystems({node.home, node.outbound, node.area}); });
    }
  }
  if (plugin.aftertoss != nullptr) timed([&] { plugin.aftertoss(&setup, nullptr); });
  timed([&] { plugin.afterwork(&setup, nullptr); });
  return spent;
}

// True when every link's flow file holds two lines per file and no busy flag is left.
bool Complete(const Node& node) {
  int flow_files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(node.outbound)) {
    std::string extension = entry.path().extension().string();
    if (extension == ".bsy") return false;
    if (extension != ".hlo") continue;
    std::ifstream in(entry.path());
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    if (lines != 2 * kFiles) return false;
    ++flow_files;
  }
  return flow_files == kLinks;
}

void BM_AddToQueue(benchmark::State& state) {
  Plugin& plugin = Loaded();
  if (plugin.addtoqueue == nullptr || plugin.getdirectory == nullptr ||
      plugin.beforework == nullptr || plugin.afterwork == nullptr) {
    return state.SkipWithError("BINKLEY.DLL or its exports not found");
  }
  bool barrier = state.range(0) != 0;
  bool outtics = state.range(1) != 0;
  double seconds = 0;
  for (auto _ : state) {
    Node node;
    double spent = std::chrono::duration<double>(QueueAll(plugin, node, barrier, outtics)).count();
    state.SetIterationTime(spent);
    seconds += spent;
    if (!Complete(node)) return state.SkipWithError("flow files incomplete");
  }
  double lines = 2.0 * kFiles * kLinks * static_cast<double>(state.iterations());
  state.counters["us_per_line"] = seconds * 1e6 / lines;
}

BENCHMARK(BM_AddToQueue)
    ->ArgNames({"barrier", "outtics"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
