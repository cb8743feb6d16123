// message.h -- one message as the base formats read and write it, between handle and disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::vellum {

// What a base holds: netmail (addressed to a node) or echomail (an area, no destination).
enum class MessageKind { kNetmail, kEchomail };

struct Message {
  std::string from_name;
  std::string to_name;
  std::string subject;
  TsStoredAddress from{};         // zone 0: no address
  TsStoredAddress to{};           // zone 0: no address (echomail)
  std::string attributes;         // blank-separated words, "PVT LOC"
  std::vector<std::string> body;  // lines without line ends; kludge lines start with 0x01
};

// Results of the read functions, as the message-base interface defines them.
enum ReadStatus : int32_t {
  kReadDone = 0,  // the message (header, or header and body) was read
  kReadGap = 4,   // no message with this number
  kReadEnd = 5,   // the number is past the last message of the base
};

// Error numbers of postmessage (0 is success).
enum PostError : int32_t {
  kPostOk = 0,
  kPostUnsupportedBase = 1,  // an unknown base letter
  kPostNoBase = 2,           // no path, or the base cannot be opened or created
  kPostWriteFailed = 3,      // a write to the base failed
  kPostBadAddress = 4,       // an address the message needs does not parse
  kPostBadBase = 5,  // the existing base is damaged (bad signature, short index, broken chain)
};

}  // namespace tessera::vellum
