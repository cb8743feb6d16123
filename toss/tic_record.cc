// tic_record.cc -- the TIC record: creation, disposal and its shared fields.
#include "toss/tic_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/address.h"
#include "support/list.h"
#include "toss/path_entry.h"

namespace tessera::toss {

// Creates, fills and frees the C-style record behind a TicPtr. A new record is all zero, so a
// field nobody set is null or empty. The record owns its texts, addresses and lists, and each
// setter releases the old value before storing a copy of the new one, which lets a repeated
// keyword simply replace it.
void DisposeTicRecord(TicRecord* tic) {
  if (tic == nullptr) return;
  for (char* text : {tic->area, tic->area_description, tic->file, tic->description, tic->replaces,
                     tic->password, tic->created}) {
    std::free(text);
  }
  for (TsAddress* address : {tic->origin, tic->from, tic->destination}) {
    support::DisposeAddress(address);
  }
  support::DisposeList(tic->long_description, nullptr);
  support::DisposeList(tic->path, DisposePathEntry);
  support::DisposeList(tic->seen_by, support::DisposeAddress);
  std::free(tic);
}

TicPtr NewTicRecord() {
  auto* tic = static_cast<TicRecord*>(std::calloc(1, sizeof(TicRecord)));
  if (tic == nullptr) std::abort();
  return TicPtr(tic);
}

void ShareTicFields(const TicRecord& tic, TsTossStatus* status) {
  // Copies pointers, not what they point to, so the status can be used only while the record
  // lives. Both structures must keep the same layout from `area` on.
  std::memcpy(reinterpret_cast<char*>(status) + offsetof(TsTossStatus, area), &tic, sizeof tic);
}

std::string_view CrcText(const TicRecord& tic) {
  return std::string_view(reinterpret_cast<const char*>(tic.crc + 1), tic.crc[0]);
}

// The first byte holds the length and the characters follow; text beyond the array is cut.
void SetCrcText(TicRecord* tic, std::string_view crc) {
  std::size_t length = std::min<std::size_t>(crc.size(), sizeof tic->crc - 1);
  std::memset(tic->crc, 0, sizeof tic->crc);
  std::memcpy(tic->crc + 1, crc.data(), length);
  tic->crc[0] = static_cast<uint8_t>(length);
}

std::string PrintedAddress(const TsAddress* address) {
  return address == nullptr ? std::string() : support::PrintAddress(*address);
}

// `value` must not point into `old`, which is freed before the copy is made.
char* ReplaceText(char* old, std::string_view value) {
  std::free(old);
  return support::CopyText(value.data(), static_cast<int64_t>(value.size()));
}

TsAddress* ReplaceAddress(TsAddress* old, const TsStoredAddress& address) {
  support::DisposeAddress(old);
  return support::NewAddress(address);
}

void AppendText(TsList* list, std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) std::abort();
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  support::ListAppend(list, copy);
}

}  // namespace tessera::toss
