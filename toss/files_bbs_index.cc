// files_bbs_index.cc -- what the run knows of its FILES.BBS lists.
#include "toss/files_bbs_index.h"

#include <algorithm>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/text.h"
#include "toss/files_bbs_dedupe.h"

namespace tessera::toss {
namespace {

// Remembers, per resolved path, which names start entries in a list and whether a rewrite would
// leave its bytes alone, along with the size and time seen then. Current compares those with the
// disk and reads the list only when they or the start column differ. Appended and Rewritten carry
// the toss's own writes into the same record. Wherever the size on disk is not the one expected,
// the record is dropped, so that the next Current reads the list afresh.
constexpr std::string_view kLineEnd = "\r\n";

// Size and time of the list, size -1 when there is none.
void StatList(const std::string& real, int64_t* size, int64_t* mtime_ns) {
  platform::DirEntry entry;
  if (platform::Stat(real, &entry) && !entry.is_directory) {
    *size = entry.size;
    *mtime_ns = entry.mtime_ns;
  } else {
    *size = -1;
    *mtime_ns = 0;
  }
}

// True when `bytes` are exactly `lines`, each followed by CR LF.
bool Canonical(std::string_view bytes, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    // The first test proves that the whole line fits into `bytes`, so the second substr starts
    // within them. With the line "A", the bytes "A\r\n" pass and move `at` to 3, while "A\n" fails
    // at the line end.
    if (bytes.substr(at, line.size()) != line || bytes.substr(at + line.size(), 2) != kLineEnd) {
      return false;
    }
    at += line.size() + kLineEnd.size();
  }
  return at == bytes.size();
}

int64_t BytesOf(const std::vector<std::string>& lines) {
  int64_t bytes = 0;
  for (const std::string& line : lines)
    bytes += static_cast<int64_t>(line.size() + kLineEnd.size());
  return bytes;
}

}  // namespace

bool ReadListLines(std::string_view path, std::vector<std::string>* lines) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
    return false;
  }
  std::string line;
  while (file.ReadLine(&line)) lines->push_back(line);
  support::CloseText(support::DeleteAfter::kNo, &file);
  return true;
}

void FilesBbsIndex::AddLines(const std::vector<std::string>& lines, int start_column,
                             Facts* facts) {
  // Facts are only added to: once `canonical` is false it stays so until the caller starts from
  // fresh Facts.
  for (const std::string& line : lines) {
    std::string word = EntryWord(line, start_column);
    if (!word.empty()) facts->entry_names.insert(std::move(word));
    // A line a rewrite would cut or split, or whose CR it would take for the line end.
    facts->canonical = facts->canonical && line.size() <= support::kMaxText &&
                       line.find('\n') == std::string::npos && !line.ends_with('\r');
  }
}

bool FilesBbsIndex::Refresh(const std::string& real, Known* known) {
  known->facts = Facts();
  StatList(real, &known->size, &known->mtime_ns);
  if (known->size < 0) return true;
  std::vector<std::string> lines;
  std::string bytes;
  if (!ReadListLines(real, &lines) || !platform::ReadWholeFile(real, &bytes)) return false;
  AddLines(lines, known->start_column, &known->facts);
  // This replaces the verdict of AddLines, whose lines were already cut and stripped of their ends
  // by reading. Only the raw bytes still show an overlong line or a bare LF.
  known->facts.canonical = Canonical(bytes, lines);
  // What was read is what the list held if nothing changed it meanwhile.
  int64_t size, mtime_ns;
  StatList(real, &size, &mtime_ns);
  return size == static_cast<int64_t>(bytes.size()) && size == known->size &&
         mtime_ns == known->mtime_ns;
}

const FilesBbsIndex::Facts* FilesBbsIndex::Current(std::string_view path, int start_column) {
  const std::string real = platform::Resolve(path);
  auto [it, added] = lists_.try_emplace(real);
  Known& known = it->second;
  // The start column takes part in deciding which words are entry names, so facts learnt for
  // another column are of no use.
  if (!added && known.start_column == start_column) {
    int64_t size, mtime_ns;
    StatList(real, &size, &mtime_ns);
    if (size == known.size && mtime_ns == known.mtime_ns) return &known.facts;
  }
  known.start_column = start_column;
  if (!Refresh(real, &known)) {
    lists_.erase(it);
    return nullptr;
  }
  // The pointer leads into lists_ and holds until this list's record is erased; a later call may
  // change the facts behind it.
  return &known.facts;
}

void FilesBbsIndex::Appended(std::string_view path, const std::vector<std::string>& lines) {
  const std::string real = platform::Resolve(path);
  auto it = lists_.find(real);
  if (it == lists_.end()) return;
  Known& known = it->second;
  int64_t size, mtime_ns;
  StatList(real, &size, &mtime_ns);
  // A list that did not exist has size -1 and counts as 0 here. Appending "NEW.ZIP One" must
  // therefore leave 13 bytes, or 113 when the list had 100 before.
  if (size != std::max<int64_t>(known.size, 0) + BytesOf(lines)) {
    lists_.erase(it);
    return;
  }
  known.size = size;
  known.mtime_ns = mtime_ns;
  AddLines(lines, known.start_column, &known.facts);
}

void FilesBbsIndex::Rewritten(std::string_view path, int start_column,
                              const std::vector<std::string>& lines) {
  const std::string real = platform::Resolve(path);
  Known& known = lists_[real];
  known.start_column = start_column;
  known.facts = Facts();
  StatList(real, &known.size, &known.mtime_ns);
  AddLines(lines, start_column, &known.facts);
  // `known` refers into the map, so it must not be used after this erase.
  if (known.size != BytesOf(lines)) lists_.erase(real);
}

void FilesBbsIndex::Forget(std::string_view path) { lists_.erase(platform::Resolve(path)); }

}  // namespace tessera::toss
