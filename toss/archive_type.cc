// archive_type.cc -- which archiver of COMPRESS.CFG made a file, by its signature bytes.
#include "toss/archive_type.h"

#include <algorithm>
#include <cstring>

#include "platform/fs.h"
#include "support/list.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// Compares a file's bytes with the archivers' signatures and copies the details of the first match
// into the result. DetectArchive sets an error name ahead of each check, so an early return
// already carries its reason, and Take overwrites the name on a match. Bytes answers from one read
// of the head and goes back to the file only for a signature that reaches past it.
constexpr int32_t kMaxArchivers = 256;
// Most signatures lie near the start: one read serves them all.
constexpr int64_t kHeadSize = 4096;

// The file's bytes at any offset, the head read once.
class Bytes {
 public:
  bool Open(std::string_view path) {
    if (!file_.Open(path, platform::OpenMode::kRead)) return false;
    head_.resize(kHeadSize);
    int64_t got = file_.Read(head_.data(), kHeadSize);
    // Shrinks the head to what was read, so Equal never compares filler bytes; a failed read gives
    // an empty head.
    head_.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
    return got >= 0;
  }

  // The offset must not be negative; DetectArchive sees to that. With a full head of 4096 bytes, 2
  // bytes at offset 4094 end at 4096 and are compared in memory, while 3 bytes end at 4097 and are
  // read from the file.
  bool Equal(int64_t offset, std::string_view expected) {
    const int64_t end = offset + static_cast<int64_t>(expected.size());
    if (end <= static_cast<int64_t>(head_.size())) {
      return std::memcmp(head_.data() + offset, expected.data(), expected.size()) == 0;
    }
    std::string read(expected.size(), '\0');
    return file_.Seek(offset) &&
           file_.Read(read.data(), static_cast<int64_t>(read.size())) ==
               static_cast<int64_t>(read.size()) &&
           read == expected;
  }

 private:
  platform::File file_;
  std::string head_;
};

// Byte 0 holds the length and the signature follows, so it may contain zero bytes. The view points
// into the archiver and is valid only as long as it is.
std::string_view SignatureOf(const TsArchiver& archiver) {
  return std::string_view(reinterpret_cast<const char*>(archiver.signature + 1),
                          archiver.signature[0]);
}

void Take(const TsArchiver& archiver, ArchiveType* type) {
  type->name = TextOf(archiver.name);
  type->offset = archiver.offset;
  type->signature = SignatureOf(archiver);
  type->add = TextOf(archiver.add);
  type->comment = TextOf(archiver.comment);
  type->extract = TextOf(archiver.extract);
}

}  // namespace

ArchiveType DetectArchive(const TsSetup& setup, std::string_view path) {
  ArchiveType type;
  type.name = "ERROR.ARCHIVES IS NIL";
  if (support::ListCount(setup.archivers) == 0) return type;
  type.name = "ERROR.FILENAME NOT FOUND";
  platform::DirEntry entry;
  if (!platform::Stat(path, &entry) || entry.is_directory) return type;
  type.name = "ERROR.UNKNOWN ARCHIVE";
  Bytes bytes;
  if (!bytes.Open(path)) return type;
  const int32_t count = std::min(support::ListCount(setup.archivers), kMaxArchivers);
  for (int32_t i = 0; i < count; ++i) {
    const auto* archiver = static_cast<const TsArchiver*>(support::ListItem(setup.archivers, i));
    if (archiver == nullptr || TextOf(archiver->name).empty()) continue;
    std::string_view signature = SignatureOf(*archiver);
    const int64_t offset = archiver->offset;
    // The signature may not end the file: 4 bytes at offset 0 need a file of at least 5, because 0
    // + 4 >= 4 is skipped.
    if (signature.empty() || offset < 0 || offset >= entry.size ||
        offset + static_cast<int64_t>(signature.size()) >= entry.size) {
      continue;
    }
    if (bytes.Equal(offset, signature)) {
      Take(*archiver, &type);
      break;
    }
  }
  return type;
}

}  // namespace tessera::toss
