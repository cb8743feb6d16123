// files_bbs_index.h -- what the run knows of its FILES.BBS lists, so that a new entry needs
// no pass over a long list.
//
// The duplicate pass rewrites a list line by line. It changes nothing when the list holds
// no entry of the file before the one just appended and is already in the form a rewrite
// gives (every line ended by CR LF, none longer than 255 characters). The index keeps, per
// list, whether it is in that form and which names start entries, learnt by reading the list
// once and then kept true through the toss's own appends and rewrites. What it knows of a
// list holds only while the list's size and modification time are the ones seen last, so a
// list changed by another program is read again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessera::toss {

// The lines of the list at `path` as a line-by-line copy reads them (support's TextFile: LF
// or CR LF, each cut at 255 characters). False when it cannot be opened.
bool ReadListLines(std::string_view path, std::vector<std::string>* lines);

class FilesBbsIndex {
 public:
  struct Facts {
    bool canonical = true;                        // a line-by-line rewrite gives the same bytes
    std::unordered_set<std::string> entry_names;  // EntryWord of every line
  };

  // The facts of the list at `path` for `start_column` (STARTFILESBBS): kept from before
  // when they still hold, else read from the list. A missing list is empty and canonical;
  // nullptr when the list exists but cannot be read.
  const Facts* Current(std::string_view path, int start_column);

  // After Current(), the toss appended `lines` (each with CR LF) to the list: the facts are
  // brought up to date when the list grew by exactly those bytes, else forgotten.
  void Appended(std::string_view path, const std::vector<std::string>& lines);

  // The list at `path` now holds exactly `lines` (each with CR LF).
  void Rewritten(std::string_view path, int start_column, const std::vector<std::string>& lines);

  void Forget(std::string_view path);

 private:
  struct Known {
    int64_t size = -1;  // -1: the list did not exist
    int64_t mtime_ns = 0;
    int start_column = 0;
    Facts facts;
  };
  static void AddLines(const std::vector<std::string>& lines, int start_column, Facts* facts);
  bool Refresh(const std::string& real, Known* known);

  std::unordered_map<std::string, Known> lists_;  // by real path
};

}  // namespace tessera::toss
