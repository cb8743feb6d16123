// uplink_definitions.cc -- the UPLINK lines: options, robot type and offered areas.
#include <string>

#include "core/definitions.h"
#include "core/messages.h"
#include "core/records.h"
#include "platform/fs.h"
#include "support/address.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr std::size_t kLevelWidth = 5;

bool Has(std::string_view word, std::string_view token) { return word.find(token) != std::string_view::npos; }

// The minimum level after "-L": up to five digits; none gives 0.
int32_t Level(std::string_view word) {
  std::size_t at = word.find("-L");
  if (at == std::string_view::npos) return 0;
  std::string_view digits = word.substr(at + 2, kLevelWidth);
  int32_t level = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    level = level * 10 + (c - '0');
  }
  return level;
}

// Parses the options word; on a bad "-P" address every option stays 0 and the error is
// returned.
std::string ParseOptions(std::string_view word, TsUplinkOptions* options) {
  TsUplinkOptions parsed{};
  parsed.plus = Has(word, "-+");
  parsed.star = Has(word, "-*");
  parsed.a = Has(word, "-A");
  parsed.c = Has(word, "-C");
  parsed.n = Has(word, "-N");
  parsed.min_level = Level(word);
  std::size_t at = word.find("-P");
  if (at != std::string_view::npos) {
    std::string_view from = word.substr(at + 2);
    from = from.substr(0, from.find('-'));
    if (!support::ParseAddress(from, &parsed.from) || parsed.from.zone == 0) {
      *options = TsUplinkOptions{};
      return "!Error in UPLINK: From (" + std::string(from) + ") address is bad!";
    }
  }
  *options = parsed;
  return std::string();
}

// Reads an area list file; the error text when it cannot be opened.
std::string ReadAreaFile(const std::string& home, const std::string& name, TsUplink* uplink) {
  std::string path = platform::NativeSeparators(name);
  if (path.find(platform::Separator()) == std::string::npos) path = support::JoinPath(home, path);
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
    return "!Error in UPLINK: File " + name + " not found!";
  }
  std::string line;
  while (file.ReadLine(&line)) {
    std::string text = support::TrimLeft(line);
    std::string area = support::Upper(text.substr(0, text.find(' ')));
    if (area.empty()) continue;
    InsertDescription(uplink->areas, area, support::Trim(text.substr(area.size())));
  }
  support::CloseText(support::DeleteAfter::kNo, &file);
  return std::string();
}

// Reads one UPLINK line into `uplink`; returns the last error of the uplink itself, and
// the error of its options in `*options_error`.
std::string ReadUplink(const ParseContext& context, const LinkIndex& links, const std::string& rest, TsUplink* uplink,
                       std::string* options_error) {
  support::Words words(rest);
  std::string word = words.First();
  TsStoredAddress address{};
  if (!support::ParseAddress(word, &address) || address.zone == 0) return "!Error in UPLINK: " + word + " <- address is bad!";
  if (links.Find(address.zone, address.net, address.node, address.point) == nullptr) {
    return "!Error in UPLINK: " + word + " <- address is unknown!";
  }
  uplink->address = address;
  word = words.Next();
  if (!word.empty() && word[0] == '-') {
    *options_error = ParseOptions(word, &uplink->options);
    word = words.Next();
  }
  if (word.empty()) return "!Error in UPLINK: operator missed!";
  if (word != "ALLFIX") return "!Error in UPLINK: Only allfix type support!";
  uplink->robot_type = support::CopyText(word.c_str());
  std::string error;
  word = words.Next();
  if (word.empty()) error = "?Error in UPLINK: List is empty!";
  for (; !word.empty(); word = words.Next()) {
    if (word[0] == '@') {
      std::string file_error = ReadAreaFile(context.home, word.substr(1), uplink);
      if (!file_error.empty()) error = file_error;
    } else {
      InsertDescription(uplink->areas, word, "Description not avaiable");
    }
  }
  return error;
}

// An error text's first character is its mark; the rest follows "CORE.DLL: ".
void Report(const std::string& error) {
  if (!error.empty()) Log(error[0], "CORE.DLL: " + error.substr(1));
}

}  // namespace

void ReadUplinks(ParseContext& context, const LinkIndex& links) {
  Log('*', "CORE.DLL: Reading UPLINKS definition ...");
  TsList* list = support::NewList();
  for (int32_t index : context.lines.Matching("UPLINK")) {
    std::string rest = context.lines.RestOf(index);
    if (rest.empty()) continue;
    auto* uplink = NewRecord<TsUplink>();
    uplink->areas = support::NewList();
    std::string options_error;
    std::string error = ReadUplink(context, links, rest, uplink, &options_error);
    support::ListAppend(list, uplink);
    Report(error);
    Report(options_error);
  }
  context.setup->uplinks = list;
  Log('I', "CORE.DLL: " + std::to_string(list->count) + " uplinks succesfully readed.");
}

}  // namespace tessera::core
