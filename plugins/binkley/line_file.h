// line_file.h -- appending lines to a file that another program reads: a flow file (the
// caller holds the link's busy flag) or the spool.
//
// A flow file stays open while its flag is held, so that each line costs one write.
// Every write ends with a line end, so whoever reads the file in between (binkd, once the
// flag is gone) finds whole lines only. Appending does not sync: a killed process loses
// nothing it has written, and against a power cut the program sets one barrier per TIC
// (platform/sync.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace tessera::binkley {

class LineFile {
 public:
  // Opens the file at `path` for appending, creating it when missing. False, with
  // `*error` saying why, when it cannot be opened.
  bool Open(std::string_view path, std::string* error);

  // True when the file is empty or its last line has its line end.
  bool EndsWithLineEnd() const { return ends_with_line_end_; }

  // The last line of the file, without its line end (empty for an empty file or a last line
  // longer than the part Open reads), kept up to date by Append.
  const std::string& LastLine() const { return last_line_; }

  // Appends `lines` (each ended with CR LF) in one write. A last line without its line end
  // gets one first, so that lines never run together. On failure the file is cut back to
  // its old size, `*error` says why and false is returned.
  bool Append(const std::vector<std::string>& lines, std::string* error);

  // Flushes what was appended to stable storage. False, with `*error`, on failure.
  bool Sync(std::string* error);

  // Closes the file. False, with `*error`, when the system reported a failure.
  bool Close(std::string* error);

 private:
  platform::File file_;
  int64_t size_ = 0;
  bool ends_with_line_end_ = true;
  std::string last_line_;
};

}  // namespace tessera::binkley
