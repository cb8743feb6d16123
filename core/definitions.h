// definitions.h -- the list readers of parseconfig: announces, new-area groups, links,
// fileechos, descriptions and uplinks.
//
// Each reads its list from its compiled index file when parseconfig is in index mode and
// the file can be opened, else from the configuration lines, and logs its start and count.
#pragma once

#include <string_view>

#include "core/link_index.h"
#include "core/parse_context.h"

namespace tessera::core {

void ReadAnnounces(ParseContext& context);      // field 24
void ReadNewAreaGroups(ParseContext& context);  // field 25
// Field 26; returns the index the later readers look links up in.
LinkIndex ReadLinks(ParseContext& context);
void ReadFileechos(ParseContext& context, const LinkIndex& links);  // field 27, DESC into 23
void ReadDescriptions(ParseContext& context);   // field 23: FELIST.CIX or FECHODESCDIR
void ReadUplinks(ParseContext& context, const LinkIndex& links);    // field 18

// Inserts a description entry into a sorted description list unless the name is
// already there (the first entry of a name stays). Takes copies of the texts.
void InsertDescription(TsList* list, std::string_view name, std::string_view description);

}  // namespace tessera::core
