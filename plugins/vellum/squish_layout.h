// squish_layout.h -- what a Squish base holds, as far as it is sound.
//
// Reading needs only the base header, the index and the frame of the message asked for:
// each is checked as it is used, and whatever fails its check is passed over. A change
// needs the whole base sound first: both chains walked link by link against the index
// and the header, so that nothing is ever written into a base that is already damaged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "plugins/vellum/squish_records.h"

namespace tessera::vellum {

// What is wrong with a base whose data file is missing or empty while its index is not.
inline constexpr const char* kSquishIndexWithoutData = "an index but no data";

// The header and the sound front of the index. `damage` tells the first thing found
// wrong (empty when none); the records before it are still good to read.
struct SquishView {
  SquishBaseHeader header{};
  int64_t data_size = 0;
  std::vector<SquishIndexRecord> records;  // UMSGIDs ascending
  std::string damage;
};

// Loads the view of the open data file `data` and the index file `index_path`. A data file
// of no bytes is a base being created: empty, and not damaged.
SquishView LoadSquishView(platform::File* data, const std::string& index_path);

// The header of the frame at `offset`, checked to be a frame of `type` that lies before
// `limit` with lengths that hold together. False with `*damage` set otherwise.
bool ReadSquishFrame(platform::File* data, uint32_t offset, uint16_t type, int64_t limit,
                     SquishFrameHeader* out, std::string* damage);

// A free frame: where it is and how much data it has room for.
struct SquishFreeFrame {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// The whole base, checked through: every frame of both chains sound and linked both
// ways, the message chain frame by frame the index, the header's ends and counts right,
// no frame in two places or overlapping another.
struct SquishLayout {
  SquishBaseHeader header{};
  std::vector<SquishIndexRecord> records;
  std::vector<SquishFreeFrame> free_frames;  // in chain order
};

// False with `*damage` set when the view or the walk finds anything wrong.
bool VerifySquishBase(platform::File* data, const SquishView& view, SquishLayout* out,
                      std::string* damage);

}  // namespace tessera::vellum
