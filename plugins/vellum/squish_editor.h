// squish_editor.h -- changing a Squish base that was verified, under its lock.
//
// Every change writes in the same order: the frame's own bytes first, then the links
// that make it reachable, then the index, the base header last. A reader that does not
// take the lock therefore meets at worst a frame that nothing links to yet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fs.h"
#include "plugins/vellum/squish_layout.h"
#include "plugins/vellum/squish_message.h"

namespace tessera::vellum {

class SquishEditor {
 public:
  // `data` and `index` are open for writing; `layout` is what VerifySquishBase found.
  SquishEditor(platform::File* data, platform::File* index, SquishLayout layout)
      : data_(data), index_(index), layout_(std::move(layout)) {}

  const SquishLayout& layout() const { return layout_; }

  // Takes the message at `position` of the chain out of it and out of the index and
  // puts its frame at the end of the free chain. False when a write failed.
  bool Remove(std::size_t position);

  // Puts `frame` under `uid` at `position` of the chain (the count of messages: at the
  // end), into the first free frame with room enough, else appended at the end of the
  // frames. False when a write failed or the data file would outgrow its offsets.
  bool Insert(std::size_t position, uint32_t uid, const SquishFrameData& frame);

 private:
  enum class Chain { kMessages, kFree };

  // Makes `from` link forward to `to` and `to` back to `from`; 0 on either side is the
  // chain's end in the base header.
  bool Link(Chain chain, uint32_t from, uint32_t to);
  bool WriteLink(uint32_t frame, std::size_t field, uint32_t value);
  // Writes the index records from `position` on and cuts the file after the last one.
  bool WriteIndexFrom(std::size_t position);
  bool WriteHeader();

  platform::File* data_;
  platform::File* index_;
  SquishLayout layout_;
};

}  // namespace tessera::vellum
