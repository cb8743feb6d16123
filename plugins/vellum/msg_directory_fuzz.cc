// msg_directory_fuzz.cc -- libFuzzer target: *.MSG files read as the robot reads a
// netmail directory, and a message written anew from what was read.
//
// The first byte says the kind (bit 0: echomail) and the main zone (the other bits); the
// rest is up to four files, separated as fuzz/fuzz_support.h says, which become 1.msg,
// 2.MSG, 0003.msg and 10.msg. The messages are read in number order; the first one read
// is killed and written anew under its number, and must read back with the same names
// and subject (as far as their fields hold them).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "plugins/vellum/base_fuzz_support.h"
#include "plugins/vellum/msg_directory.h"

namespace {

using namespace tessera;

constexpr const char* kNames[] = {"1.msg", "2.MSG", "0003.msg", "10.msg"};

// Each input gets a directory time of its own, a second apart counted from a year back: the
// plug-in keeps a directory's listing while its time stays, and inputs follow each other
// within one tick of the clock. Through the platform layer: the C++ library cannot set a
// directory's time on Windows.
void StampDirectory(const std::string& directory) {
  static int64_t inputs = 0;
  const int64_t year_back = platform::SecondsSince1970() - 365 * 86400;
  if (!platform::SetFileTime(directory, year_back + ++inputs)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Scratch& scratch = fuzz::Scratch::Fresh();
  const std::vector<std::string_view> files =
      fuzz::SplitFiles(fuzz::AsText(data + 1, size - 1), std::size(kNames));
  const std::string directory = scratch / "NETMAIL";
  std::filesystem::create_directories(directory);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].empty()) scratch.Write(std::string("NETMAIL/") + kNames[i], files[i]);
  }
  StampDirectory(directory);

  std::unique_ptr<vellum::MessageBase> base =
      vellum::NewMsgDirectory(vellum::fuzzing::LocationOf(directory, data[0]));
  bool rewritten = false;
  vellum::fuzzing::ScanMessages(*base, [&](int32_t number, const vellum::Message& message) {
    if (rewritten || number < 2) return;
    rewritten = true;
    if (!base->Kill(number)) __builtin_trap();
    if (base->Rewrite(number, message) != vellum::kPostOk) __builtin_trap();
    vellum::Message back;
    if (base->Read(number, &back) != vellum::kReadDone) __builtin_trap();
    if (back.from_name != message.from_name.substr(0, 35) ||
        back.to_name != message.to_name.substr(0, 35) ||
        back.subject != message.subject.substr(0, 71)) {
      __builtin_trap();
    }
  });
  return 0;
}
