// dupe_base_fuzz.cc -- libFuzzer target: TESSERA.DUP through the duplicate base, as a
// toss uses it: load, look up, add, write after each add, close, and load again.
//
// The first byte is DUPECHECK (its low three bits), the second DUPELIMIT (0 to 255); the
// rest is TESSERA.DUP. Each of the first eight loaded records comes back as a TIC, which
// is looked up and added. After a Close that succeeded the file must load again with
// exactly the newest DUPELIMIT records of the base.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "toss/dupe_base.h"

namespace {

using namespace tessera;

constexpr std::size_t kLookedUp = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fuzz::Scratch& scratch = fuzz::Scratch::Fresh();
  scratch.Write("TESSERA.DUP", fuzz::AsText(data + 2, size - 2));
  toss::DupeSettings settings{scratch.path(), static_cast<uint8_t>(data[0] & 7), data[1],
                              toss::DupeSync::kByCaller};

  toss::DupeBase base(settings);
  if (!base.Load()) return 0;
  const std::vector<toss::DupeEntry> loaded = base.Elements();
  if (static_cast<int32_t>(loaded.size()) != base.size()) __builtin_trap();
  for (std::size_t i = 0; i < std::min(loaded.size(), kLookedUp); ++i) {
    toss::TicPtr tic = toss::NewTicRecord();
    tic->file = toss::ReplaceText(tic->file, loaded[i].file_name);
    tic->area = toss::ReplaceText(tic->area, loaded[i].area);
    toss::SetCrcText(tic.get(), loaded[i].crc);
    if (!base.IsDuplicate(*tic)) base.Add(tic.get());
    base.Write();
  }
  const int32_t live = base.size();
  if (!base.Close() || settings.limit == 0) return 0;

  toss::DupeBase again(settings);
  if (!again.Load()) __builtin_trap();
  if (again.size() != std::min<int32_t>(live, settings.limit)) __builtin_trap();
  return 0;
}
