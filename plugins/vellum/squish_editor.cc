// squish_editor.cc -- removing and inserting frames of a Squish base.
#include "plugins/vellum/squish_editor.h"

#include <cstddef>
#include <limits>

#include "plugins/vellum/file_bytes.h"

namespace tessera::vellum {
namespace {

// Changes a verified base in place, keeping the layout in memory and the two files in step. Remove
// and Insert take a frame's neighbours from the index records, join or part them with Link,
// rewrite the index tail and finish with the header. Link changes the header's chain ends only in
// memory, so they reach the file with WriteHeader. After a false return the layout may already
// differ from the files.
constexpr uint32_t kFrameHeaderSize = sizeof(SquishFrameHeader);

std::string Word(uint32_t value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// `position` must be below the record count. The neighbours are taken before the erase, since
// later records then move down by one.
bool SquishEditor::Remove(std::size_t position) {
  std::vector<SquishIndexRecord>& records = layout_.records;
  SquishBaseHeader& header = layout_.header;
  const uint32_t frame = records[position].offset;
  const uint32_t before = position > 0 ? records[position - 1].offset : 0;
  const uint32_t after = position + 1 < records.size() ? records[position + 1].offset : 0;
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(position));

  std::string bytes;
  SquishFrameHeader freed;
  // With frames at 256, 400 and 600, removing the middle one makes 256 link forward to 600 and 600
  // back to 256. The frame's own header is read back so that its lengths survive when it is freed.
  if (!Link(Chain::kMessages, before, after) || !WriteIndexFrom(position) ||
      !ReadBytesAt(data_, frame, kFrameHeaderSize, &bytes) || !DecodeRecord(bytes, 0, &freed)) {
    return false;
  }
  const uint32_t last_free = header.last_free;
  freed.frame_type = kSquishFrameFree;
  freed.prev_frame = last_free;
  freed.next_frame = 0;
  if (!WriteBytesAt(data_, frame, EncodeRecord(freed)) || !Link(Chain::kFree, last_free, frame)) {
    return false;
  }
  // Link sets a chain's last frame only when its `to` is 0, so the new end of the free chain is
  // recorded here.
  header.last_free = frame;
  layout_.free_frames.push_back({frame, freed.frame_length});
  header.messages = header.messages - 1;
  header.high_message = header.messages;
  return WriteHeader();
}

// The caller must choose a `uid` that fits between its neighbours, because loading the index
// demands ascending UMSGIDs.
bool SquishEditor::Insert(std::size_t position, uint32_t uid, const SquishFrameData& frame) {
  std::vector<SquishIndexRecord>& records = layout_.records;
  SquishBaseHeader& header = layout_.header;
  const uint64_t size = frame.bytes.size();
  uint32_t at = 0, room = 0;
  std::vector<SquishFreeFrame>& free = layout_.free_frames;
  for (std::size_t i = 0; i < free.size() && room == 0; ++i) {
    // First fit, not best fit: with free lengths 300, 900 and 500, a frame of 400 bytes takes the
    // 900. The frame is not split; it keeps 900 as its length and 400 as its message length.
    if (free[i].length < size) continue;
    at = free[i].offset;
    room = free[i].length;
    const uint32_t before = i > 0 ? free[i - 1].offset : 0;
    const uint32_t after = i + 1 < free.size() ? free[i + 1].offset : 0;
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
    if (!Link(Chain::kFree, before, after)) return false;
  }
  if (room == 0) {
    // Summed in 64 bits so that a file outgrowing its 32-bit offsets is noticed and not wrapped
    // round.
    const uint64_t end = uint64_t{header.end_frame} + kFrameHeaderSize + size;
    if (end > std::numeric_limits<uint32_t>::max()) return false;
    at = header.end_frame;
    room = static_cast<uint32_t>(size);
    header.end_frame = static_cast<uint32_t>(end);
  }
  const uint32_t before = position > 0 ? records[position - 1].offset : 0;
  const uint32_t after = position < records.size() ? records[position].offset : 0;
  SquishFrameHeader written{
      kSquishFrameId,     after, before, room, static_cast<uint32_t>(size), frame.control_length,
      kSquishFrameNormal, 0};
  // The new frame already holds both its links when its neighbours are turned to it.
  if (!WriteBytesAt(data_, at, EncodeRecord(written) + frame.bytes) ||
      !Link(Chain::kMessages, before, at) || !Link(Chain::kMessages, at, after)) {
    return false;
  }
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(position), {at, uid, frame.hash});
  if (!WriteIndexFrom(position)) return false;
  header.messages = header.messages + 1;
  header.high_message = header.messages;
  // Keeps the next UMSGID above every one in use: inserting 8 when the next is 8 makes it 9,
  // inserting 3 leaves it at 8.
  if (uid >= header.next_uid) header.next_uid = uid + 1;
  return WriteHeader();
}

// With 0 for `from` or `to` the header's first or last frame takes the place of the missing
// neighbour's link; with both 0 the chain becomes empty.
bool SquishEditor::Link(Chain chain, uint32_t from, uint32_t to) {
  SquishBaseHeader& header = layout_.header;
  const bool messages = chain == Chain::kMessages;
  if (from != 0) {
    if (!WriteLink(from, offsetof(SquishFrameHeader, next_frame), to)) return false;
  } else if (messages) {
    header.first_frame = to;
  } else {
    header.first_free = to;
  }
  if (to != 0) return WriteLink(to, offsetof(SquishFrameHeader, prev_frame), from);
  if (messages) {
    header.last_frame = from;
  } else {
    header.last_free = from;
  }
  return true;
}

bool SquishEditor::WriteLink(uint32_t frame, std::size_t field, uint32_t value) {
  return WriteBytesAt(data_, int64_t{frame} + static_cast<int64_t>(field), Word(value));
}

// Removing the second of four records leaves two to write from byte 12 on, and the file is cut at
// 36.
bool SquishEditor::WriteIndexFrom(std::size_t position) {
  std::string bytes;
  for (std::size_t i = position; i < layout_.records.size(); ++i)
    bytes += EncodeRecord(layout_.records[i]);
  const int64_t start = static_cast<int64_t>(position * sizeof(SquishIndexRecord));
  return WriteBytesAt(index_, start, bytes) &&
         index_->Truncate(start + static_cast<int64_t>(bytes.size()));
}

bool SquishEditor::WriteHeader() { return WriteBytesAt(data_, 0, EncodeRecord(layout_.header)); }

}  // namespace tessera::vellum
