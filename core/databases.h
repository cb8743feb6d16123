// databases.h -- the files parseconfig reads after the main configuration: COMPRESS.CFG,
// FORWARD.DAT and HATCH.DAT in the home directory. None is cached in the index files.
#pragma once

#include <string>

#include "tessera/plugin.h"

namespace tessera::core {

// The archiver records of COMPRESS.CFG; archivers whose programs cannot be found are
// dropped. An empty list, with a log line, when the file cannot be opened.
TsList* ReadArchivers(const std::string& home);

// The forward entries of FORWARD.DAT, sorted by second word and address text, the first
// of equal keys kept. An empty list when the file is missing.
TsList* ReadForwards(const std::string& home);

// The hatch entries of HATCH.DAT in file order. An empty list when the file is missing.
TsList* ReadHatches(const std::string& home);

// Three-way comparison of forward entries by second word, then address text.
int CompareForwards(const void* a, const void* b);

}  // namespace tessera::core
