// copy.cc -- copying and moving stored files, with checks by existence and size.
#include "support/copy.h"

#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/process.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::support {
namespace {

bool g_copy_failed = false;

constexpr std::size_t kLongPath = 255;
constexpr int64_t kMinimumMemory = 32768;
constexpr int64_t kBlock = 16384;

// Every failure: one line with the open-file count, and the flag the toss reads.
bool Fail(const std::string& text) {
  Log('!', text + " [Open: " + std::to_string(OpenFileCount()));
  g_copy_failed = true;
  return false;
}

// Names differing only in case are one file: POSIX resolves them to one spelling, and
// Windows file systems ignore case (where Resolve keeps the spelling given).
bool SamePath(std::string_view a, std::string_view b) {
  return a == b || Upper(platform::Resolve(a)) == Upper(platform::Resolve(b));
}

// What a copy needs to know besides the two paths.
struct Job {
  std::string_view source;
  std::string_view destination;
  std::string mask;
  CopyMode mode;
  const CopySettings& settings;
};

void ApplyMask(const Job& job) {
  std::string directory = DirectoryOf(job.destination);
  SureSwap(directory.empty() ? "." : directory, job.mask, job.settings, job.source);
}

enum class Renamed { kYes, kNo, kFailed };

// Moves by renaming. kNo when the rename itself fails (another file system, say): the
// caller then copies.
Renamed RenameInto(const Job& job) {
  RecordFile source;
  if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRead, job.source, &source)) {
    Fail("Error open " + std::string(job.source));
    return Renamed::kFailed;
  }
  CloseRecords(DeleteAfter::kNo, &source);
  ApplyMask(job);
  if (FileExists(job.destination)) {
    RecordFile old;
    if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRewrite, job.destination, &old) ||
        !CloseRecords(DeleteAfter::kYes, &old)) {
      Fail("Error writing " + std::string(job.destination));
      return Renamed::kFailed;
    }
  }
  return platform::RenameFile(job.source, job.destination) ? Renamed::kYes : Renamed::kNo;
}

// Copies block by block; a move syncs the copy first, since the source goes next.
bool CopyInto(const Job& job, bool mask_applied) {
  RecordFile source;
  if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRead, job.source, &source)) {
    return Fail("Unable open source file: " + std::string(job.source));
  }
  if (!mask_applied) ApplyMask(job);
  RecordFile target;
  if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRewrite, job.destination, &target)) {
    Fail("Unable creation destination file: " + std::string(job.destination));
    CloseRecords(DeleteAfter::kNo, &source);
    return false;
  }
  std::vector<char> block(static_cast<std::size_t>(kBlock));
  int64_t got;
  while ((got = source.ReadRecords(block.data(), kBlock)) > 0) {
    if (!target.WriteRecords(block.data(), got)) {
      LogWriteFailure(job.destination);
      break;
    }
  }
  if (job.mode == CopyMode::kMove && !target.Sync()) {
    Fail("Error writing " + std::string(job.destination));
    CloseRecords(DeleteAfter::kNo, &source);
    CloseRecords(DeleteAfter::kYes, &target);
    return false;
  }
  if (source.Count() != target.Count()) {
    Fail("Error copying files! Size mismatch! ");
    CloseRecords(DeleteAfter::kNo, &source);
    CloseRecords(DeleteAfter::kYes, &target);
    return false;
  }
  CloseRecords(DeleteAfter::kNo, &source);
  return CloseRecords(DeleteAfter::kNo, &target) ||
         Fail("Error writing " + std::string(job.destination));
}

// After a copy that stands for a move: the source goes only when the sizes agree.
bool RemoveCopiedSource(const Job& job) {
  RecordFile source;
  if (!OpenRecords(CreateIfMissing::kNo, 1, RecordMode::kRead, job.source, &source)) {
    return Fail("Error open " + std::string(job.source));
  }
  platform::DirEntry copied;
  bool same_size = platform::Stat(job.destination, &copied) && copied.size == source.Count();
  CloseRecords(same_size ? DeleteAfter::kYes : DeleteAfter::kNo, &source);
  return true;
}

}  // namespace

bool Copy(std::string_view source, std::string_view destination, std::string_view replace_mask,
          CopyMode mode, Overwrite overwrite, std::string_view link_flags,
          const CopySettings& settings) {
  if (source.size() >= kLongPath) Log('I', "Length of source path maybe force cut to 255 symbol");
  if (destination.size() >= kLongPath) {
    Log('I', "Length of destination path maybe force cut to 255 symbol");
  }
  Log('*', "Copying file to " + std::string(destination));
  int64_t memory = platform::AvailableMemory();
  if (memory < kMinimumMemory) {
    return Fail("Low Memory: " + std::to_string(memory) + ", copy stopped!");
  }
  if (!FileExists(source)) return Fail("Unable open file " + std::string(source));
  // Compared after resolution too: a case variant of the source is the source itself.
  if (SamePath(source, destination)) return Fail("Impossible to copy the file in itself! ");
  MakeDirectories(DirectoryOf(destination));

  Job job{source, destination, std::string(replace_mask), mode, settings};
  if (overwrite == Overwrite::kNo && FileExists(destination)) {
    if (Upper(link_flags).find("+R") == std::string::npos)
      job.mask.clear();
    else if (job.mask.empty())
      job.mask = FileNameOf(destination);
    if (job.mask.empty()) {
      return Fail("Destination file already exist, but replace disabled. File not copyed! ");
    }
  }

  Renamed renamed = Renamed::kNo;
  bool mask_applied = false;
  if (settings.rename && mode == CopyMode::kMove) {
    renamed = RenameInto(job);
    if (renamed == Renamed::kFailed) return false;
    mask_applied = true;
  }
  if (renamed == Renamed::kNo && !CopyInto(job, mask_applied)) return false;
  if (!FileExists(destination)) return Fail("Unable copying file to " + std::string(destination));
  if (mode == CopyMode::kMove && renamed == Renamed::kNo) return RemoveCopiedSource(job);
  return true;
}

bool CopyFailed() { return g_copy_failed; }
void ClearCopyFailed() { g_copy_failed = false; }

}  // namespace tessera::support
