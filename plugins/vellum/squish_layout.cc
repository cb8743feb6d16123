// squish_layout.cc -- checking a Squish base: the view for reading, the walk for changing.
#include "plugins/vellum/squish_layout.h"

#include <algorithm>
#include <set>
#include <utility>

#include "plugins/vellum/file_bytes.h"

namespace tessera::vellum {
namespace {

// Checks a base at two depths. LoadSquishView reads the header and the index and keeps the records
// that come before the first fault; frames are left to ReadSquishFrame, one at a time.
// VerifySquishBase starts from such a view, walks both chains with WalkChain, compares them with
// the index and the header, and fills the layout only when everything agrees. The first fault
// found is the one reported, as text in `damage`.
constexpr int64_t kHeaderSize = sizeof(SquishBaseHeader);
constexpr int64_t kFrameHeaderSize = sizeof(SquishFrameHeader);
constexpr int64_t kMessageHeaderSize = sizeof(SquishMessageHeader);

std::string At(uint32_t offset) { return " at " + std::to_string(offset); }

// The index records of `bytes` as long as each is sound.
void TakeRecords(std::string_view bytes, SquishView* view) {
  if (bytes.size() % sizeof(SquishIndexRecord) != 0) {
    view->damage = "the index has " + std::to_string(bytes.size()) + " bytes, not whole records";
  }
  const uint32_t next_uid = view->header.next_uid;
  uint32_t previous = 0;
  SquishIndexRecord record;
  for (std::size_t at = 0; DecodeRecord(bytes, at, &record); at += sizeof record) {
    // Counted from 1, since the record is not yet in the list.
    const std::string which = "index record " + std::to_string(view->records.size() + 1);
    const uint32_t offset = record.offset, uid = record.uid;
    // The constants are 64 bits wide, so an offset near the top of the 32-bit range cannot wrap
    // round and pass.
    if (offset < kHeaderSize || offset + kFrameHeaderSize > view->data_size) {
      view->damage = which + " points outside the data file" + At(offset);
    } else if (uid <= previous) {
      view->damage = which + " is out of order (UMSGID " + std::to_string(uid) + ")";
    } else if (uid >= next_uid) {
      view->damage = which + " has UMSGID " + std::to_string(uid) + ", not below the next one";
    }
    if (!view->damage.empty()) return;
    view->records.push_back(record);
    previous = uid;
  }
}

// One chain from `first`, each frame of `type`, into `offsets`; `seen` holds every frame
// met so far in either chain. Returns the last frame, or false with `*damage`.
bool WalkChain(platform::File* data, uint32_t first, uint16_t type, int64_t limit,
               std::set<std::pair<uint32_t, int64_t>>* seen, std::vector<SquishFrameHeader>* frames,
               std::vector<uint32_t>* offsets, uint32_t* last, std::string* damage) {
  const char* chain = type == kSquishFrameFree ? "free chain" : "message chain";
  uint32_t previous = 0;
  // Ends even on a damaged chain: each round must add a new frame to `seen`, and there are only so
  // many offsets below `limit`.
  for (uint32_t at = first; at != 0;) {
    SquishFrameHeader frame;
    if (!ReadSquishFrame(data, at, type, limit, &frame, damage)) return false;
    const int64_t length = kFrameHeaderSize + int64_t{frame.frame_length};
    if (!seen->insert({at, length}).second) {
      *damage = std::string("a loop in the ") + chain + At(at);
      return false;
    }
    // The first frame must link back to 0 and each later one to the frame just left: after 256,
    // the frame at 400 must name 256.
    if (frame.prev_frame != previous) {
      *damage = std::string("the ") + chain + " links back from" + At(at) + " to " +
                std::to_string(frame.prev_frame) + ", not " + std::to_string(previous);
      return false;
    }
    frames->push_back(frame);
    offsets->push_back(at);
    previous = at;
    at = frame.next_frame;
  }
  *last = previous;
  return true;
}

}  // namespace

SquishView LoadSquishView(platform::File* data, const std::string& index_path) {
  SquishView view;
  view.data_size = data->Size();
  std::string index;
  const bool has_index = platform::ReadWholeFile(index_path, &index);
  // Decided before the header is read, because a base being created has none yet.
  if (view.data_size == 0) {
    if (!index.empty()) view.damage = kSquishIndexWithoutData;
    return view;
  }
  std::string bytes;
  // The header comes before the index because checking the records needs its next UMSGID.
  if (!ReadBytesAt(data, 0, kHeaderSize, &bytes) || !DecodeRecord(bytes, 0, &view.header)) {
    view.damage = "the data file is shorter than its header";
    return view;
  }
  const SquishBaseHeader& header = view.header;
  // The structs are laid over the file at fixed offsets, so other sizes cannot be read. Returning
  // here leaves the view without records.
  if (header.length != kHeaderSize || header.frame_header_size != kFrameHeaderSize) {
    view.damage = "a base header of " + std::to_string(header.length) +
                  " bytes and frame headers of " + std::to_string(header.frame_header_size);
    return view;
  }
  // A missing index is accepted when the header counts no messages, as there is nothing it could
  // list.
  if (!has_index && header.messages != 0) {
    view.damage = "no index";
    return view;
  }
  TakeRecords(index, &view);
  // Compared only when the records were sound, so that an earlier fault keeps its message. Two
  // records against a count of 3 is damage, but both stay in the view.
  if (view.damage.empty() && view.records.size() != header.messages) {
    view.damage = "the index has " + std::to_string(view.records.size()) +
                  " messages, the base header " + std::to_string(header.messages);
  }
  return view;
}

// `*out` may be overwritten even when the result is false. The checks run in order, each using
// only fields that the earlier ones have made available.
bool ReadSquishFrame(platform::File* data, uint32_t offset, uint16_t type, int64_t limit,
                     SquishFrameHeader* out, std::string* damage) {
  std::string bytes, problem;
  const bool free = type == kSquishFrameFree;
  // The range is tested first, so nothing is read for an offset outside it.
  if (offset < kHeaderSize || offset + kFrameHeaderSize > limit ||
      !ReadBytesAt(data, offset, kFrameHeaderSize, &bytes) || !DecodeRecord(bytes, 0, out)) {
    problem = "a frame link out of range";
  } else if (out->id != kSquishFrameId) {
    // The id tells a real frame start from an offset that lands in the middle of other data.
    problem = "no frame";
  } else if (out->frame_type != type) {
    problem = std::string(free ? "a message frame" : "a frame that is not a message") + " in the " +
              (free ? "free" : "message") + " chain";
  } else if (offset + kFrameHeaderSize + out->frame_length > limit) {
    problem = "a frame running past the end of the data";
  } else if (out->message_length > out->frame_length ||
             (!free && kMessageHeaderSize + out->control_length > out->message_length)) {
    problem = "a frame whose sizes do not hold together";
  }
  if (problem.empty()) return true;
  *damage = problem + At(offset);
  return false;
}

// `*out` is left alone on failure. A view that already has damage is refused before any frame is
// read.
bool VerifySquishBase(platform::File* data, const SquishView& view, SquishLayout* out,
                      std::string* damage) {
  *damage = view.damage;
  if (!damage->empty()) return false;
  const SquishBaseHeader& header = view.header;
  // The walk is bounded by the header's end of frames and not by the file size, so a frame beyond
  // that end counts as damage even if its bytes exist.
  const int64_t end = header.end_frame;
  if (end < kHeaderSize || end > view.data_size) {
    *damage = "the end of the frames" + At(header.end_frame) + " is outside the data file";
    return false;
  }
  std::set<std::pair<uint32_t, int64_t>> seen;
  std::vector<SquishFrameHeader> messages, free;
  std::vector<uint32_t> message_offsets, free_offsets;
  uint32_t last = 0, last_free = 0;
  if (!WalkChain(data, header.first_frame, kSquishFrameNormal, end, &seen, &messages,
                 &message_offsets, &last, damage) ||
      !WalkChain(data, header.first_free, kSquishFrameFree, end, &seen, &free, &free_offsets,
                 &last_free, damage)) {
    return false;
  }
  // An empty chain gives 0 here, which the header must hold too.
  if (last != header.last_frame || last_free != header.last_free) {
    *damage = "a chain ends elsewhere than the base header says";
    return false;
  }
  // The counts must agree before the loop below may use one index for both lists.
  if (message_offsets.size() != view.records.size()) {
    *damage = "the message chain has " + std::to_string(message_offsets.size()) +
              " frames, the index " + std::to_string(view.records.size());
    return false;
  }
  for (std::size_t i = 0; i < message_offsets.size(); ++i) {
    if (message_offsets[i] != view.records[i].offset) {
      *damage = "index record " + std::to_string(i + 1) + " points elsewhere than the chain" +
                At(message_offsets[i]);
      return false;
    }
  }
  // `seen` is sorted by offset, so one pass over both chains together finds any overlap. A frame
  // at 256 of 100 bytes, header included, covers up to 356: the next may start at 356 or later,
  // while 340 is an overlap. Gaps are allowed.
  int64_t covered = kHeaderSize;
  for (const auto& [offset, length] : seen) {
    if (offset < covered) {
      *damage = "the frame" + At(offset) + " overlaps the one before it";
      return false;
    }
    covered = offset + length;
  }
  out->header = header;
  out->records = view.records;
  out->free_frames.clear();
  for (std::size_t i = 0; i < free.size(); ++i)
    out->free_frames.push_back({free_offsets[i], free[i].frame_length});
  return true;
}

}  // namespace tessera::vellum
