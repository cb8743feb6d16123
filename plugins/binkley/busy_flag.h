// busy_flag.h -- a link's ".bsy" flag, held while we write its flow files.
//
// Whoever creates the flag first (by exclusive create) owns the link: binkd creates it
// for a session and leaves the flow files alone while someone else holds it, and we do
// the same. The flag is removed when the holder lets go of it.
//
// Our flags carry a signature. Only one Tessera program runs at a time, and a process
// knows the flags it holds, so a flag of ours that we find and do not hold was left by
// a run that was killed: it is removed, when met and at the start of every run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::binkley {

class BusyFlag {
 public:
  BusyFlag() = default;
  ~BusyFlag() { Release(); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  // Creates the flag at `path`, letting go of the one held before. False when it exists
  // already (the link is busy) or cannot be created; `*reason` then says which ("busy" or
  // the system's error text). A flag of ours left by a killed run is removed (logged with
  // "!") and taken anew.
  bool Take(std::string_view path, std::string* reason);
  // Removes the flag if we hold it.
  void Release();
  // The flag held; empty when none is.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Removes the flags of ours that a killed run left in `directories` (logged with "!").
void RemoveStaleFlags(const std::vector<std::string>& directories);

}  // namespace tessera::binkley
