// stored_file.cc -- what the toss does to a file once it is stored in its fileecho.
#include "toss/stored_file.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/crc32.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/archive_type.h"
#include "toss/archive_update.h"
#include "toss/files_bbs.h"
#include "toss/forced_description.h"

namespace tessera::toss {
namespace {

// Changes a stored archive in place, takes a description out of it and brings the TIC record in
// line with the result. ProcessStoredFile fixes the order: the detected type supplies the
// commands, the additions come before the extraction, and CRC and size are read only after the
// last change. The description lists come last because they are written from the refreshed record.
ArchiveType TypeOf(const TsSetup& setup, const std::string& stored, const StoredFileWork& work) {
  ArchiverSteps* steps = work.archiver.steps;
  if (steps != nullptr) steps->Started();
  ArchiveType type = DetectArchive(setup, stored);
  if (steps != nullptr) steps->Ended();
  support::Log('*', "Archive Type: " + type.name);
  return type;
}

// An empty command in the type means that step is not available for this archive; it is skipped
// without a log line.
void ChangeArchive(const TsSetup& setup, const ArchiveType& type, std::string_view directory,
                   std::string_view file, const StoredFileWork& work) {
  if (!type.add.empty() && support::ListCount(setup.add_file) > 0) {
    support::Log('*', "Add file(s) to archive");
    for (int32_t i = 0; i < support::ListCount(setup.add_file); ++i) {
      const std::string entry(
          TextOf(static_cast<const char*>(support::ListItem(setup.add_file, i))));
      // Each entry is an archiver run of its own, and the loop goes on to the next entry whatever
      // the last run gave.
      UpdateStoredArchive(setup, type.add, platform::Resolve(entry), directory, file,
                          work.archiver);
    }
  }
  if (setup.comment_file != nullptr && !type.comment.empty()) {
    support::Log('*', "Add comment to archive");
    UpdateStoredArchive(setup, type.comment, platform::Resolve(setup.comment_file), directory, file,
                        work.archiver);
  }
}

// The old list is disposed here, so pointers taken from it earlier must not be used afterwards.
void ReplaceLongDescription(const std::vector<std::string>& lines, TicRecord* tic) {
  support::DisposeList(tic->long_description, nullptr);
  tic->long_description = support::NewList();
  for (const std::string& line : lines) AppendText(tic->long_description, line);
}

void Refresh(const TsSetup& setup, const std::string& stored, TicRecord* tic) {
  // Goes by the settings, not by whether the archive changed; with only FORCEDESC set, the CRC
  // from the TIC stays.
  if (support::ListCount(setup.add_file) > 0 || setup.comment_file != nullptr) {
    SetCrcText(tic, support::Hex8(support::FileCrc32(stored)));
  }
  platform::DirEntry entry;
  if (platform::Stat(stored, &entry) && !entry.is_directory) {
    // The record holds 32 bits: a file of 3000000000 bytes is entered as 2147483647 instead of
    // turning negative.
    tic->size =
        static_cast<int32_t>(std::min<int64_t>(entry.size, std::numeric_limits<int32_t>::max()));
  }
}

}  // namespace

void ProcessStoredFile(const TsSetup& setup, const FileechoSnapshot& snapshot, TicRecord* tic,
                       StoredFileWork* work) {
  const std::string_view directory = snapshot.path;
  const std::string file(TextOf(tic->file));
  const std::string stored = support::JoinPath(directory, file);
  ArchiveType type;
  if (support::ListCount(setup.add_file) > 0 || setup.comment_file != nullptr || setup.force_desc ||
      support::ListCount(setup.file_desc) > 0) {
    type = TypeOf(setup, stored, *work);
  }
  if (type.Usable()) ChangeArchive(setup, type, directory, file, *work);
  if (type.Usable() && !type.extract.empty() && setup.force_desc &&
      support::ListCount(setup.file_desc) > 0) {
    support::Log('*', "Get force description");
    std::vector<std::string> lines =
        ExtractDescription(setup, type.extract, directory, file, work->archiver);
    // When nothing was extracted, the long description that came with the TIC is kept.
    if (!lines.empty()) ReplaceLongDescription(lines, tic);
  }
  Refresh(setup, stored, tic);
  PutDescriptionInLists(setup, directory, tic, &work->files_bbs);
}

}  // namespace tessera::toss
