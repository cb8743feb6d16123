// address.h -- FTN addresses: parsing, printing, partial expansion and the address forms.
//
// Three forms cross the program: the stored address (26 bytes, in fixed records and
// files), the short address (zone, net, node, point) and the address object (a malloc'd
// heap record handed to plug-ins). Parsing fills a stored address; the others are
// converted from it. A zone of 0 means "no address".
#pragma once

#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::support {

// Parses "zone:net/node[.point][@domain]". Digits are gathered from between the
// delimiters (other characters skipped), so "9:9x99/68" is 9:999/68. The first ":" must
// have 1..5 characters before it, the first "/" must be at position 12 at most; each
// number must fit 16 bits and the zone must not be 0. The domain is the text after the
// first "@" cut before its first "." (at most 16 characters kept). On success all fields
// are set and flag = 1. On failure returns false; once the ":" was checked, the zone of
// `*out` is 0, and callers may rely on testing it.
bool ParseAddress(std::string_view text, TsStoredAddress* out);

// "zone:net/node.point", the point always written (9:999/68.0). Empty for zone 0, and
// empty if the printed text does not parse again.
std::string PrintAddress(const TsStoredAddress& address);
std::string PrintAddress(const TsAddress& address);
std::string PrintAddress(const TsShortAddress& address);

// Conversions between the forms. The domain of a stored address is cut to 16 characters.
TsStoredAddress ToStored(const TsAddress& address);
TsStoredAddress ToStored(const TsShortAddress& address);
TsShortAddress ToShort(const TsStoredAddress& address);
TsShortAddress ToShort(const TsAddress& address);
std::string DomainOf(const TsStoredAddress& address);
// True when zone, net, node and point are equal (domain and flag are not compared).
bool SameAddress(const TsStoredAddress& a, const TsStoredAddress& b);

// Address objects: malloc'd records with a malloc'd domain (null when empty), so that any
// deliverable can free them with DisposeAddress. NewAddress never returns null.
TsAddress* NewAddress(const TsStoredAddress& address);
TsAddress* CopyAddress(const TsAddress& address);
// Frees an address object and its domain; accepts nullptr. Usable as an ItemDisposer.
void DisposeAddress(void* address);

// The process-wide previous address that partial addresses are expanded against.
// It starts as all zero.
const TsStoredAddress& PreviousAddress();
void SetPreviousAddress(const TsStoredAddress& address);

// Expands a partial address ("200", "888/1", "2:5020/1.3", "-200") against the previous
// address. One leading "-" is dropped. On success the full address becomes the previous
// address and its printed text is returned. An empty input gives an empty text; an input
// that cannot be expanded gives an empty text and logs, with mark "!", message 164 of
// the language file + ": " + the input (see language.h for the home directory).
std::string ExpandAddress(std::string_view input);

// Prints `address` relative to the previous address: "node" (".point" added when the
// point differs) in the same zone and net, "net/node[.point]" in the same zone, the full
// form otherwise, and the full form when it equals the previous address, so that a list
// starts with a self-contained address. The address then becomes the previous address.
// Zone 0 prints as an empty text and leaves the previous address alone.
std::string PrintRelative(const TsStoredAddress& address);
// The same for an address text; a leading "-" is kept in front of the result. A text
// that does not parse gives an empty text.
std::string PrintRelative(std::string_view text);

// Index in `own_addresses` (a TsList of TsAddress*) of the first address whose zone is
// `zone`; 0 (the main address) when none matches, when zone is 0 or the list is empty.
int OwnAddressForZone(const TsList* own_addresses, int zone);

}  // namespace tessera::support
