// new_fileecho.cc -- creating a fileecho that a TIC from a link names and the system lacks.
#include "toss/new_fileecho.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/address.h"
#include "support/flag_texts.h"
#include "support/forward_database.h"
#include "support/link_copy.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/fileecho_names.h"
#include "toss/files_bbs_entry.h"
#include "toss/forward_requests.h"
#include "toss/new_fileecho_block.h"
#include "toss/new_fileecho_directory.h"
#include "toss/new_fileecho_record.h"

namespace tessera::toss {
namespace {

// Creates a fileecho for a TIC's area and keeps TESSERA.CFG, FORWARD.DAT and the setup's lists in
// step. CreateFileecho opens the configuration, passes the refusals of MayCreate, then gathers
// directory, flags and links in one NewFileechoBlock, from which both the configuration text and
// the record in memory are made. The configuration is written first, then the served forwards are
// taken out, and the record joins the list last. DropServedForwards finishes that middle step for
// a run that stopped before it, by comparing forwards with subscriptions.
constexpr size_t kMaxAreaTag = 36;
constexpr size_t kMaxDescription = 60;
constexpr size_t kLastGroupSlot = 511;

// The first group with this uplink wins; later ones for the same address are not reached. The
// pointer is to the setup's own entry, not a copy.
const TsNewAreaGroup* GroupOf(const TsSetup& setup, const TsStoredAddress& uplink) {
  for (int32_t i = 0; i < support::ListCount(setup.new_area_groups); ++i) {
    const auto* group =
        static_cast<const TsNewAreaGroup*>(support::ListItem(setup.new_area_groups, i));
    if (group != nullptr && group->uplink != nullptr &&
        support::SameAddress(support::ToStored(*group->uplink), uplink)) {
      return group;
    }
  }
  return nullptr;
}

// A tag that can stand as one word of a configuration line and be a fileecho's name.
bool IsSafeAreaTag(std::string_view area) {
  // The cast matters where char is signed: a byte of 0x80 or above would be negative, count as
  // less than 32 and be refused.
  return !area.empty() && area.size() <= kMaxAreaTag &&
         std::none_of(area.begin(), area.end(),
                      [](char c) { return c == ' ' || static_cast<unsigned char>(c) < 32; });
}

std::string DescriptionOf(const TicRecord& tic) {
  const std::string text =
      support::ControlToBlanks(TextOf(tic.area_description)).substr(0, kMaxDescription);
  return text.empty() ? std::string(kAutomaticDescription) : text;
}

void AddGroupLinks(const TsNewAreaGroup& group, NewFileechoBlock* block) {
  for (int32_t i = 0; i < support::ListCount(group.links); ++i) {
    // The uplink and the requesters are in the list already and count too, so the group's links
    // fill it up to 511 entries at most. Links that no longer fit are left out without a log line.
    if (block->links.size() >= kLastGroupSlot) return;
    const auto* address = static_cast<const TsAddress*>(support::ListItem(group.links, i));
    if (address == nullptr || address->zone == 0) continue;
    TsStoredAddress slot = support::ToStored(*address);
    slot.flag = 1;
    block->links.push_back(slot);
  }
}

// Writes `text` at the end of the open file in one piece and syncs it; a failed write is cut
// off again, so the file never keeps half a block.
bool AppendInOnePiece(platform::File& file, std::string_view text) {
  // The old size is both the place to write and the length to cut back to, so it must be taken
  // before the write.
  const int64_t size = file.Size();
  if (size < 0 || !file.Seek(size)) return false;
  // A write that cannot be synced counts as failed and is cut off as well.
  if (file.Write(text) && file.Sync()) return true;
  file.Truncate(size);
  file.Sync();
  return false;
}

// The refusals that come before anything is written; the group when creation may go on.
const TsNewAreaGroup* MayCreate(const TsSetup& setup, const TsStoredAddress& from,
                                std::string_view area) {
  const std::string uplink = support::PrintAddress(from);
  const TsNewAreaGroup* group = GroupOf(setup, from);
  if (group == nullptr) {
    support::Log('!', "Uplink don't have parameters for creating new fechoarea (NEWAREAGROUP) [" +
                          uplink + "]");
    return nullptr;
  }
  const TsLink* link = support::FindLink(setup.links, from);
  if (link == nullptr) {
    support::Log('!', "Unknown uplink [" + uplink + "]");
    return nullptr;
  }
  if (support::RenderLinkFlags(link->flags).find("+A") == std::string::npos) {
    support::Log('!', "Uplink [" + uplink + "] don't access for create new fecho");
    return nullptr;
  }
  if (!IsSafeAreaTag(area)) {
    // The tag may hold control characters in this branch, so they are blanked before it goes into
    // the log.
    support::Log('!', "Fechoarea name \"" + support::ControlToBlanks(area) +
                          "\" holds blanks, control characters or more than 36 characters, "
                          "new fecho not created");
    return nullptr;
  }
  // A tag can pass the check above and still fail here: "***" loses all its characters without
  // long names or with them, and ".." survives when long names are on.
  if (!IsUsableDirectoryName(DirectoryNameOf(area, setup.long_names))) {
    support::Log('!', "Fechoarea name " + std::string(area) +
                          " gives no directory name, new fecho not created");
    return nullptr;
  }
  return group;
}

void TakeOutOfForwardDatabase(TsSetup& setup, const std::vector<TsForward*>& served) {
  if (served.empty()) return;
  // The list in memory changes first because the file is written from the setup. If the write
  // fails, the old file still holds the requests, and DropServedForwards can take them out in a
  // later run.
  for (TsForward* forward : served) support::RemoveForward(setup, forward);
  if (!support::WriteForwardDatabase(setup)) {
    support::Log('!', "Unable rewrite " + support::JoinPath(TextOf(setup.home), "FORWARD.DAT") +
                          " (" + platform::LastErrorText() + ")");
  }
}

bool Subscribed(const TsFileecho& fileecho, const TsStoredAddress& link) {
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions); ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (subscription != nullptr && subscription->address != nullptr &&
        support::SameAddress(support::ToStored(*subscription->address), link)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void DropServedForwards(TsSetup& setup, FileechoNames& fileechos) {
  std::vector<TsForward*> served;
  for (int32_t i = 0; i < support::ListCount(setup.forwards); ++i) {
    auto* forward = static_cast<TsForward*>(support::ListItem(setup.forwards, i));
    const TsFileecho* fileecho =
        forward != nullptr ? fileechos.Find(setup, TextOf(forward->second)) : nullptr;
    if (fileecho == nullptr || !Subscribed(*fileecho, forward->address)) continue;
    support::Log('*', "Forward request of " + support::PrintAddress(forward->address) + " for " +
                          std::string(TextOf(forward->second)) +
                          " was served already, taken out of FORWARD.DAT");
    // Matches are only gathered in this loop; removing them while walking by index would shift the
    // list and skip entries.
    served.push_back(forward);
  }
  TakeOutOfForwardDatabase(setup, served);
}

bool CreateFileecho(TsSetup& setup, const TicRecord& tic) {
  const std::string config = support::JoinPath(TextOf(setup.home), "TESSERA.CFG");
  platform::File file;
  // Opened before anything else is done, so a configuration that cannot be opened leaves no
  // directory or changed list behind.
  if (!file.Open(config, platform::OpenMode::kReadWrite)) {
    support::Log('!', "Unable open config file: " + config);
    return false;
  }
  // A TIC without a from address goes through the same refusals with a zeroed address.
  const TsStoredAddress from =
      tic.from != nullptr ? support::ToStored(*tic.from) : TsStoredAddress{};
  NewFileechoBlock block;
  block.area = support::Upper(TextOf(tic.area));
  const TsNewAreaGroup* group = MayCreate(setup, from, block.area);
  if (group == nullptr) return false;

  support::Log('I', "Create new fecho: " + block.area);
  block.description = DescriptionOf(tic);
  block.group = group->group;
  const std::string base(TextOf(group->base_path));
  block.path = NewFileechoDirectory(setup, base, DirectoryNameOf(block.area, setup.long_names));
  if (block.path.empty()) {
    support::Log('!', "No free directory for new fecho " + block.area + " in " + base);
    return false;
  }
  if (!support::MakeDirectories(block.path)) {
    support::Log('!', "Unable create directory: " + block.path);
  }
  if (group->flags != nullptr) block.flags = support::RenderFileechoFlags(*group->flags);
  // The order of adding is the slot order: the uplink takes slot 1, and the group's links come
  // last, after the requesters.
  TsStoredAddress uplink = from;
  uplink.flag = 1;
  block.links.push_back(uplink);
  // The returned forwards are taken out only after the configuration is written; a failed write
  // returns before that step.
  const std::vector<TsForward*> served = ServeForwardRequests(setup, block.area, &block);
  // Only the log line depends on this; creation goes on the same way.
  if (block.flags.find("-0") != std::string::npos) {
    support::Log('I', "Fileecho " + block.area + " created in passtrough mode!");
  }
  AddGroupLinks(*group, &block);

  if (!AppendInOnePiece(file, BlockText(block))) {
    support::Log('!',
                 "Unable write config file: " + config + " (" + platform::LastErrorText() + ")");
    return false;
  }
  file.Close();
  TakeOutOfForwardDatabase(setup, served);
  // The list may not exist yet, so the first fileecho created makes it.
  if (setup.fileechos == nullptr) setup.fileechos = support::NewList();
  support::ListAppend(setup.fileechos, NewFileechoRecord(setup, block));
  return true;
}

}  // namespace tessera::toss
