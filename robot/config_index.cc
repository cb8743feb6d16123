// config_index.cc -- finding links, fileechos and the file that defines a fileecho.
#include "robot/config_index.h"

#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::robot {

// Answers lookups of links by a linear search and of fileechos and their defining files from two
// hash maps filled once in the constructor. The maps keep opposite ends of a run of duplicates:
// the first fileecho of a name, but the last file that defines it. The fileecho pointers belong to
// the setup, which must outlive the index.
TsLink* FindLink(const TsSetup& setup, const TsStoredAddress& address) {
  if (address.zone == 0) return nullptr;
  for (int32_t i = 0; i < support::ListCount(setup.links); ++i) {
    auto* link = static_cast<TsLink*>(support::ListItem(setup.links, i));
    if (link->address != nullptr &&
        support::SameAddress(support::ToStored(*link->address), address))
      return link;
  }
  return nullptr;
}

std::string LinkAddress(const TsLink& link) {
  return link.address == nullptr ? std::string() : support::PrintAddress(*link.address);
}

ConfigIndex::ConfigIndex(const TsSetup& setup, const TsList* lines) {
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i) {
    auto* fileecho = static_cast<TsFileecho*>(support::ListItem(setup.fileechos, i));
    // Records may sit unaligned in CORE.DLL's arena: the name is copied, never bound.
    if (fileecho->name != nullptr) fileechos_.emplace(std::string(fileecho->name), fileecho);
  }
  for (int32_t i = 0; i < support::ListCount(lines); ++i) {
    const auto* line = static_cast<const TsConfigLine*>(support::ListItem(lines, i));
    if (line->text == nullptr) continue;
    support::Words words(line->text);
    if (words.First() != "FECHOAREA") continue;
    const std::string area = words.Next();
    // Assignment overwrites, so the last definition wins. A line without a file is stored as an
    // empty string, which DefiningFile returns as a non-null pointer to empty text.
    if (!area.empty()) defining_files_[area] = line->file == nullptr ? "" : line->file;
  }
}

TsFileecho* ConfigIndex::Fileecho(std::string_view name) const {
  auto found = fileechos_.find(std::string(name));
  return found == fileechos_.end() ? nullptr : found->second;
}

const std::string* ConfigIndex::DefiningFile(std::string_view area) const {
  auto found = defining_files_.find(std::string(area));
  // The pointer refers into the map and is valid only as long as the index.
  return found == defining_files_.end() ? nullptr : &found->second;
}

}  // namespace tessera::robot
