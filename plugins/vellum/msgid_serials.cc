// msgid_serials.cc -- the serial block kept in MSGID.DAT.
#include "plugins/vellum/msgid_serials.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::vellum {
namespace {

// Serials compared on their circle: `a` comes before `b` when `b` is less than half the
// circle ahead of it.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(b - a) > 0; }
// The one further ahead on the circle: Later(0xFFFFFFF0, 5) is 5, because 5 lies only 0x15 steps
// ahead.
uint32_t Later(uint32_t a, uint32_t b) { return Before(a, b) ? b : a; }

bool ParseSerial(std::string_view text, uint32_t* serial) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Exactly eight digits fill 32 bits, so the shifts below lose nothing. A shorter text may be a
  // cut-off serial and is refused.
  if (text.size() != 8) return false;
  uint32_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  *serial = value;
  return true;
}

}  // namespace

uint32_t MsgidSerials::Next(uint32_t clock) {
  uint32_t serial = given_ ? Later(last_ + 1, clock) : clock;
  // limit_ itself is not reserved. The file is read again for each new block, so a later serial
  // found there wins, and the block is written before its first serial is returned.
  if (!reserved_ || !Before(serial, limit_)) {
    uint32_t kept = 0;
    if (ReadFile(&kept)) serial = Later(serial, kept);
    Reserve(serial);
  }
  last_ = serial;
  given_ = true;
  return serial;
}

void MsgidSerials::UseFile(std::string file) {
  file_ = std::move(file);
  // Makes the next call of Next() read the new file and reserve a block in it; last_ and given_
  // stay, so no serial is repeated.
  reserved_ = false;
}

bool MsgidSerials::ReadFile(uint32_t* serial) const {
  platform::DirEntry entry;
  if (file_.empty() || !platform::Stat(file_, &entry)) return false;  // the first run
  std::string text;
  if (!entry.is_directory && platform::ReadWholeFile(file_, &text) && ParseSerial(text, serial))
    return true;
  support::Log('!',
               "VELLUM.DLL: " + file_ + " holds no MSGID serial; serials go on from the clock");
  return false;
}

void MsgidSerials::Reserve(uint32_t first) {
  // Set even when the write fails, so the next try comes with the next block, not with each post.
  // A block from 0x1000 has the limit 0x1040 and gives 0x1000 to 0x103F.
  limit_ = first + kSerialBlock;
  reserved_ = true;
  if (file_.empty() || platform::WriteFileAtomically(file_, support::Hex8(limit_) + "\r\n")) return;
  if (write_failure_logged_) return;
  write_failure_logged_ = true;
  support::Log('!', "VELLUM.DLL: Cannot write " + file_ + ": " + platform::LastErrorText() +
                        "; MSGIDs of a later run may repeat these");
}

std::string SerialFileOf(std::string_view home) { return support::JoinPath(home, "MSGID.DAT"); }

uint32_t SerialClock() {
  // The cast keeps the low 32 bits, which is where the serials wrap. Hundredths are rounded down
  // to sixteenths: 50 gives 8, 99 gives 15.
  return static_cast<uint32_t>(platform::SecondsSince1970() * 16 +
                               platform::Now().hundredths * 16 / 100);
}

MsgidSerials& ProcessSerials() {
  static MsgidSerials serials;
  return serials;
}

}  // namespace tessera::vellum
