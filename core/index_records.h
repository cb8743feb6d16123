// index_records.h -- converting configuration records to index records and back to line texts.
#pragma once

#include <string>
#include <string_view>

#include "core/compiled_records.h"
#include "support/link_copy.h"
#include "tessera/plugin.h"

namespace tessera::core {

// The compiled setup block of `setup`: own addresses, description and FILES.BBS names,
// the added file (null items left out, only as many as the block holds), the directory
// and text fields, switches and numbers, and `config_crc` (8 hex digits).
void FillCompiledSetup(const TsSetup& setup, std::string_view config_crc, CompiledSetup* out);

// FELIST.CIX record of a description entry.
void FillDescriptionRecord(const TsDescription& entry, DescriptionRecord* out);

// ANNOUNCE.CIX record: format character, path, from, groups ("*" when none), an empty
// reserved field and the destination (zone 0 for an echo base).
void FillAnnounceRecord(const TsAnnounce& announce, AnnounceRecord* out);

// LINKS.CIX record (also the link copy of the mailer request): support/link_copy.h.
using support::FillLinkRecord;

// NEWAREA.CIX record; `fileecho_dir` stands in for a group without base path.
void FillNewAreaRecord(const TsNewAreaGroup& group, const char* fileecho_dir, NewAreaRecord* out);

// FILEECHO.CIX record; `default_group` is stored for a fileecho without group (nothing
// when it is 0, as a group of the character 0 is read as empty). Only the first 512
// subscriptions are stored; a mode of 0 is stored as a blank.
void FillFileechoBlock(const TsFileecho& fileecho, char default_group, FileechoBlock* out);

// The line texts (words after the keyword) that the text parsers rebuild a record from.
std::string AnnounceLineText(const AnnounceRecord& record);
std::string NodeLineText(const TsLinkCopy& record);
std::string NewAreaLineText(const NewAreaRecord& record);

}  // namespace tessera::core
