// tic_check.cc -- checking a TIC before its file is stored: one verdict, the first failure.
#include "toss/tic_check.h"

#include <algorithm>

#include "support/address.h"
#include "support/crc32.h"
#include "support/link_copy.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/pascal_field.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/fileecho_snapshot.h"
#include "toss/tic_reader.h"

namespace tessera::toss {
namespace {

// Decides whether the file of a TIC may be stored, stopping at the first failure. CheckTic runs
// the sender, file and replace checks in that order; each returns kAccepted or a verdict that Fail
// has just logged, so a TIC leaves at most one error line from here. The fileecho is tested for
// null first because the sender check dereferences it. ReasonText turns a verdict into display
// text and logs nothing.
uint16_t Fail(uint16_t verdict, std::string_view line) {
  support::Log('!', line);
  return verdict;
}

// A missing from address becomes an all-zero one; the callers here test for null before they rely
// on the result.
TsStoredAddress FromOf(const TicRecord& tic) {
  return tic.from != nullptr ? support::ToStored(*tic.from) : TsStoredAddress{};
}

// An active subscription among the first 512 has the from address.
bool Linked(const TsFileecho& fileecho, const TicRecord& tic) {
  if (tic.from == nullptr) return false;
  const TsStoredAddress from = FromOf(tic);
  const int32_t count = std::min<int32_t>(support::ListCount(fileecho.subscriptions), kLinkSlots);
  for (int32_t i = 0; i < count; ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    const TsAddress* address = subscription->address;
    // An entry without an address or with zone 0 ends the list: subscriptions behind it are not
    // looked at.
    if (address == nullptr || address->zone == 0) break;
    // A paused entry (flag 0) does not end the search, so a later active entry with the same
    // address still counts.
    if (address->flag != 0 && support::SameAddress(support::ToStored(*address), from)) return true;
  }
  return false;
}

uint16_t CheckSender(const TsSetup& setup, const TsFileecho& fileecho, const TicRecord& tic) {
  if (!Linked(fileecho, tic)) {
    return Fail(kNotLinked, "Error: 'FROM' Link don't linked to this fileecho");
  }
  const TsLink* link = support::FindLink(setup.links, FromOf(tic));
  if (link == nullptr) return Fail(kUnknownLink, "Error: Unknown 'FROM' link");
  TsLinkCopy copy{};
  support::FillLinkRecord(*link, &copy);
  // Compares with the link copy, whose password field is shorter than the configuration allows: a
  // configured ABCDEFGHIJ is matched by ABCDEFGH, not by all ten letters. Only the configured side
  // is upper-cased here, so the TIC's password has to be in upper case already.
  if (support::Upper(support::PascalField(copy.password)) != TextOf(tic.password)) {
    return Fail(kWrongPassword, "Error: Incorrect password from 'FROM' link");
  }
  const int32_t security = fileecho.flags.send_security;
  // Security 0 switches the test off. Otherwise an equal level is enough: with security 10, level
  // 10 passes and level 9 is refused.
  if (security != 0 && link->flags.send_level < security) {
    return Fail(kLowSecurity, "Error: Low security from 'FROM' link [" + std::to_string(security) +
                                  " > " + std::to_string(link->flags.send_level) + "]");
  }
  return kAccepted;
}

uint16_t CheckFile(const TsSetup& setup, const TicRecord& tic) {
  int64_t size = 0;
  if (!FindInboundFile(setup, TextOf(tic.file), &size)) {
    return Fail(kFileMissing, "Error: File " + std::string(TextOf(tic.file)) + " not found");
  }
  // The size comes before the CRC because it needs no reading of the file; a wrong size saves that
  // work.
  if ((setup.ignores & kIgnoreSize) == 0 && std::to_string(size) != std::to_string(tic.size)) {
    return Fail(kWrongSize, "Error: Incorrect size of file");
  }
  if ((setup.ignores & kIgnoreCrc) == 0) {
    const uint32_t crc =
        support::FileCrc32(support::JoinPath(TextOf(setup.inbound), TextOf(tic.file)));
    if (support::Hex8(crc) != CrcText(tic))
      return Fail(kWrongCrc, "Error: Incorrect crc in 'FILE'");
  }
  return kAccepted;
}

uint16_t CheckReplace(const TsSetup& setup, const TicRecord& tic) {
  if (TextOf(tic.replaces).empty()) return kAccepted;
  // Looked up again because a local hatch skips CheckSender, so the from address may be null or
  // belong to no link.
  const TsLink* link = tic.from != nullptr ? support::FindLink(setup.links, FromOf(tic)) : nullptr;
  if (link == nullptr) return Fail(kReplaceRefused, "Error: No uplink for replace!");
  TsLinkCopy copy{};
  support::FillLinkRecord(*link, &copy);
  // The flags are upper-cased first, so "+r" counts as well, and it may stand anywhere among them,
  // as in "+A+R".
  if (support::Upper(support::PascalField(copy.flags)).find("+R") == std::string::npos) {
    return Fail(kReplaceRefused, "Error: Uplink don't access for replace!");
  }
  return kAccepted;
}

}  // namespace

uint16_t CheckTic(const TsSetup& setup, const TsFileecho* fileecho, const TicRecord& tic,
                  bool local_hatch) {
  if (fileecho == nullptr) return Fail(kUnknownFileecho, "Error: Unknown fileecho");
  uint16_t verdict = local_hatch ? kAccepted : CheckSender(setup, *fileecho, tic);
  // Later checks run only while the verdict is still kAccepted: a wrong password is reported even
  // when the file is missing too.
  if (verdict == kAccepted) verdict = CheckFile(setup, tic);
  if (verdict == kAccepted) verdict = CheckReplace(setup, tic);
  return verdict;
}

// The padding evens out the wording: the first five texts have 35 characters besides the address
// or area, for example 18 + 17 for a bad password and 20 + 15 for a missing file.
std::string ReasonText(uint16_t verdict, const TicRecord& tic) {
  const std::string from = PrintedAddress(tic.from);
  switch (verdict) {
    case kWrongPassword:
      return "Bad password from " + from + std::string(17, ' ');
    case kWrongCrc:
      return "Bad crc code from " + from + std::string(17, ' ');
    case kWrongSize:
      return "Bad size code from " + from + std::string(16, ' ');
    case kFileMissing:
      return "File not found from " + from + std::string(15, ' ');
    case kUnknownFileecho:
      return "Unknown fileecho " + std::string(TextOf(tic.area)) + std::string(18, ' ');
    case kNotLinked:
      return "Uplink (" + from + ") don't have this link    ";
    case kUnknownLink:
      return "Uplink (" + from + ") is unknown!              ";
    case kReplaceRefused:
      return "Uplink (" + from + ") don't access for replace";
    case kLowSecurity:
      return "Uplink (" + from + ") security violation!      ";
    default:
      return std::string();
  }
}

}  // namespace tessera::toss
