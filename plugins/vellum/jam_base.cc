// jam_base.cc -- reading, posting and killing messages of a JAM base.
#include "plugins/vellum/jam_base.h"

#include <algorithm>
#include <string>

#include "platform/fs.h"
#include "plugins/vellum/attributes.h"
#include "plugins/vellum/file_bytes.h"
#include "plugins/vellum/jam_message.h"
#include "plugins/vellum/jam_records.h"
#include "plugins/vellum/little_endian.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::vellum {
namespace {

class JamBase : public MessageBase {
 public:
  explicit JamBase(const BaseLocation& location) : location_(location) {}

  int32_t Read(int32_t number, Message* out) override {
    JamMessageHeader header;
    Index index;
    if (!LoadIndex(&index)) return kReadEnd;
    int32_t status = ReadHeader(index, number, &header);
    if (status != kReadDone) return status;
    platform::File text_file;
    std::string text;
    if (!text_file.Open(FileName(".jdt"), platform::OpenMode::kRead) ||
        static_cast<int64_t>(header.text_offset) + header.text_length > text_file.Size() ||
        !ReadBytesAt(&text_file, header.text_offset, header.text_length, &text)) {
      support::Log('!', "VELLUM.DLL: Cannot read the text of message " + std::to_string(number) +
                            " of " + location_.path);
      return kReadGap;
    }
    *out = MessageFromJam(header, text);
    return kReadDone;
  }

  int32_t FirstFrom(int32_t number) override {
    Index index;
    if (!LoadIndex(&index)) return -1;
    int64_t first = std::max<int64_t>(number, index.base_number);
    for (int64_t each = first; each < index.base_number + index.count(); ++each) {
      JamMessageHeader header;
      if (ReadHeader(index, static_cast<int32_t>(each), &header) == kReadDone) {
        return static_cast<int32_t>(each);
      }
    }
    return -1;
  }

  bool Kill(int32_t number) override {
    Index index;
    JamIndexRecord record;
    JamMessageHeader checked;
    // Only a sound header is marked: an index record pointing anywhere else (past the
    // header file, into another record) must not have a bit of that place flipped.
    if (!LoadIndex(&index) || !index.Find(number, &record) ||
        ReadHeader(index, number, &checked) != kReadDone) {
      return false;
    }
    // The index record keeps pointing at the header: readers walking the index meet a
    // deleted header (a cleared record makes jamnntpd crash).
    const int64_t attribute_at = int64_t{record.header_offset} + int64_t{kJamAttributeOffset};
    platform::File headers;
    std::string attribute, base_bytes;
    JamBaseHeader base;
    bool done = headers.Open(FileName(".jhr"), platform::OpenMode::kReadWrite) &&
                ReadBytesAt(&headers, attribute_at, 4, &attribute) &&
                ReadBytesAt(&headers, 0, kJamBaseHeaderSize, &base_bytes) &&
                DecodeJamBaseHeader(base_bytes, &base);
    if (done && (Get32(attribute, 0) & kJamDeleted) == 0) {
      Put32(&attribute, 0, Get32(attribute, 0) | kJamDeleted);
      if (base.active_messages > 0) --base.active_messages;
      ++base.mod_counter;
      done = WriteBytesAt(&headers, attribute_at, attribute) &&
             WriteBytesAt(&headers, 0, EncodeJamBaseHeader(base)) && headers.Close();
    }
    if (!done) {
      support::Log('!', "VELLUM.DLL: Cannot delete message " + std::to_string(number) + " of " +
                            location_.path);
    }
    return done;
  }

  int32_t Post(const Message& message) override {
    int32_t error = CreateIfMissing();
    if (error != kPostOk) return error;
    platform::File headers, texts, index_file;
    std::string base_bytes;
    JamBaseHeader base;
    bool opened = headers.Open(FileName(".jhr"), platform::OpenMode::kReadWrite);
    if (opened && (!ReadBytesAt(&headers, 0, kJamBaseHeaderSize, &base_bytes) ||
                   !DecodeJamBaseHeader(base_bytes, &base))) {
      support::Log('!', "VELLUM.DLL: Damaged JAM base " + location_.path);
      return kPostBadBase;
    }
    if (!opened || !texts.Open(FileName(".jdt"), platform::OpenMode::kReadWrite) ||
        !index_file.Open(FileName(".jdx"), platform::OpenMode::kReadWrite)) {
      support::Log('!', "VELLUM.DLL: Cannot open the JAM base " + location_.path);
      return kPostNoBase;
    }
    if (index_file.Size() % kJamIndexSize != 0) {
      support::Log('!', "VELLUM.DLL: Damaged JAM index " + FileName(".jdx"));
      return kPostBadBase;
    }
    JamPost post = JamPostFor(message, location_.kind);
    post.header.number =
        base.base_number + static_cast<uint32_t>(index_file.Size() / kJamIndexSize);
    post.header.text_offset = static_cast<uint32_t>(texts.Size());
    post.header.text_length = static_cast<uint32_t>(post.text.size());
    JamIndexRecord record{post.to_crc, static_cast<uint32_t>(headers.Size())};
    ++base.active_messages;
    ++base.mod_counter;
    // Text, header and index first, the base header last: an interrupted post leaves
    // unreferenced bytes, never an index record pointing at nothing.
    bool written = WriteBytesAt(&texts, texts.Size(), post.text) &&
                   WriteBytesAt(&headers, headers.Size(), EncodeJamMessageHeader(post.header)) &&
                   WriteBytesAt(&index_file, index_file.Size(), EncodeJamIndexRecord(record)) &&
                   WriteBytesAt(&headers, 0, EncodeJamBaseHeader(base)) && texts.Close() &&
                   index_file.Close() && headers.Close();
    if (!written) {
      support::Log('!', "VELLUM.DLL: Cannot write to the JAM base " + location_.path + ": " +
                            platform::LastErrorText());
      return kPostWriteFailed;
    }
    return kPostOk;
  }

