// global_values.cc -- the value keywords of TESSERA.CFG: marks, addresses, numbers, switches, lists.
#include "core/global_values.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/config_number.h"
#include "core/library_state.h"
#include "core/link_flags.h"
#include "core/messages.h"
#include "core/pascal_string.h"
#include "platform/fs.h"
#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr int kExitNoMainAddress = 250;
constexpr int kCompiledLogChars = 4;
const char* const kDefaultRobotNames[] = {"TESSERA", "ALLFIX", "ALLFIX+", "T-FIX",
                                          "FILEFIX", "FILIN",  "DMTIC",   "TICMAN"};

// A number keyword with a default; a bad value or one outside [low, high] logs
// "<name> not correctly defined, default loaded [<default>] ...".
int64_t Number(const ConfigLines& lines, const char* keyword, const char* name, int64_t fallback,
               int64_t low = INT64_MIN, int64_t high = INT64_MAX) {
  std::string value = lines.First(keyword);
  if (value.empty()) return fallback;
  int64_t number = 0;
  if (ParseConfigNumber(value, &number) && number >= low && number <= high) return number;
  Log('!', "CORE.DLL: " + std::string(name) + " not correctly defined, default loaded [" +
               std::to_string(fallback) + "] ...");
  return fallback;
}

// Free-space limits: 0 when missing, -1 when not a number, without a message.
int32_t FreeSpaceLimit(const ConfigLines& lines, const char* keyword) {
  std::string value = lines.First(keyword);
  if (value.empty()) return 0;
  int64_t number = 0;
  return ParseConfigNumber(value, &number) ? static_cast<int32_t>(number) : -1;
}

TsList* TextList(const std::vector<std::string>& values) {
  TsList* list = support::NewList();
  for (const std::string& value : values) support::ListAppend(list, Text(value));
  return list;
}

// The value of a keyword that names a file that must exist; empty, with its message,
// when it does not.
std::string ExistingFile(const ConfigLines& lines, const char* keyword) {
  std::string value = lines.First(keyword);
  if (value.empty()) return value;
  std::string path = platform::NativeSeparators(value);
  if (platform::FileExists(path)) return path;
  Log('!', "CORE.DLL: Unable find file: " + value);
  return std::string();
}

void StoreLogChars(TsSetup* setup, const std::string& marks) {
  AssignPascal(reinterpret_cast<PascalString<255>*>(setup->log_chars), marks);
}

uint8_t Bits(const std::vector<std::string>& words, const std::vector<std::pair<const char*, uint8_t>>& names,
             const char* bad_message) {
  uint8_t bits = 0;
  for (const std::string& word : words) {
    bool known = false;
    for (const auto& [name, bit] : names) {
      if (word == name) {
        bits |= bit;
        known = true;
      }
    }
    if (!known && bad_message != nullptr) {
      Log('!', bad_message);
      break;
    }
  }
  return bits;
}

}  // namespace

void ReadLogChars(ParseContext& context) {
  std::string stored;
  if (context.compiled != nullptr) stored = std::string(PascalText(context.compiled->texts[kCompiledLogChars]));
  if (!stored.empty()) {
    if (stored.find_first_not_of("~!*+") != std::string::npos) {
      Log('!', "CORE.DLL: LogChars not correctly defined:" + stored);
      stored = "~";
    }
    StoreLogChars(context.setup, stored);
    return;
  }
  std::string value = context.lines.First("LOGCHARS");
  if (value.find_first_not_of("~!*+I#") != std::string::npos) {
    Log('!', "CORE.DLL: LogChars not correctly defined: " + value);
    value = "~";
  }
  StoreLogChars(context.setup, value);
}

void ReadAddresses(ParseContext& context) {
  std::vector<std::string> values;
  if (context.compiled != nullptr) {
    for (const TsShortAddress& address : context.compiled->addresses) {
      if (address.zone != 0) values.push_back(support::PrintAddress(address));
    }
  }
  if (values.empty()) values = context.lines.All("ADDRESS");
  TsList* addresses = support::NewList();
  for (const std::string& value : values) {
    TsStoredAddress address{};
    if (support::ParseAddress(value, &address) && address.zone != 0) {
      support::ListAppend(addresses, support::NewAddress(address));
    }
  }
  context.setup->addresses = addresses;
  if (support::ListCount(addresses) == 0) {
    Log('!', "CORE.DLL: Unable get main address! Program stoped!");
    std::exit(kExitNoMainAddress);
  }
}

