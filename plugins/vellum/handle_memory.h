// handle_memory.h -- what the plug-in allocates into a message handle, and its release.
//
// Who frees what:
// - Texts and the body list that a read (readheader, readmessage) puts into a handle are
//   allocated here with malloc and recorded against that handle. disposemessage frees all
//   of them and sets the fields that still hold them to null. The next read into the same
//   handle frees them too, so the scan loop (which disposes only when a body is present)
//   leaks nothing.
// - A text the program puts into a handle (also one that replaces a text read here, like
//   the attribute text with " RCV" added) is the program's: the plug-in never frees it,
//   but still frees the text it had put there before.
// - A body list the program builds for a post is the program's to free after
//   disposemessage; postmessage and disposemessage only read it.
#pragma once

#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::vellum {

// A malloc'd copy of `text` (null for an empty text) recorded against `handle`.
char* GiveText(TsMessage* handle, const std::string& text);
// A body list of malloc'd lines recorded against `handle`.
TsList* GiveBody(TsMessage* handle, const std::vector<std::string>& lines);

// Frees everything recorded against `handle`; the fields that still point to it become
// null. Fields holding the program's own pointers are left alone.
void ReleaseGiven(TsMessage* handle);

}  // namespace tessera::vellum
