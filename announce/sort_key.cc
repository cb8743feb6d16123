// sort_key.cc -- ANNOUNCESORT: the key word and the order it gives.
#include "announce/sort_key.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "support/text.h"

namespace tessera::announce {
namespace {

// An absent address sorts as 0:0/0.0, before every real one.
std::tuple<uint16_t, uint16_t, uint16_t, uint16_t> AddressKey(const TsAddress* address) {
  if (address == nullptr) return {0, 0, 0, 0};
  return {address->zone, address->net, address->node, address->point};
}

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Byte by byte, as unsigned characters; null is the empty text.
int CompareText(const char* a, const char* b) {
  return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b);
}

// <0, 0 or >0 as `a` stands before, with or after `b` by `key` alone.
int CompareBy(SortKey key, const AnnounceTic& a, const AnnounceTic& b) {
  const toss::TicRecord* ra = a.record.get();
  const toss::TicRecord* rb = b.record.get();
  switch (key) {
    case SortKey::kNone:
      return 0;
    case SortKey::kArea:
      return CompareText(ra->area, rb->area);
    case SortKey::kFile:
      return CompareText(ra->file, rb->file);
    case SortKey::kFrom:
      return Order(AddressKey(ra->from), AddressKey(rb->from));
    case SortKey::kOrigin:
      return Order(AddressKey(ra->origin), AddressKey(rb->origin));
    case SortKey::kSize:
      return Order(a.size, b.size);
    case SortKey::kDate:
      return Order(a.written_ns, b.written_ns);
  }
  return 0;
}

}  // namespace

SortKey SortKeyOf(const char* setting) {
  const std::string word = support::Words(setting == nullptr ? "" : setting).First();
  if (word == "AREA") return SortKey::kArea;
  if (word == "FILE") return SortKey::kFile;
  if (word == "FROM") return SortKey::kFrom;
  if (word == "ORIGIN") return SortKey::kOrigin;
  if (word == "SIZE") return SortKey::kSize;
  if (word == "DATE") return SortKey::kDate;
  return SortKey::kNone;
}

void SortTics(SortKey key, std::vector<AnnounceTic>* tics) {
  std::sort(tics->begin(), tics->end(), [key](const AnnounceTic& a, const AnnounceTic& b) {
    const int order = CompareBy(key, a, b);
    return order != 0 ? order < 0 : a.read_order > b.read_order;
  });
}

}  // namespace tessera::announce
