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
  return ForEachRecordOf<DescriptionRecord>(
      IndexFilePath(home, IndexFile::kDescriptions), [&](const DescriptionRecord& record) {
        each(std::string(PascalText(record.name)), std::string(PascalText(record.description)));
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

// A FILEECHO.CIX record is 14 KB, but its link entries come in subscription order with
// the rest zero, so most of it is zero. Each record is read up to its first link entries;
// the others are read only when the last of those is in use. This keeps a large node
// from copying some 140 MB of zeros at every start.
bool ReadFileechoIndex(const std::string& home, const FileechoCallback& each) {
  constexpr int kFirstEntries = 32;
  constexpr int64_t kRecord = sizeof(FileechoBlock);
  constexpr int64_t kHead = offsetof(FileechoBlock, links) + kFirstEntries * sizeof(LinkEntry);
  platform::File file;
  if (!file.Open(IndexFilePath(home, IndexFile::kFileechos), platform::OpenMode::kRead))
    return false;
  const int64_t records = file.Size() / kRecord;
  auto block = std::make_unique<FileechoBlock>();
  std::memset(block.get(), 0, sizeof(FileechoBlock));
  auto* bytes = reinterpret_cast<unsigned char*>(block.get());
  bool tail_read = false;  // the block holds the entries after the first ones of a record
  for (int64_t i = 0; i < records; ++i) {
    if (!file.Seek(i * kRecord) || file.Read(bytes, kHead) != kHead) break;
    if (block->links[kFirstEntries - 1].zone != 0) {
      if (file.Read(bytes + kHead, kRecord - kHead) != kRecord - kHead) break;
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
