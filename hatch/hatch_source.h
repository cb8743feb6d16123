// hatch_source.h -- the files a file mask names, and whether they lie in the inbound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::hatch {

struct Source {
  std::string directory;  // the mask's directory part; the current directory without one
  std::string mask;       // its name part
};

// The directory and the name part of the -F value (either separator accepted).
Source SourceOf(std::string_view file_mask);

// The names of the files `source` matches, in directory order: hidden files and
// directories left out; none when the directory cannot be read.
std::vector<std::string> MatchingFiles(const Source& source);

// True when the paths name the same directory, however each is spelled: relative to the
// current directory or not, with "." and ".." parts, in any letter case.
bool SameDirectory(std::string_view a, std::string_view b);

}  // namespace tessera::hatch
