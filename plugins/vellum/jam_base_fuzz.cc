// jam_base_fuzz.cc -- libFuzzer target: a JAM base read as the robot and the announcer
// read one, a kill, and a post into what is there.
//
// The first byte says the kind (bit 0: echomail) and the main zone (the other bits); the
// rest is the header, index and text files (.jhr, .jdx, .jdt), separated as
// fuzz/fuzz_support.h says. The messages are read in number order; the first one read is
// killed, must then read as a gap, and is posted again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugins/vellum/base_fuzz_support.h"
#include "plugins/vellum/jam_base.h"

namespace {

using namespace tessera;

constexpr const char* kExtensions[] = {".jhr", ".jdx", ".jdt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Scratch& scratch = fuzz::Scratch::Fresh();
  const std::vector<std::string_view> files =
      fuzz::SplitFiles(fuzz::AsText(data + 1, size - 1), std::size(kExtensions));
  for (std::size_t i = 0; i < files.size(); ++i)
    scratch.Write(std::string("jam/base") + kExtensions[i], files[i]);
  scratch.Write("jam/base.jlr", "");

  std::unique_ptr<vellum::MessageBase> base =
      vellum::NewJamBase(vellum::fuzzing::LocationOf(scratch / "jam/base", data[0]));
  bool killed = false;
  vellum::fuzzing::ScanMessages(*base, [&](int32_t number, const vellum::Message& message) {
    if (killed) return;
    killed = true;
    if (!base->Kill(number)) return;  // a header file that cannot be written back
    vellum::Message again;
    if (base->Read(number, &again) == vellum::kReadDone) __builtin_trap();
    base->Post(message);
  });
  return 0;
}
