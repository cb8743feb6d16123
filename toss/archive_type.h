// archive_type.h -- which archiver of COMPRESS.CFG made a file, by its signature bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

struct ArchiveType {
  // The archiver's name, or "ERROR.ARCHIVES IS NIL" (no archivers configured), "ERROR.FILENAME
  // NOT FOUND" or "ERROR.UNKNOWN ARCHIVE".
  std::string name;
  int32_t offset = 0;                 // of the signature
  std::string signature;              // the IDENT bytes
  std::string add, comment, extract;  // command templates, empty when the archiver has none

  // No name (nothing detected) or one holding "ERROR" means there is no archiver to run.
  bool Usable() const { return !name.empty() && name.find("ERROR") == std::string::npos; }
};

// Compares the file at `path` with the signatures of the archivers (setup field 28, the
// first 256) in list order and takes the first whose IDENT bytes stand at its offset, where
// offset + number of bytes must be below the file's size. An archiver without signature
// bytes recognises nothing. A file that cannot be opened is of no known type.
ArchiveType DetectArchive(const TsSetup& setup, std::string_view path);

}  // namespace tessera::toss
