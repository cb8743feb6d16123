// index_files.h -- the compiled index files (*.CIX) that spare a large node the text parse.
//
// Six files in the home directory hold what parseconfig built from the text: SETUP.CIX
// (one compiled setup block), FELIST.CIX, ANNOUNCE.CIX, LINKS.CIX, NEWAREA.CIX and
// FILEECHO.CIX (one fixed record per list item, in list order). The readers hand the
// records back as the line texts or blocks the text parsers take, so the lists are built
// by the same code in both modes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/compiled_records.h"
#include "tessera/plugin.h"

namespace tessera::core {

// The six files, in the order the staleness test visits them.
enum class IndexFile { kSetup, kDescriptions, kAnnounces, kLinks, kNewAreas, kFileechos };
inline constexpr IndexFile kIndexFiles[] = {IndexFile::kSetup,     IndexFile::kDescriptions,
                                            IndexFile::kAnnounces, IndexFile::kLinks,
                                            IndexFile::kNewAreas,  IndexFile::kFileechos};

// "SETUP.CIX", "FELIST.CIX", "ANNOUNCE.CIX", "LINKS.CIX", "NEWAREA.CIX", "FILEECHO.CIX".
const char* IndexFileName(IndexFile file);
// The file's path in the home directory.
std::string IndexFilePath(const std::string& home, IndexFile file);

// Reads the one record of SETUP.CIX into `*out`. False, with `*out` all zero, when the
// file is missing or shorter than a record, and when the record is of another version,
// which also writes the console message "CORE.DLL: Version setup.cix is incorrect!".
bool LoadCompiledSetup(const std::string& home, CompiledSetup* out);

// False when an index file that exists was not modified after `newest_config_time_ns`
// (nanoseconds since 1970): the configuration may have changed after it was written, and
// the same time tells nothing (an edit within the file system's clock step of the write).
// Missing files do not make the index stale.
bool IndexIsCurrent(const std::string& home, int64_t newest_config_time_ns);

// Removes the six files (and temporaries a crashed write may have left); missing ones
// are no error.
void DeleteIndexFiles(const std::string& home);

// The readers return false when their file cannot be opened. They read whole records
// only: a short record at the end is ignored.

// FELIST.CIX: each entry's name and description (either may be empty).
using DescriptionCallback =
    std::function<void(const std::string& name, const std::string& description)>;
bool ReadDescriptionIndex(const std::string& home, const DescriptionCallback& each);

// ANNOUNCE.CIX: one ANNOUNCE line text (the words after the keyword) per record: format
// character and base path, from address, groups, and the destination when it has a zone.
bool ReadAnnounceIndex(const std::string& home, std::vector<std::string>* line_texts);

// LINKS.CIX: one NODE line text per record: address, password, "%" groups, flag
// rendering, "&" flavour and the name in double quotes.
bool ReadLinkIndex(const std::string& home, std::vector<std::string>* line_texts);

// NEWAREA.CIX: one NEWAREAGROUP line text per record: uplink, group letter, "$" base
// path, flag rendering and the links with a zone.
bool ReadNewAreaIndex(const std::string& home, std::vector<std::string>* line_texts);

// FILEECHO.CIX: each block in turn; blocks are not kept (one is 14 KB). Link entries are
// stored in order with the rest zero, so the entries after the 32nd are read only when
// the 32nd is in use (UsedLinkEntries); the block handed over holds zeros there otherwise.
using FileechoCallback = std::function<void(const FileechoBlock& block)>;
bool ReadFileechoIndex(const std::string& home, const FileechoCallback& each);

// Writes all six files from the finished `setup`: each list's records in list order
// (description entries without a name and links without a zone are left out;
// `default_group` is the group of fileechos that have none), then SETUP.CIX with the
// CRC-32 of TESSERA.CFG, so that a run dying halfway leaves an index that is not current.
// A list without records leaves no file. Each file is written beside itself and renamed
// into place, so a crash never leaves half a file; a file that cannot be written is
// skipped without a message. Logs the start and the end of the save.
void WriteIndexFiles(const std::string& home, const TsSetup& setup, char default_group);

}  // namespace tessera::core
