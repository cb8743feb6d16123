// purge.h -- is a file still waiting in an outbound?
#pragma once

#include <string>
#include <string_view>

namespace tessera::binkley {

// `path` as another program (binkd) reads it from a working directory of its own: a
// relative path is prefixed with the current directory.
std::string AbsolutePath(std::string_view path);

// The form in which two paths compare as the platform compares them: absolute, resolved to
// their real spelling, then upper case (the platform ignores case).
std::string PathKey(std::string_view path);

// True while `file` is listed, not yet sent, in a flow file of any flavour in `directory`
// or in one of its point directories ("*.pnt"), or is held in the spool at `spool_path`
// for one of those flow files. Lines marked as sent ("~") and comments ("!") do not
// count. When `directory` is a main outbound (its name has no zone extension), the zone
// directories beside it ("<name>.zzz") are searched too, so that a file queued for a zone
// the system has no own address in is not taken for sent.
bool IsQueued(std::string_view directory, std::string_view file, std::string_view spool_path);

}  // namespace tessera::binkley
