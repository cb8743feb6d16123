// index_writer.cc -- writing the six index files from the finished setup record.
#include <memory>

#include "core/index_files.h"
#include "core/index_record_file.h"
#include "core/index_records.h"
#include "core/messages.h"
#include "support/crc32.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

// Writes one record per item of `list` that `fill` turns into a record (it returns false
// for an item that has none). A record lives on the heap: a FileechoBlock is 14 KB.
template <typename Record, typename Item, typename Fill>
void WriteListFile(const std::string& home, IndexFile file, const TsList* list, Fill fill) {
  AtomicRecordWriter writer(IndexFilePath(home, file));
  auto record = std::make_unique<Record>();
  for (int32_t i = 0; i < support::ListCount(list); ++i) {
    const auto* item = static_cast<const Item*>(support::ListItem(list, i));
    if (item != nullptr && fill(*item, record.get())) writer.Append(record.get(), sizeof(Record));
  }
  writer.Commit();
}

}  // namespace

void WriteIndexFiles(const std::string& home, const TsSetup& setup, char default_group) {
  Log('*', "CORE.DLL: Save index config file.");

  auto compiled = std::make_unique<CompiledSetup>();
  const uint32_t crc = support::FileCrc32(support::JoinPath(home, "TESSERA.CFG"));
  FillCompiledSetup(setup, support::Hex8(crc), compiled.get());

  WriteListFile<DescriptionRecord, TsDescription>(
      home, IndexFile::kDescriptions, setup.descriptions,
      [](const TsDescription& entry, DescriptionRecord* out) {
        if (entry.name == nullptr || entry.name[0] == 0) return false;
        FillDescriptionRecord(entry, out);
        return true;
      });
  WriteListFile<AnnounceRecord, TsAnnounce>(home, IndexFile::kAnnounces, setup.announces,
                                            [](const TsAnnounce& announce, AnnounceRecord* out) {
                                              FillAnnounceRecord(announce, out);
                                              return true;
                                            });
  WriteListFile<TsLinkCopy, TsLink>(home, IndexFile::kLinks, setup.links,
                                    [](const TsLink& link, TsLinkCopy* out) {
                                      if (link.address == nullptr || link.address->zone == 0)
                                        return false;
                                      FillLinkRecord(link, out);
                                      return true;
                                    });
  WriteListFile<NewAreaRecord, TsNewAreaGroup>(
      home, IndexFile::kNewAreas, setup.new_area_groups,
      [&](const TsNewAreaGroup& group, NewAreaRecord* out) {
        FillNewAreaRecord(group, setup.fileecho_dir, out);
        return true;
      });
  WriteListFile<FileechoBlock, TsFileecho>(home, IndexFile::kFileechos, setup.fileechos,
                                           [&](const TsFileecho& fileecho, FileechoBlock* out) {
                                             FillFileechoBlock(fileecho, default_group, out);
                                             return true;
                                           });

  // SETUP.CIX goes last: a run that dies before it leaves no setup block, so the next run
  // finds the index not current and writes it whole, instead of trusting a partial set.
  AtomicRecordWriter setup_writer(IndexFilePath(home, IndexFile::kSetup));
  setup_writer.Append(compiled.get(), sizeof(CompiledSetup));
  setup_writer.Commit();

  Log('*', "CORE.DLL: Save succesfully completed");
}

}  // namespace tessera::core
