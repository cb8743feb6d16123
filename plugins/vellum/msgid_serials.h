// msgid_serials.h -- MSGID serials that no later run repeats.
//
// A serial is the latest of: the clock in sixteenths of a second, one more than the
// process's last serial, and the first serial that no earlier run may have given, which the
// file MSGID.DAT in the home directory holds (eight hexadecimal digits). Serials are taken
// in blocks: before the first serial of a block is handed out, the file is replaced (synced,
// renamed) by the block's end, so a run killed at any point leaves a file above every serial
// it gave, and the file is written once per block, not per post. Serials wrap after eight
// and a half years; "later" compares them on that circle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::vellum {

inline constexpr uint32_t kSerialBlock = 64;

class MsgidSerials {
 public:
  // `file` empty: no file is kept, serials follow the clock and this object only.
  explicit MsgidSerials(std::string file = {}) : file_(std::move(file)) {}

  // The next serial, `clock` being the clock in sixteenths of a second. A file that cannot
  // be read as a serial (empty, garbled) counts as missing, with a log line; one that
  // cannot be written is logged once, and serials go on from the clock and this object.
  uint32_t Next(uint32_t clock);

  // Keeps the serials in `file` from now on (empty: none); the serials given so far still
  // count.
  void UseFile(std::string file);

 private:
  // The serial the file holds, when it holds one.
  bool ReadFile(uint32_t* serial) const;
  // Writes the end of the block that starts at `first`.
  void Reserve(uint32_t first);

  std::string file_;
  bool given_ = false;  // last_ is a serial this object handed out
  uint32_t last_ = 0;
  bool reserved_ = false;  // [last_ + 1, limit_) is reserved in the file
  uint32_t limit_ = 0;
  bool write_failure_logged_ = false;
};

// The serials file of the home directory `home`.
std::string SerialFileOf(std::string_view home);

// The clock now, in sixteenths of a second.
uint32_t SerialClock();

// The process's serials, used by every post; the plug-in's beforework hook points them at
// the home directory.
MsgidSerials& ProcessSerials();

}  // namespace tessera::vellum
