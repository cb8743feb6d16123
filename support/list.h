// list.h -- the ordered lists that cross library boundaries (TsList of the public header).
//
// Lists hold pointers to heap records allocated with malloc, so that whichever
// deliverable disposes of them frees them with the same allocator. A list never owns a
// disposal routine itself: callers pass the one of the item type.
#pragma once

#include <cstdint>

#include "tessera/plugin.h"

namespace tessera::support {

using ItemDisposer = void (*)(void* item);
// Three-way comparison of two items: <0, 0, >0.
using ItemCompare = int (*)(const void* a, const void* b);

TsList* NewList();
// Appends `item`; the list takes ownership.
void ListAppend(TsList* list, void* item);
// Makes room for `capacity` items, so that appending up to that count never reallocates.
void ListReserve(TsList* list, int32_t capacity);
void ListInsertAt(TsList* list, int32_t index, void* item);
// Inserts `item` in sorted position. If an item with an equal key is already there, the
// list keeps that one: `item` is not inserted and false is returned (the caller still
// owns it). Binary search: O(log n) comparisons.
bool ListInsertSorted(TsList* list, void* item, ItemCompare compare);
// Index of an item equal to `key` in a sorted list, or -1.
int32_t ListFindSorted(const TsList* list, const void* key, ItemCompare compare);
// Removes item `index` without disposing of it; returns it.
void* ListRemoveAt(TsList* list, int32_t index);
inline int32_t ListCount(const TsList* list) { return list == nullptr ? 0 : list->count; }
inline void* ListItem(const TsList* list, int32_t index) { return list->items[index]; }
// Disposes of every item with `dispose` (may be nullptr for plain malloc'd items, which
// are then freed), then of the list itself. Accepts nullptr.
void DisposeList(TsList* list, ItemDisposer dispose);

// A malloc'd null-terminated copy of `text`, or nullptr for an empty text.
char* CopyText(const char* text, std::int64_t length);
char* CopyText(const char* text);

}  // namespace tessera::support
