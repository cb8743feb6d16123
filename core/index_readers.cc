// index_readers.cc -- reading the list files of the index back as line texts and blocks.
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/index_fields.h"
#include "core/index_files.h"
#include "core/index_record_file.h"
#include "core/index_records.h"
#include "platform/fs.h"

namespace tessera::core {
namespace {

// Each record of file number `file` turned into a line text by `to_text`.
template <typename Record>
bool ReadLineTexts(const std::string& home, IndexFile file, std::string (*to_text)(const Record&),
                   std::vector<std::string>* line_texts) {
  return ForEachRecordOf<Record>(IndexFilePath(home, file), [&](const Record& record) {
    line_texts->push_back(to_text(record));
  });
}

}  // namespace

bool ReadDescriptionIndex(const std::string& home, const DescriptionCallback& each) {
  std::string name;  // reused, so that an entry costs no allocation here
  std::string description;
  return ForEachRecordOf<DescriptionRecord>(IndexFilePath(home, IndexFile::kDescriptions),
                                            [&](const DescriptionRecord& record) {
                                              name.assign(PascalText(record.name));
                                              description.assign(PascalText(record.description));
                                              each(name, description);
                                            });
}

bool ReadAnnounceIndex(const std::string& home, std::vector<std::string>* line_texts) {
  return ReadLineTexts<AnnounceRecord>(home, IndexFile::kAnnounces, &AnnounceLineText, line_texts);
}

bool ReadLinkIndex(const std::string& home, std::vector<std::string>* line_texts) {
  return ReadLineTexts<TsLinkCopy>(home, IndexFile::kLinks, &NodeLineText, line_texts);
}

bool ReadNewAreaIndex(const std::string& home, std::vector<std::string>* line_texts) {
  return ReadLineTexts<NewAreaRecord>(home, IndexFile::kNewAreas, &NewAreaLineText, line_texts);
}

// A FILEECHO.CIX record is 14 KB, mostly zeros: each is read up to its first link
// entries in one call, and the others only when UsedLinkEntries says they are in use.
// This spares a large node copying some 140 MB of zeros at every start.
bool ReadFileechoIndex(const std::string& home, const FileechoCallback& each) {
  constexpr int64_t kRecord = sizeof(FileechoBlock);
  constexpr int64_t kHead = offsetof(FileechoBlock, links) + kFirstLinkEntries * sizeof(LinkEntry);
  platform::File file;
  if (!file.Open(IndexFilePath(home, IndexFile::kFileechos), platform::OpenMode::kRead))
    return false;
  const int64_t records = file.Size() / kRecord;
  auto block = std::make_unique<FileechoBlock>();
  std::memset(block.get(), 0, sizeof(FileechoBlock));
  auto* bytes = reinterpret_cast<unsigned char*>(block.get());
  bool tail_read = false;  // the block holds the entries after the first ones of a record
  for (int64_t i = 0; i < records; ++i) {
    if (file.ReadAt(i * kRecord, bytes, kHead) != kHead) break;
    if (UsedLinkEntries(*block) > kFirstLinkEntries) {
      if (file.ReadAt(i * kRecord + kHead, bytes + kHead, kRecord - kHead) != kRecord - kHead)
        break;
      tail_read = true;
    } else if (tail_read) {
      std::memset(bytes + kHead, 0, kRecord - kHead);
      tail_read = false;
    }
    each(*block);
  }
  return true;
}

}  // namespace tessera::core
