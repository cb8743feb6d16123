// name_table.h -- the names of one directory, found without regard to letter case.
//
// Names keep the order they were added in: the directory's own order, later additions
// last. An open-addressing index keyed by the CP866 upper case of each name makes a
// lookup cost the same among ten names or 100,000. Adding only appends; the index takes
// new names in at the next lookup, all at once after a directory has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform::posix {

class NameTable {
 public:
  // Makes room for `count` names in all, so that reading a directory copies none twice.
  void Reserve(size_t count) { entries_.reserve(count); }
  // How many names it holds, a name added twice not yet told apart.
  size_t size() const { return entries_.size() - dead_; }
  // Adds `name` unless this very spelling is present.
  void Add(std::string_view name);
  // Removes this very spelling, if present.
  void Remove(std::string_view name);
  // The spelling of `name` in the table: this very one if present, else one that differs
  // only in case; nullptr when there is none. Valid until the table changes.
  const std::string* Find(std::string_view name);

  // Calls visit(name) for every name, in order.
  template <typename Visit>
  void ForEach(Visit visit) {
    Index();
    for (const Entry& entry : entries_) {
      if (entry.live) visit(entry.name);
    }
  }

 private:
  struct Entry {
    std::string name;
    uint32_t hash = 0;
    bool live = true;  // false: removed (or added twice), dropped at the next rebuild
  };
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = kEmpty;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // Takes the entries added since the last call into the index.
  void Index();
  // Drops dead entries and indexes the rest afresh in at least `slots` slots.
  void Rebuild(size_t slots);
  // Indexes entry `entry`; false (and the entry dead) when its spelling is there already.
  bool Place(uint32_t entry);
  void Kill(uint32_t entry);

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // a power of two long, at most half of them in use
  size_t indexed_ = 0;       // entries_ before this one are in the index
  size_t dead_ = 0;
};

}  // namespace tessera::platform::posix
