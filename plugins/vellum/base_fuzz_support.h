// base_fuzz_support.h -- what the message-base fuzz targets share: the base an input's
// first byte describes, and the scan over its messages.
#pragma once

#include <cstdint>
#include <string>

#include "plugins/vellum/message_base.h"

namespace tessera::vellum::fuzzing {

// A base at `path` holding echomail when bit 0 of `first_byte` is set, else netmail, with
// the other bits as the main zone.
inline BaseLocation LocationOf(std::string path, uint8_t first_byte) {
  BaseLocation location;
  location.path = std::move(path);
  location.kind = (first_byte & 1) != 0 ? MessageKind::kEchomail : MessageKind::kNetmail;
  location.main_zone = static_cast<uint16_t>(first_byte >> 1);
  return location;
}

// Reads the messages of `base` in number order as the robot's scan does, at most eight
// numbers, and hands each one read to `each(number, message)`.
template <typename Each>
void ScanMessages(MessageBase& base, Each each) {
  constexpr int kMostNumbers = 8;
  int numbers = 0;
  for (int32_t number = base.FirstFrom(1); number > 0 && numbers < kMostNumbers;
       number = base.FirstFrom(number + 1), ++numbers) {
    Message message;
    if (base.Read(number, &message) == kReadDone) each(number, message);
  }
}

}  // namespace tessera::vellum::fuzzing