 private:
  struct Index {
    uint32_t base_number = 1;
    std::string records;
    int64_t count() const { return static_cast<int64_t>(records.size() / kJamIndexSize); }
    bool Find(int32_t number, JamIndexRecord* out) const {
      if (number < static_cast<int64_t>(base_number) || number >= base_number + count()) {
        return false;
      }
      *out = DecodeJamIndexRecord(
          std::string_view(records).substr((number - base_number) * kJamIndexSize, kJamIndexSize));
      return out->header_offset != kJamNone;
    }
  };

  std::string FileName(const char* extension) const { return location_.path + extension; }

  // False (no messages) when the base is missing or its header is damaged.
  bool LoadIndex(Index* out) const {
    std::string base_bytes;
    JamBaseHeader base;
    platform::File headers;
    if (!headers.Open(FileName(".jhr"), platform::OpenMode::kRead) ||
        !ReadBytesAt(&headers, 0, kJamBaseHeaderSize, &base_bytes) ||
        !DecodeJamBaseHeader(base_bytes, &base)) {
      return false;
    }
    out->base_number = base.base_number;
    if (!platform::ReadWholeFile(FileName(".jdx"), &out->records)) out->records.clear();
    out->records.resize(out->records.size() - out->records.size() % kJamIndexSize);
    return true;
  }

  int32_t ReadHeader(const Index& index, int32_t number, JamMessageHeader* out) const {
    if (number >= index.base_number + index.count()) return kReadEnd;
    JamIndexRecord record;
    if (!index.Find(number, &record)) return kReadGap;
    // The base header starts with the signature of a message header, and a kill would
    // rewrite the deleted bit away with it: no message header begins inside it.
    if (record.header_offset < kJamBaseHeaderSize) return Damaged(number);
    platform::File headers;
    std::string fixed, subfields;
    uint32_t subfield_length = 0;
    if (!headers.Open(FileName(".jhr"), platform::OpenMode::kRead) ||
        !ReadBytesAt(&headers, record.header_offset, kJamMessageHeaderSize, &fixed) ||
        !DecodeJamFixedHeader(fixed, out, &subfield_length) || subfield_length > headers.Size() ||
        !ReadBytesAt(&headers, int64_t{record.header_offset} + int64_t{kJamMessageHeaderSize},
                     subfield_length, &subfields) ||
        !DecodeJamSubfields(subfields, &out->subfields)) {
      return Damaged(number);
    }
    return (out->attribute & kJamDeleted) != 0 ? kReadGap : kReadDone;
  }

  int32_t Damaged(int32_t number) const {
    support::Log('!', "VELLUM.DLL: Damaged header of message " + std::to_string(number) + " of " +
                          location_.path);
    return kReadGap;
  }

  // Creates the four files of a base that has no header file yet.
  int32_t CreateIfMissing() const {
    if (platform::FileExists(FileName(".jhr"))) return kPostOk;
    std::string directory = support::DirectoryOf(location_.path);
    int64_t index_size = 0;
    platform::DirEntry entry;
    if (platform::Stat(FileName(".jdx"), &entry)) index_size = entry.size;
    if (index_size > 0) {
      support::Log('!', "VELLUM.DLL: JAM base " + location_.path + " has an index but no headers");
      return kPostBadBase;
    }
    JamBaseHeader base;
    base.date_created = JamNow();
    auto ensure = [this](const char* extension) {
      return platform::FileExists(FileName(extension)) ||
             platform::WriteFileAtomically(FileName(extension), "");
    };
    bool created = (directory.empty() || support::MakeDirectories(directory)) && ensure(".jdt") &&
                   ensure(".jdx") && ensure(".jlr") &&
                   platform::WriteFileAtomically(FileName(".jhr"), EncodeJamBaseHeader(base));
    if (!created) {
      support::Log('!', "VELLUM.DLL: Cannot create the JAM base " + location_.path + ": " +
                            platform::LastErrorText());
      return kPostNoBase;
    }
    support::Log('*', "VELLUM.DLL: Created the JAM base " + location_.path);
    return kPostOk;
  }

  BaseLocation location_;
};

}  // namespace

std::unique_ptr<MessageBase> NewJamBase(const BaseLocation& location) {
  return std::make_unique<JamBase>(location);
}

}  // namespace tessera::vellum
