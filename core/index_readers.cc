// index_readers.cc -- reading the list files of the index back as line texts and blocks.
#include "core/index_fields.h"
#include "core/index_files.h"
#include "core/index_record_file.h"
#include "core/index_records.h"

namespace tessera::core {
namespace {

// Each record of file number `file` turned into a line text by `to_text`.
template <typename Record>
bool ReadLineTexts(const std::string& home, IndexFile file, std::string (*to_text)(const Record&),
                   std::vector<std::string>* line_texts) {
  return ForEachRecordOf<Record>(IndexFilePath(home, file),
                                 [&](const Record& record) { line_texts->push_back(to_text(record)); });
}

}  // namespace

bool ReadDescriptionIndex(const std::string& home, const DescriptionCallback& each) {
  return ForEachRecordOf<DescriptionRecord>(IndexFilePath(home, IndexFile::kDescriptions), [&](const DescriptionRecord& record) {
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

bool ReadFileechoIndex(const std::string& home, const FileechoCallback& each) {
  return ForEachRecordOf<FileechoBlock>(IndexFilePath(home, IndexFile::kFileechos), each);
}

}  // namespace tessera::core
