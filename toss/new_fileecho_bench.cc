// new_fileecho_bench.cc -- cost of creating one fileecho on a node of 10,000 fileechos.
//
// 1,000 creations in a row, as one toss run makes them for 1,000 TICs of new areas: each
// appends its block to TESSERA.CFG (one write and one fsync), makes its directory and adds
// its record. Nothing may grow with the number of fileechos configured: the unique-directory
// test looks at the configured paths only when the candidate directory exists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/fs.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "toss/bench_support.h"
#include "toss/new_fileecho.h"

namespace tessera::toss {
namespace {

constexpr int kFileechos = 10000;
constexpr int kLinks = 1000;

TsStoredAddress Address(const std::string& text) {
  TsStoredAddress address{};
  support::ParseAddress(text, &address);
  return address;
}

std::string LinkAddress(int i) {
  return "2:" + std::to_string(5000 + i / 250) + "/" + std::to_string(i % 250 + 1);
}

// A setup with 10,000 fileechos, 1,000 links (the first may create fileechos), its new-area
// group, 100 pending forward requests for other areas and a TESSERA.CFG of the node's size.
class Node {
 public:
  Node() {
    support::SetLogSink(nullptr);
    home_ = dir_.path();
    setup_.home = home_.data();
    setup_.addresses = support::NewList();
    support::ListAppend(setup_.addresses, support::NewAddress(Address("2:5020/1")));
    setup_.links = support::NewList();
    for (int i = 0; i < kLinks; ++i) {
      auto* link = static_cast<TsLink*>(std::calloc(1, sizeof(TsLink)));
      link->address = support::NewAddress(Address(LinkAddress(i)));
      link->flags.a = 1;
      support::ListAppend(setup_.links, link);
    }
    setup_.fileechos = support::NewList();
    std::string config;
    for (int i = 0; i < kFileechos; ++i) {
      auto* fileecho = static_cast<TsFileecho*>(std::calloc(1, sizeof(TsFileecho)));
      const std::string name = "AREA" + std::to_string(10000 + i);
      fileecho->name = support::CopyText(name.c_str());
      fileecho->path = support::CopyText((home_ + "/FILES/" + name).c_str());
      support::ListAppend(setup_.fileechos, fileecho);
      config += "FECHOAREA " + name + "\r\nPATH " + home_ + "/FILES/" + name + "\r\n";
    }
    platform::WriteFileAtomically(home_ + "/TESSERA.CFG", config);
    setup_.new_area_groups = support::NewList();
    auto* group = static_cast<TsNewAreaGroup*>(std::calloc(1, sizeof(TsNewAreaGroup)));
    group->uplink = support::NewAddress(Address(LinkAddress(0)));
    group->group = 'N';
    group->base_path = support::CopyText((home_ + "/FILES/NEW").c_str());
    group->links = support::NewList();
    for (int i = 1; i < 3; ++i)
      support::ListAppend(group->links, support::NewAddress(Address(LinkAddress(i))));
    support::ListAppend(setup_.new_area_groups, group);
    setup_.forwards = support::NewList();
    for (int i = 0; i < 100; ++i) {
      auto* forward = static_cast<TsForward*>(std::calloc(1, sizeof(TsForward)));
      forward->first = support::CopyText("1000");
      forward->second = support::CopyText(("PENDING" + std::to_string(i)).c_str());
      forward->address = Address(LinkAddress(i));
      support::ListAppend(setup_.forwards, forward);
    }
    platform::MakeDirectory(home_ + "/FILES");
  }

  TsSetup& setup() { return setup_; }

 private:
  BenchDir dir_;
  std::string home_;
  TsSetup setup_{};  // the records stay until the process ends
};

void BM_CreateFileecho(benchmark::State& state) {
  Node node;
  int number = 0;
  for (auto _ : state) {
    TicPtr tic = NewTicRecord();
    tic->area = ReplaceText(tic->area, "NEW.AREA." + std::to_string(number++));
    tic->from = ReplaceAddress(tic->from, Address(LinkAddress(0)));
    if (!CreateFileecho(node.setup(), *tic)) state.SkipWithError("not created");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateFileecho)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessera::toss

BENCHMARK_MAIN();
