// flow_file.h -- appending lines to a flow file. The caller holds the link's busy flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::binkley {

// Appends `lines` (each ended with CR LF) to the flow file at `path`, creating it when
// missing. A file whose last line has no line end gets one first, so that lines never
// run together. On failure the file is cut back to its old size, `*error` says why and
// false is returned.
bool AppendToFlowFile(std::string_view path, const std::vector<std::string>& lines,
                      std::string* error);

}  // namespace tessera::binkley
