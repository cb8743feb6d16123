// announce_tic.cc -- reading one kept TIC for announcing.
#include "announce/announce_tic.h"

#include <algorithm>
#include <limits>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_reader.h"

namespace tessera::announce {
namespace {

// Turns a TIC file into the record, fileecho and size that an announcement needs. The TIC is
// parsed first, then its area is looked up in the index, and that fileecho's directory is asked
// for the file's size, with the TIC's own Size line as fallback. Sizes are handled as 64-bit
// values and clamped at the end, so 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int32_t SizeValue(int64_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(size, 0, std::numeric_limits<int32_t>::max()));
}

// The size of the stored file, or -1 when the fileecho's directory does not hold it.
int64_t StoredSize(const TsFileecho* fileecho, std::string_view file) {
  // A name that is not a plain file name is never joined to the directory. The -1 keeps "not
  // there" apart from a stored file of 0 bytes.
  if (fileecho == nullptr || fileecho->path == nullptr || !support::IsPlainFileName(file)) return -1;
  platform::DirEntry entry;
  if (!platform::Stat(support::JoinPath(fileecho->path, file), &entry) || entry.is_directory) {
    return -1;
  }
  return entry.size;
}

// The value of the TIC's last Size line; 0 when it has none that is a number.
int64_t SizeLine(std::string_view path) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
    return 0;
  }
  int64_t size = 0;
  std::string line;
  while (file.ReadLine(&line)) {
    support::Words words(line);
    if (words.First() != "SIZE") continue;
    const int64_t value = support::TextToNumber(words.Next());
    // A value below zero leaves the earlier one standing: "Size 77" followed by "Size x" gives 77.
    if (value >= 0) size = value;
  }
  support::CloseText(support::DeleteAfter::kNo, &file);
  return size;
}

}  // namespace

FileechoIndex::FileechoIndex(const TsList* fileechos) {
  for (int32_t i = 0; i < support::ListCount(fileechos); ++i) {
    const auto* fileecho = static_cast<const TsFileecho*>(support::ListItem(fileechos, i));
    // `emplace` leaves an existing entry alone, which is what makes the first of two equal names
    // win.
    if (fileecho->name != nullptr) by_name_.emplace(fileecho->name, fileecho);
  }
}

const TsFileecho* FileechoIndex::Find(std::string_view name) const {
  const auto found = by_name_.find(std::string(name));
  return found == by_name_.end() ? nullptr : found->second;
}

AnnounceTic ReadAnnounceTic(const TsSetup& setup, const FileechoIndex& fileechos,
                            std::string_view path, int64_t written_ns) {
  AnnounceTic tic;
  tic.path = std::string(path);
  tic.written_ns = written_ns;
  toss::TicReadState state;
  state.local_hatch = true;  // no FROM link check
  tic.record = toss::ReadTic(setup, path, toss::Verbose::kNo, &state);
  // Path and time are already set, so the caller can still log and settle a TIC without a file.
  if (!tic.HasFile()) return tic;
  tic.fileecho = fileechos.Find(toss::TextOf(tic.record->area));
  const int64_t stored = StoredSize(tic.fileecho, tic.record->file);
  tic.size = SizeValue(stored >= 0 ? stored : SizeLine(path));
  return tic;
}

}  // namespace tessera::announce
