// fileecho_builder.h -- turns a FileechoBlock (a FECHOAREA block or a FILEECHO.CIX record)
// into a fileecho record.
#pragma once

#include "core/compiled_records.h"
#include "core/link_index.h"
#include "core/record_arena.h"
#include "support/fileecho_flags.h"
#include "tessera/plugin.h"

namespace tessera::core {

// Builds the record in `arena`: name, description and group copied; the path normalised
// (separators, doubled separators, one trailing separator removed); the flags parsed
// from the block's flag text with `main_address` as default hatch address; one
// subscription for every used link entry with a zone that `links` knows, its mode
// computed from that link's flags. Links without a link record are dropped; the
// subscription list exists (maybe empty) when an entry has a zone. Never fails. Dispose
// with DisposeFileecho. The hatch address, the subscription list and the subscriptions
// are malloc'd, so that programs may add subscriptions, and take them out and free them.
TsFileecho* BuildFileecho(const FileechoBlock& block, const LinkIndex& links,
                          const TsAddress* main_address, RecordArena& arena);

// The subscription mode (support/fileecho_flags.h).
using support::SubscriptionMode;

}  // namespace tessera::core
