// kludges.h -- the kludge lines that carry what the stored-message header cannot hold.
//
// Kludge lines start with character 1. INTL names both zones ("INTL <to z:n/n> <from
// z:n/n>"), FMPT and TOPT the points of sender and addressee, MSGID a unique message id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/vellum/message.h"
#include "tessera/plugin.h"

namespace tessera::vellum {

inline constexpr char kKludgeStart = '\x01';

// Completes `from` and `to` (net and node from the header) with zone and point: zones
// from an INTL line, else `default_zone`; points from FMPT and TOPT lines, else 0.
void ApplyAddressKludges(const std::vector<std::string>& lines, uint16_t default_zone,
                         TsStoredAddress* from, TsStoredAddress* to);

// The kludge lines a posted stored message starts with: for netmail INTL, FMPT and TOPT
// (the last two only for a point), then with kAdd a MSGID when `from` has a zone.
enum class Msgid { kAdd, kOmit };
std::vector<std::string> KludgesForPost(MessageKind kind, const TsStoredAddress& from,
                                        const TsStoredAddress& to, Msgid msgid);

// The value of a MSGID for a message from `from`: its address and an eight-digit
// hexadecimal serial that neither this run nor a later one repeats (msgid_serials.h).
std::string NewMsgid(const TsStoredAddress& from);

// The text after "<keyword>" and one ":" or blank when `line` is the kludge `keyword`
// (case as given), else false. "\x01MSGID: 2:5020/1 1234abcd" gives "2:5020/1 1234abcd".
bool KludgeValue(std::string_view line, std::string_view keyword, std::string* value);

}  // namespace tessera::vellum
