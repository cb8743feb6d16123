// msg_listing.cc -- the numbered *.MSG files of a directory, kept for the process.
#include "plugins/vellum/msg_listing.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/fs.h"

namespace tessera::vellum {

// Listings are keyed by the resolved path and are not removed from the map, so a returned
// reference stays valid until the process ends.
MsgListing& MsgListing::Of(const std::string& path) {
  static std::unordered_map<std::string, std::unique_ptr<MsgListing>> listings;
  const std::string real = platform::Resolve(path);
  std::unique_ptr<MsgListing>& listing = listings[real];
  if (listing == nullptr) listing.reset(new MsgListing(real));
  return *listing;
}

int64_t MsgListing::Stamp() const {
  platform::DirEntry entry;
  return platform::Stat(path_, &entry) && entry.is_directory ? entry.mtime_ns : kUnknown;
}

const std::map<int32_t, std::string>& MsgListing::Files() {
  const int64_t stamp = Stamp();
  // An unknown stamp counts as no match, even with itself, so a directory whose time cannot be
  // read is searched at each call.
  if (stamp != kUnknown && stamp == stamp_) return files_;
  // Stamped before reading: a change made during the reading shows at the next call.
  stamp_ = stamp;
  files_.clear();
  std::vector<platform::DirEntry> entries;
  if (!platform::FindFiles(path_, "*.msg", &entries)) return files_;
  for (const platform::DirEntry& entry : entries) {
    const int32_t number = MessageNumberOf(entry.name);
    if (!entry.is_directory && number > 0) files_.emplace(number, entry.name);
  }
  return files_;
}

void MsgListing::Added(int32_t number, const std::string& name) {
  files_.emplace(number, name);
  Restamp();
}

void MsgListing::Removed(int32_t number) {
  files_.erase(number);
  Restamp();
}

void MsgListing::Restamp() {
  // Takes over the time our own change gave the directory, which spares a new reading. An unknown
  // stamp stays unknown, or Forget() would be undone.
  if (stamp_ != kUnknown) stamp_ = Stamp();
}

int32_t MessageNumberOf(const std::string& name) {
  std::size_t dot = name.find('.');
  // At most nine digits: 999999999 fits an int32_t, so the sum below cannot overflow. The ending
  // is not looked at here; Files() searches for *.msg.
  if (dot == 0 || dot == std::string::npos || dot > 9) return 0;
  int32_t number = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace tessera::vellum
