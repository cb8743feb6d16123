// list.cc -- ordered lists of heap records.
#include "support/list.h"

#include <cstdlib>
#include <cstring>

namespace tessera::support {

TsList* NewList() {
  auto* list = static_cast<TsList*>(std::calloc(1, sizeof(TsList)));
  if (list == nullptr) std::abort();
  return list;
}

void ListReserve(TsList* list, int32_t needed) {
  if (needed <= list->capacity) return;
  int32_t capacity = list->capacity < 8 ? 8 : list->capacity * 2;
  while (capacity < needed) capacity *= 2;
  void* grown = std::realloc(list->items, sizeof(void*) * static_cast<size_t>(capacity));
  if (grown == nullptr) std::abort();
  list->items = static_cast<void**>(grown);
  list->capacity = capacity;
}

void ListAppend(TsList* list, void* item) {
  ListReserve(list, list->count + 1);
  list->items[list->count++] = item;
}

void ListInsertAt(TsList* list, int32_t index, void* item) {
  ListReserve(list, list->count + 1);
  std::memmove(list->items + index + 1, list->items + index,
               sizeof(void*) * static_cast<size_t>(list->count - index));
  list->items[index] = item;
  ++list->count;
}

// First index whose item is not less than `key`; *found tells whether it is equal.
static int32_t LowerBound(const TsList* list, const void* key, ItemCompare compare,
                          bool* found) {
  int32_t low = 0;
  int32_t high = list->count;
  while (low < high) {
    int32_t mid = low + (high - low) / 2;
    if (compare(list->items[mid], key) < 0) low = mid + 1;
    else high = mid;
  }
  *found = low < list->count && compare(list->items[low], key) == 0;
  return low;
}

bool ListInsertSorted(TsList* list, void* item, ItemCompare compare) {
  // Items that come in key order (a list read back from a file) go straight to the end.
  if (list->count > 0 && compare(list->items[list->count - 1], item) < 0) {
    ListAppend(list, item);
    return true;
  }
  bool found = false;
  int32_t index = LowerBound(list, item, compare, &found);
  if (found) return false;
  ListInsertAt(list, index, item);
  return true;
}

int32_t ListFindSorted(const TsList* list, const void* key, ItemCompare compare) {
  if (list == nullptr) return -1;
  bool found = false;
  int32_t index = LowerBound(list, key, compare, &found);
  return found ? index : -1;
}

void* ListRemoveAt(TsList* list, int32_t index) {
  void* item = list->items[index];
  std::memmove(list->items + index, list->items + index + 1,
               sizeof(void*) * static_cast<size_t>(list->count - index - 1));
  --list->count;
  return item;
}

void DisposeList(TsList* list, ItemDisposer dispose) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->count; ++i) {
    if (dispose != nullptr) dispose(list->items[i]);
    else std::free(list->items[i]);
  }
  std::free(list->items);
  std::free(list);
}

char* CopyText(const char* text, std::int64_t length) {
  if (text == nullptr || length <= 0) return nullptr;
  auto* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
  if (copy == nullptr) std::abort();
  std::memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = '\0';
  return copy;
}

char* CopyText(const char* text) {
  return text == nullptr ? nullptr : CopyText(text, static_cast<std::int64_t>(std::strlen(text)));
}

}  // namespace tessera::support
