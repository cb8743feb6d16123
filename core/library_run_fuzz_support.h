// library_run_fuzz_support.h -- one run of the configuration library over a home
// directory, as the configuration fuzz targets make it: readconfig, parseconfig, the lists
// built, disposeconfig.
#pragma once

#include <string>
#include <vector>

#include "core/config_dump_test_support.h"
#include "core/entry_points.h"
#include "core/library_state.h"
#include "support/list.h"
#include "tessera/plugin.h"

namespace tessera::core::fuzzing {

// One run of the library over `home`: the lists it built, and whether they came from
// the index files.
struct LibraryRun {
  std::vector<std::string> lists;
  bool from_index = false;
  bool index_drops_something = false;
};

inline bool HasDomain(const TsAddress* address) {
  return address != nullptr && address->domain != nullptr && address->domain[0] != '\0';
}

// True when the index cannot give back what `setup` holds: a domain of an own, link,
// announce or new-area address (short addresses hold none), a new-area group without
// flags (its first link comes back as the hatch address) or a fileecho without a group
// (it comes back with the default group).
inline bool IndexDropsSomething(const TsSetup& setup) {
  using testing::Item;
  for (int32_t i = 0; i < support::ListCount(setup.addresses); ++i)
    if (HasDomain(Item<TsAddress>(setup.addresses, i))) return true;
  for (int32_t i = 0; i < support::ListCount(setup.links); ++i)
    if (HasDomain(Item<TsLink>(setup.links, i)->address)) return true;
  for (int32_t i = 0; i < support::ListCount(setup.announces); ++i) {
    const auto* announce = Item<TsAnnounce>(setup.announces, i);
    if (HasDomain(announce->from) || HasDomain(announce->destination)) return true;
  }
  for (int32_t i = 0; i < support::ListCount(setup.new_area_groups); ++i) {
    const auto* group = Item<TsNewAreaGroup>(setup.new_area_groups, i);
    if (group->flags == nullptr || HasDomain(group->uplink)) return true;
    for (int32_t l = 0; l < support::ListCount(group->links); ++l)
      if (HasDomain(Item<TsAddress>(group->links, l))) return true;
  }
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i)
    if (Item<TsFileecho>(setup.fileechos, i)->group == nullptr) return true;
  return false;
}

// readconfig, parseconfig and disposeconfig with a record whose home is `home`, as a
// program makes them (without vinit: nothing is logged).
inline LibraryRun RunLibrary(const std::string& home) {
  LibraryRun run;
  std::string home_text = home;
  TsSetup setup{};
  setup.home = home_text.data();
  TsList* lines = nullptr;
  if (ReadConfig(&setup, &lines) != 0) {
    ParseConfig(&setup, lines);
    run.lists = testing::Dump(setup);
    run.from_index = State().index_mode;
    run.index_drops_something = IndexDropsSomething(setup);
  }
  DisposeConfig(&setup);
  return run;
}

}  // namespace tessera::core::fuzzing
