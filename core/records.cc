// records.cc -- disposal of the configuration records that CORE.DLL owns.
#include "core/records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/fileecho_flags.h"
#include "core/library_state.h"
#include "support/address.h"
#include "support/list.h"

// The packed layouts plug-ins read, at their 32-bit sizes (pointers of 4 bytes).
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(TsAddress) == 13);
static_assert(sizeof(TsList) == 12);
static_assert(sizeof(TsLinkFlags) == 25);
static_assert(sizeof(TsLink) == 42);
static_assert(sizeof(TsFileechoFlags) == 14);
static_assert(sizeof(TsSubscription) == 5);
static_assert(sizeof(TsFileecho) == 34);
static_assert(sizeof(TsNewAreaGroup) == 17);
static_assert(sizeof(TsUplinkOptions) == 35);
static_assert(sizeof(TsUplink) == 69);
static_assert(sizeof(TsAnnounce) == 21);
static_assert(sizeof(TsDescription) == 8);
static_assert(sizeof(TsForward) == 38);
static_assert(sizeof(TsHatch) == 20);
static_assert(sizeof(TsArchiver) == 276);
static_assert(sizeof(TsConfigLine) == 8);
static_assert(offsetof(TsSetup, log_chars) == 136);
static_assert(offsetof(TsSetup, default_node_flags) == 429);
#endif

namespace tessera::core {

TsAddress* CopyAddressOrNull(const TsAddress* address) {
  return address == nullptr ? nullptr : support::CopyAddress(*address);
}

void DisposeLink(void* item) {
  auto* link = static_cast<TsLink*>(item);
  if (link == nullptr) return;
  support::DisposeAddress(link->address);
  std::free(link->name);
  std::free(link->password);
  std::free(link->groups);
  std::free(link);
}

void DisposeSubscription(void* item) {
  auto* subscription = static_cast<TsSubscription*>(item);
  if (subscription == nullptr) return;
  support::DisposeAddress(subscription->address);
  std::free(subscription);
}

// A record in the arena holds arena texts, and a malloc'd one malloc'd texts (programs
// never replace the fields of CORE.DLL's records), so the arena is asked once per record;
// of an arena record only its lists and a fileecho's hatch address are released.

void DisposeFileecho(void* item) {
  auto* fileecho = static_cast<TsFileecho*>(item);
  if (fileecho == nullptr) return;
  support::DisposeList(fileecho->subscriptions, DisposeSubscription);
  DisposeFileechoFlags(&fileecho->flags);
  if (State().arena.Owns(fileecho)) return;
  std::free(fileecho->name);
  std::free(fileecho->path);
  std::free(fileecho->description);
  std::free(fileecho->group);
  std::free(fileecho);
}

void DisposeNewAreaGroup(void* item) {
  auto* group = static_cast<TsNewAreaGroup*>(item);
  if (group == nullptr) return;
  support::DisposeAddress(group->uplink);
  std::free(group->base_path);
  support::DisposeList(group->links, support::DisposeAddress);
  if (group->flags != nullptr) {
    DisposeFileechoFlags(group->flags);
    std::free(group->flags);
  }
  std::free(group);
}

void DisposeUplink(void* item) {
  auto* uplink = static_cast<TsUplink*>(item);
  if (uplink == nullptr) return;
  std::free(uplink->robot_type);
  support::DisposeList(uplink->areas, DisposeDescription);
  std::free(uplink);
}

void DisposeAnnounce(void* item) {
  auto* announce = static_cast<TsAnnounce*>(item);
  if (announce == nullptr) return;
  std::free(announce->base_path);
  support::DisposeAddress(announce->from);
  std::free(announce->groups);
  std::free(announce->reserved);
  support::DisposeAddress(announce->destination);
  std::free(announce);
}

void DisposeDescription(void* item) {
  auto* description = static_cast<TsDescription*>(item);
  if (description == nullptr || State().arena.Owns(description)) return;
  std::free(description->name);
  std::free(description->description);
  std::free(description);
}

void DisposeForward(void* item) {
  auto* forward = static_cast<TsForward*>(item);
  if (forward == nullptr) return;
  std::free(forward->first);
  std::free(forward->second);
  std::free(forward->fourth);
  std::free(forward);
}

void DisposeHatch(void* item) {
  auto* hatch = static_cast<TsHatch*>(item);
  if (hatch == nullptr) return;
  std::free(hatch->fileecho);
  std::free(hatch->first);
  std::free(hatch->file);
  std::free(hatch->crc);
  std::free(hatch->tic);
  std::free(hatch);
}

void DisposeArchiver(void* item) {
  auto* archiver = static_cast<TsArchiver*>(item);
  if (archiver == nullptr) return;
  std::free(archiver->name);
  std::free(archiver->add);
  std::free(archiver->comment);
  std::free(archiver->extract);
  std::free(archiver);
}

void DisposeConfigLine(void* item) {
  auto* line = static_cast<TsConfigLine*>(item);
  if (line == nullptr || State().arena.Owns(line)) return;
  std::free(line->text);
  std::free(line->file);
  std::free(line);
}

}  // namespace tessera::core
