// path_entry.cc -- one PATH line of a TIC, taken apart and put back together.
#include "toss/path_entry.h"

#include <cstdlib>

#include "support/address.h"
#include "support/list.h"
#include "support/text.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Turns a PATH line into a heap record and back into text. Parsing takes the words strictly in
// order from one cursor, so no call to Next can be moved or dropped; formatting puts the blanks
// back between the parts.
TsPathEntry* ParsePathEntry(std::string_view line) {
  auto* entry = static_cast<TsPathEntry*>(std::calloc(1, sizeof(TsPathEntry)));
  if (entry == nullptr) std::abort();
  support::Words words(line);
  words.First();  // PATH
  TsStoredAddress address{};
  // The reset drops whatever a failed parse left in the address.
  if (!support::ParseAddress(words.Next(), &address)) address = TsStoredAddress{};
  entry->address = address;
  entry->time = ReplaceText(entry->time, words.Next());
  std::string date;
  for (int word = 4; word <= 8; ++word) {
    std::string next = words.Next();
    // Skipping absent words keeps the date free of stray blanks: a lone fourth word "x" gives "X".
    if (next.empty()) continue;
    if (!date.empty()) date += ' ';
    date += next;
  }
  entry->date = ReplaceText(entry->date, date);
  std::string ninth = words.Next();
  if (ninth.find("UTC") != std::string::npos) {
    entry->utc = ReplaceText(entry->utc, ninth);
  } else if (!ninth.empty()) {
    // The tail comes from the raw line, so "Tessera/W32  v1.00" becomes "TESSERA/W32  v1.00", both
    // blanks kept.
    entry->rest = ReplaceText(entry->rest,
                              support::Cut255(ninth + std::string(line.substr(words.position()))));
  }
  return entry;
}

void DisposePathEntry(void* entry) {
  if (entry == nullptr) return;
  auto* path = static_cast<TsPathEntry*>(entry);
  std::free(path->time);
  std::free(path->date);
  std::free(path->utc);
  std::free(path->rest);
  std::free(path);
}

std::string FormatPathEntry(const TsPathEntry& entry) {
  std::string text = PrintTicAddress(entry.address);
  for (const char* part : {entry.time, entry.date, entry.utc, entry.rest}) {
    text += ' ';
    text += TextOf(part);
  }
  return text;
}

std::string PrintTicAddress(const TsStoredAddress& address) {
  std::string text = support::PrintAddress(address);
  // Without a dot, find gives npos and the whole text stays, so an empty address remains empty.
  if (address.point == 0) text = text.substr(0, text.find('.'));
  return text;
}

}  // namespace tessera::toss
