// msg_listing.h -- the numbered *.MSG files of a directory, kept for the process.
//
// A scan reads one message per call; listing a directory of 10,000 messages on every call
// made a scan quadratic. Messages are found by their names without it; the listing only
// tells where the messages end, which number follows a gap and which number a post takes.
// It is kept while the directory's modification time is the one it had when it was read
// or last changed through this plug-in, so what another program adds or removes is seen
// by the next call, unless it happens within the same tick of the file system's clock:
// the scan then ends before a message written that moment (the next scan reads it), and
// a post may take a lower free number than the highest (never a taken one).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tessera::vellum {

class MsgListing {
 public:
  // The listing of directory `path` (any spelling of it names the same listing).
  static MsgListing& Of(const std::string& path);

  // The message files by number, read again when the directory changed meanwhile; of two
  // names for one number the first listed wins. Empty for a missing directory.
  const std::map<int32_t, std::string>& Files();
  // A file this plug-in has just written or deleted, right after a call of Files().
  void Added(int32_t number, const std::string& name);
  void Removed(int32_t number);
  // The directory holds what the listing does not know: read it at the next call.
  void Forget() { stamp_ = kUnknown; }

 private:
  static constexpr int64_t kUnknown = -1;

  explicit MsgListing(std::string path) : path_(std::move(path)) {}
  // The directory's modification time (nanoseconds), kUnknown when it cannot be read.
  int64_t Stamp() const;
  // After a change through this plug-in, which the caller made right after Files(): the
  // listing stays current, unless it was not.
  void Restamp();

  std::string path_;
  int64_t stamp_ = kUnknown;
  std::map<int32_t, std::string> files_;
};

// The number of a name made of one to nine digits and ".msg" (any case), else 0.
int32_t MessageNumberOf(const std::string& name);

}  // namespace tessera::vellum
