// busy_flag.h -- a link's ".bsy" flag, held while we touch its flow files.
//
// Whoever creates the flag first (by exclusive create) owns the link: binkd creates it
// for a session and leaves the flow files alone while someone else holds it, and we do
// the same. The flag is removed when the holder lets go of it.
#pragma once

#include <string>
#include <string_view>

namespace tessera::binkley {

class BusyFlag {
 public:
  BusyFlag() = default;
  ~BusyFlag() { Release(); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  // Creates the flag at `path`. False when it exists already (the link is busy) or cannot
  // be created; `*reason` then says which ("busy" or the system's error text). A flag of
  // our own that an earlier, crashed run left behind is removed (logged with "!") and
  // taken anew.
  bool Take(std::string_view path, std::string* reason);
  // Removes the flag if we hold it.
  void Release();

 private:
  std::string path_;
};

}  // namespace tessera::binkley
