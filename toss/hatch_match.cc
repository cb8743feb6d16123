// hatch_match.cc -- TICs that the hatch utility wrote (HATCH.DAT, the setup's hatch entries).
#include "toss/hatch_match.h"

#include "support/list.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

// Tells whether some hatch entry of the setup passes a test, stopping at the first that does; an
// empty list gives false. NamedInHatch and MatchesHatch differ only in the test they hand to
// AnyHatch.
template <typename Test>
bool AnyHatch(const TsSetup& setup, Test test) {
  for (int32_t i = 0; i < support::ListCount(setup.hatches); ++i) {
    if (test(*static_cast<const TsHatch*>(support::ListItem(setup.hatches, i)))) return true;
  }
  return false;
}

}  // namespace

bool NamedInHatch(const TsSetup& setup, std::string_view tic_name) {
  const std::string wanted = support::Upper(tic_name);
  return AnyHatch(setup, [&](const TsHatch& hatch) {
    // An entry without a TIC name matches nothing, not even an empty `tic_name`.
    return hatch.tic != nullptr && support::Upper(hatch.tic) == wanted;
  });
}

bool MatchesHatch(const TsSetup& setup, const TicRecord& tic) {
  return AnyHatch(setup, [&](const TsHatch& hatch) {
    return TextOf(hatch.file) == TextOf(tic.file) && TextOf(hatch.fileecho) == TextOf(tic.area) &&
           TextOf(hatch.crc) == CrcText(tic);
  });
}

}  // namespace tessera::toss
