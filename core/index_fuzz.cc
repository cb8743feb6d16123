// index_fuzz.cc -- libFuzzer target: the compiled index files (*.CIX) read back by
// parseconfig in index mode.
//
// The input is six files, separated as fuzz/fuzz_support.h says: SETUP.CIX, FELIST.CIX,
// ANNOUNCE.CIX, LINKS.CIX, NEWAREA.CIX and FILEECHO.CIX; an empty one is not written. They
// sit beside a fixed TESSERA.CFG an hour older than they are, so that they are current,
// and SETUP.CIX always carries the index version. Fileecho blocks name directories that
// the run creates, so inputs whose paths could leave the scratch folder are not run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/compiled_records.h"
#include "core/index_files.h"
#include "core/library_run_fuzz_support.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tessera;

// The node whose index files make the seeds (fuzz/corpus/index).
constexpr const char* kConfig =
    "ADDRESS 2:5020/10 2:5020/10.1\n"
    "INBOUND in\n"
    "NETMAIL netmail\n"
    "FILEECHO files\n"
    "FECHODESCDIR desc\n"
    "NODE 2:5020/1 PW %AB +A+O5 &H \"Ivan Petrov\"\n"
    "NODE 2:5020/2 SECRET2 %A +L3 \"Maria\"\n"
    "NEWAREAGROUP 2:5020/1 A $files/new -S2 2:5020/2\n"
    "ANNOUNCE Jjam/files 2:5020/10 A\n"
    "ANNOUNCE Fnetmail 2:5020/10 * 2:5020/1\n"
    "FECHOAREA SAMPLE.FILES\n"
    "DESC \"Files of the node\"\n"
    "PATH files/sample\n"
    "GROUP A\n"
    "LINKS 2:5020/1 2:5020/2\n"
    "FECHOAREA SAMPLE.PASS\n"
    "PATH files/pass\n"
    "FLAGS -0 -S5\n"
    "GROUP B\n"
    "LINKS 2:5020/1\n";
constexpr const char* kDescriptions = "SAMPLE.FILES Files of the node\nOTHER.AREA Another area\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  if (!fuzz::StaysInScratch(input)) return -1;
  const fuzz::Scratch& scratch = fuzz::Scratch::Fresh();
  scratch.WriteOld("HOME/TESSERA.CFG", kConfig);
  scratch.Write("HOME/TESSERA.LNG", fuzz::LanguageFile());
  scratch.Write("desc/areas.lst", kDescriptions);
  const std::vector<std::string_view> files = fuzz::SplitFiles(input, std::size(core::kIndexFiles));
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].empty()) continue;
    std::string contents(files[i]);
    if (i == 0 && contents.size() >= sizeof(core::kIndexVersion)) {
      std::memcpy(contents.data(), &core::kIndexVersion, sizeof(core::kIndexVersion));
    }
    scratch.Write(std::string("HOME/") + core::IndexFileName(core::kIndexFiles[i]), contents);
  }

  core::fuzzing::RunLibrary(scratch / "HOME");
  return 0;
}
