// safe_rewrite.h -- replacing a configuration file so that a crash never loses it.
#pragma once

#include <string>
#include <string_view>

namespace tessera::robot {

// `path` with the last three characters of its name replaced by `extension` ("TMP",
// "BAK"); a shorter name is replaced whole.
std::string SiblingName(std::string_view path, std::string_view extension);

// Whether the temporary file beside `path` can be created (it is removed again at once).
// False, with a log line, also when its name or the backup name would be `path` itself.
bool CanMakeTemporaryBeside(std::string_view path);

// The two steps of a rewrite. Each writes a hidden temporary file, syncs it and renames it
// over its target in one step, so the configuration file exists at every moment: a crash
// leaves the old contents, or the new ones with the old in the backup.
// SaveBackup: the backup (SiblingName "BAK") := `old_contents`, as private as `path`.
bool SaveBackup(std::string_view path, std::string_view old_contents);
// ReplaceContents: `path` := `new_contents`, keeping its permissions.
bool ReplaceContents(std::string_view path, std::string_view new_contents);

// Both steps; false, with a log line naming the file, when one fails (after a failed
// backup the file is left as it was).
bool RewriteWithBackup(std::string_view path, std::string_view old_contents,
                       std::string_view new_contents);

}  // namespace tessera::robot
