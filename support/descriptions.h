// descriptions.h -- FILES.BBS entry lines from the FORMATFILESBBS template, and
// description files taken out of archives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::support {

// Formats an entry's first line from `format` (FORMATFILESBBS) into `*line`. "@" starts
// a macro running to the next "@" or blank: @FILE@/@F@ the file name left-aligned in 12
// columns (cut to 12), @DESCRIPTION@/@D@ the description, @SIZE@/@S@ the size right-
// aligned in 8 columns; macro names are case-insensitive, unknown ones are copied
// unchanged, as is every other character. The line is cut to 255 characters.
// With an empty `format` nothing is produced: `*line` is left as it was, false returned.
bool FormatEntry(std::string_view format, int64_t size, std::string_view description,
                 std::string_view file_name, std::string* line);

// The lines of a description file extracted into `temp_dir`: `path` must name an
// existing file that is not hidden, and temp_dir + separator + its name is read. Not
// found: empty. Cannot be opened: logs "Error open file for read: " + that path (mark
// "!"), empty.
std::vector<std::string> ReadDescriptionFile(std::string_view path, std::string_view temp_dir);

}  // namespace tessera::support
