// index_staleness.cc -- where the index files are, whether they still match the configuration.
#include "core/index_files.h"
#include "core/index_record_file.h"
#include "platform/fs.h"
#include "support/paths.h"

namespace tessera::core {

const char* IndexFileName(IndexFile file) {
  switch (file) {
    case IndexFile::kSetup:
      return "SETUP.CIX";
    case IndexFile::kDescriptions:
      return "FELIST.CIX";
    case IndexFile::kAnnounces:
      return "ANNOUNCE.CIX";
    case IndexFile::kLinks:
      return "LINKS.CIX";
    case IndexFile::kNewAreas:
      return "NEWAREA.CIX";
    case IndexFile::kFileechos:
      return "FILEECHO.CIX";
  }
  return "";
}

std::string IndexFilePath(const std::string& home, IndexFile file) {
  return support::JoinPath(home, IndexFileName(file));
}

bool IndexIsCurrent(const std::string& home, int64_t newest_config_time_ns) {
  for (IndexFile file : kIndexFiles) {
    platform::DirEntry entry;
    if (platform::Stat(IndexFilePath(home, file), &entry) &&
        entry.mtime_ns <= newest_config_time_ns) {
      return false;
    }
  }
  return true;
}

void DeleteIndexFiles(const std::string& home) {
  for (IndexFile file : kIndexFiles) {
    const std::string path = IndexFilePath(home, file);
    platform::RemoveFile(path);
    platform::RemoveFile(AtomicRecordWriter::TemporaryPathFor(path));
  }
}

}  // namespace tessera::core
