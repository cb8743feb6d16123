// index_writer.cc -- writing the six index files from the finished setup record.
#include <memory>
#include <string>
#include <vector>

#include "core/index_capacity.h"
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

// True when nothing is in `misfits`; else logs the first of them with what becomes of the
// index, and how many more there are.
bool AllFit(const std::vector<std::string>& misfits, const std::string& consequence) {
  if (misfits.empty()) return true;
  Log('!', "CORE.DLL: " + misfits.front() + "; " + consequence + ".");
  const std::size_t more = misfits.size() - 1;
  if (more > 0) {
    Log('!', "CORE.DLL: " + std::to_string(more) +
                 (more == 1 ? " more value does" : " more values do") + " not fit the index.");
  }
  return false;
}

// One list file: the items of `list` that `has_record` keeps, and the values of an item
// that its record cannot hold.
template <typename Item>
struct ListFile {
  IndexFile file;
  const TsList* list;
  bool (*has_record)(const Item& item);
  std::vector<std::string> (*misfits)(const Item& item);

  template <typename Visit>
  void ForEachKept(Visit visit) const {
    for (int32_t i = 0; i < support::ListCount(list); ++i) {
      const auto* item = static_cast<const Item*>(support::ListItem(list, i));
      if (item != nullptr && has_record(*item)) visit(*item);
    }
  }
};

// Writes one record per kept item, made by `fill`, in list order, unless a kept item holds
// a value that its record cannot: then the file is left unwritten, so that the next run
// reads that list from the text. A record lives on the heap: a FileechoBlock is 14 KB.
template <typename Record, typename Item, typename Fill>
void WriteListFile(const std::string& home, const ListFile<Item>& spec, Fill fill) {
  std::vector<std::string> misfits;
  spec.ForEachKept([&](const Item& item) {
    std::vector<std::string> found = spec.misfits(item);
    misfits.insert(misfits.end(), found.begin(), found.end());
  });
  if (!AllFit(misfits, std::string(IndexFileName(spec.file)) + " not written")) return;
  AtomicRecordWriter writer(IndexFilePath(home, spec.file));
  auto record = std::make_unique<Record>();
  spec.ForEachKept([&](const Item& item) {
    fill(item, record.get());
    writer.Append(record.get(), sizeof(Record));
  });
  writer.Commit();
}

template <typename Item>
bool Always(const Item&) {
  return true;
}
template <typename Item>
std::vector<std::string> NoMisfits(const Item&) {
  return {};
}

}  // namespace

void WriteIndexFiles(const std::string& home, const TsSetup& setup, char default_group) {
  Log('*', "CORE.DLL: Save index config file.");
  // Without SETUP.CIX the next run takes none of the files, so none is written.
  if (!AllFit(SetupMisfits(setup), "no index file written")) return;

  auto compiled = std::make_unique<CompiledSetup>();
  const uint32_t crc = support::FileCrc32(support::JoinPath(home, "TESSERA.CFG"));
  FillCompiledSetup(setup, support::Hex8(crc), compiled.get());

  WriteListFile<DescriptionRecord>(
      home,
      ListFile<TsDescription>{
          IndexFile::kDescriptions, setup.descriptions,
          [](const TsDescription& entry) { return entry.name != nullptr && entry.name[0] != 0; },
          &DescriptionMisfits},
      &FillDescriptionRecord);
  WriteListFile<AnnounceRecord>(home,
                                ListFile<TsAnnounce>{IndexFile::kAnnounces, setup.announces,
                                                     &Always<TsAnnounce>, &NoMisfits<TsAnnounce>},
                                &FillAnnounceRecord);
  WriteListFile<TsLinkCopy>(
      home,
      ListFile<TsLink>{
          IndexFile::kLinks, setup.links,
          [](const TsLink& link) { return link.address != nullptr && link.address->zone != 0; },
          &LinkMisfits},
      &FillLinkRecord);
  WriteListFile<NewAreaRecord>(home,
                               ListFile<TsNewAreaGroup>{IndexFile::kNewAreas, setup.new_area_groups,
                                                        &Always<TsNewAreaGroup>, &NewAreaMisfits},
                               [&](const TsNewAreaGroup& group, NewAreaRecord* out) {
                                 FillNewAreaRecord(group, setup.fileecho_dir, out);
                               });
  WriteListFile<FileechoBlock>(home,
                               ListFile<TsFileecho>{IndexFile::kFileechos, setup.fileechos,
                                                    &Always<TsFileecho>, &FileechoMisfits},
                               [&](const TsFileecho& fileecho, FileechoBlock* out) {
                                 FillFileechoBlock(fileecho, default_group, out);
                               });

  // SETUP.CIX goes last: a run that dies before it leaves no setup block, so the next run
  // finds the index not current and writes it whole, instead of trusting a partial set.
  AtomicRecordWriter setup_writer(IndexFilePath(home, IndexFile::kSetup));
  setup_writer.Append(compiled.get(), sizeof(CompiledSetup));
  setup_writer.Commit();

  Log('*', "CORE.DLL: Save succesfully completed");
}

}  // namespace tessera::core