void ReadValues(ParseContext& context) {
  TsSetup& setup = *context.setup;
  const ConfigLines& lines = context.lines;
  setup.max_wait_file = static_cast<int32_t>(Number(lines, "MAXWAITFILE", "MaxWaitFile", 0));
  setup.ldesc_margin = static_cast<int16_t>(Number(lines, "LDESCMARGIN", "LdescMargin", 45, 1, 255));
  setup.main_zone = static_cast<int16_t>(Number(lines, "MAINZONE", "MainZone", 2));
  setup.backup = lines.Present("NOBACKUP") ? 0 : 1;
  setup.sure_swap = lines.Present("NOSURESWAP") ? 0 : 1;
  setup.rename = lines.Present("NORENAME") ? 0 : 1;
  setup.mailer_mode = Text(support::Lower(lines.First("MAILER_MODE")));
  setup.max_free_outbound = FreeSpaceLimit(lines, "MAXFREEOUTBOUND");
  setup.max_free_fileecho = FreeSpaceLimit(lines, "MAXFREEFILEECHO");
  setup.max_free_work = FreeSpaceLimit(lines, "MAXFREEWORK");
  setup.ignores = Bits(lines.FirstLine("IGNORES"), {{"SIZE", 1}, {"CRC", 2}, {"FROM", 4}, {"DESTINATION", 8}, {"LDESC", 16}},
                       "CORE.DLL: Ignores not correctly defined, default loaded ...");
  std::string add_file = ExistingFile(lines, "ADD_FILE");
  if (!add_file.empty()) setup.add_file = TextList({add_file});

  std::vector<std::string> robot_names = lines.All("ROBOTNAME");
  if (robot_names.empty()) robot_names.assign(std::begin(kDefaultRobotNames), std::end(kDefaultRobotNames));
  setup.robot_names = TextList(robot_names);
  setup.comment_file = Text(ExistingFile(lines, "COMMENT_ADD"));
  setup.force_desc = lines.Present("FORCEDESC") ? 1 : 0;
  std::vector<std::string> file_desc = lines.All("FILEDESC");
  if (!file_desc.empty()) setup.file_desc = TextList(file_desc);
  setup.files_bbs = TextList(lines.All("FILESBBS"));
  setup.format_files_bbs = Text(lines.Rest("FORMATFILESBBS"));
  setup.start_files_bbs = static_cast<uint8_t>(Number(lines, "STARTFILESBBS", "StartFILESBBS", 14));
  setup.no_dupe_files_bbs = lines.Present("NODUPEFILESBBS") ? 1 : 0;
  if (lines.Present("LONGNAMES")) {
    setup.long_names = 1;
    Log('I', "CORE.DLL: Warning! Long Names support enabled!");
  }
  setup.dupe_limit = static_cast<int32_t>(Number(lines, "DUPELIMIT", "DupeLimit", 1024, 0, 16384));
  setup.dupe_check = Bits(lines.All("DUPECHECK"), {{"NAME", 1}, {"AREA", 2}, {"CRC", 4}}, nullptr);
}

void ReadAnnounceSort(ParseContext& context) {
  std::string sort;
  for (int32_t index : context.lines.Matching("ANNOUNCESORT")) {
    std::string rest = context.lines.RestOf(index);
    if (!rest.empty()) sort = support::Upper(rest);
  }
  context.setup->announce_sort = Text(sort);
}

void ReadCutMessages(ParseContext& context) {
  auto cut = static_cast<int16_t>(Number(context.lines, "CUTMESSAGES", "CutMessages", 100));
  context.setup->cut_messages = cut == 0 ? int16_t{100} : cut;
}

void ReadLinkDefaults(ParseContext& context) {
  TsLinkFlags& defaults = State().default_link_flags;
  defaults = BuiltInLinkFlags();
  std::string flags = context.lines.Rest("DEFAULTNODEFLAGS");
  if (!flags.empty()) ParseLinkFlags(flags, &defaults);
  std::string groups = context.lines.First("DEFAULTNODEGROUPS");
  if (!groups.empty()) defaults.default_group = groups[0];
  context.setup->default_node_flags = Text(RenderLinkFlags(defaults));
  std::string route = context.lines.First("DEFAULTROUTEFLAGS");
  context.setup->default_route_flavour = route.empty() ? 'H' : route[0];
}

}  // namespace tessera::core
