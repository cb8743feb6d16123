// file_bytes.h -- byte strings read from and written to given offsets of an open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace tessera::vellum {

// `size` bytes at `offset` of an open file; false when fewer are there.
inline bool ReadBytesAt(platform::File* file, int64_t offset, std::size_t size, std::string* out) {
  out->assign(size, '\0');
  if (size == 0) return true;
  return file->ReadAt(offset, out->data(), static_cast<int64_t>(size)) ==
         static_cast<int64_t>(size);
}

inline bool WriteBytesAt(platform::File* file, int64_t offset, std::string_view bytes) {
  return file->Seek(offset) && file->Write(bytes);
}

}  // namespace tessera::vellum
