// message_text.h -- message text as lines: splitting stored text, joining it, echomail tails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::vellum {

// The lines of a stored text. The text ends at its first null byte. A CR ends a line, and
// so does a LF that does not follow a CR (CR LF is one line end); a last piece without a
// line end is a line too. Soft returns (0x8D) are text: in code page 866 they are a letter.
std::vector<std::string> SplitLines(std::string_view text);

// The lines joined, each followed by a CR.
std::string JoinLines(const std::vector<std::string>& lines);

// "zone:net/node", ".point" when the point is not 0, "@domain" when `domain` is kDomain
// and the address has one. Empty for zone 0.
enum class Domain { kOmit, kAdd };
std::string FtnAddressText(const TsStoredAddress& address, Domain domain = Domain::kOmit);

// Appends a tear line and an origin line naming `from` (" * Origin: <name> (<address>)",
// at most 79 characters) unless the last non-empty line already is an origin line; a
// body that ends with a tear line gets only the origin line.
void AddEchomailTail(std::vector<std::string>* lines, std::string_view origin_name,
                     const TsStoredAddress& from);

}  // namespace tessera::vellum
