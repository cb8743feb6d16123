// config_fuzz.cc -- libFuzzer target: a node's configuration through readconfig and
// parseconfig, from the text and then from the index files the text run wrote.
//
// The input is five files, separated as fuzz/fuzz_support.h says: TESSERA.CFG,
// COMPRESS.CFG, FORWARD.DAT, HATCH.DAT and INCLUDE.CFG (for INCLUDE lines to name). The
// configuration creates the directories it names, so inputs whose paths could leave the
// scratch folder are not run (StaysInScratch). A configuration without a main address
// ends the process by design: TESSERA.CFG always starts with one. Where the index format
// itself drops something (docs/DECISIONS.md lists it), the runs are not compared. The second run
// must build the same lists from the index files as the first built from the text, or leave the
// index unused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/library_run_fuzz_support.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tessera;

constexpr const char* kFiles[] = {"TESSERA.CFG", "COMPRESS.CFG", "FORWARD.DAT", "HATCH.DAT",
                                  "INCLUDE.CFG"};

constexpr const char* kMainAddress = "ADDRESS 2:5020/10\n";

// The lines of the two runs that differ, for the report of a failed input.
void PrintDifference(const std::vector<std::string>& text, const std::vector<std::string>& index) {
  for (std::size_t i = 0; i < std::max(text.size(), index.size()); ++i) {
    const std::string from_text = i < text.size() ? text[i] : "<none>";
    const std::string from_index = i < index.size() ? index[i] : "<none>";
    if (from_text == from_index) continue;
    std::fprintf(stderr, "text:  %s\nindex: %s\n", from_text.c_str(), from_index.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  if (!fuzz::StaysInScratch(input)) return -1;
  const fuzz::Scratch& scratch = fuzz::Scratch::Fresh();
  const std::vector<std::string_view> files = fuzz::SplitFiles(input, std::size(kFiles));
  // Older than the index files the first run writes.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string prefix = i == 0 ? kMainAddress : "";
    scratch.WriteOld(std::string("HOME/") + kFiles[i], prefix + std::string(files[i]));
  }
  scratch.Write("HOME/TESSERA.LNG", fuzz::LanguageFile());
  const std::string home = scratch / "HOME";

  const core::fuzzing::LibraryRun text = core::fuzzing::RunLibrary(home);
  const core::fuzzing::LibraryRun index = core::fuzzing::RunLibrary(home);
  if (text.from_index) __builtin_trap();  // the first run had no index to read
  if (index.from_index && !text.index_drops_something && index.lists != text.lists) {
    PrintDifference(text.lists, index.lists);
    __builtin_trap();
  }
  return 0;
}
