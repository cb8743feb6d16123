// global_directories.cc -- the directory and file keywords of TESSERA.CFG (LOG to FILEECHO).
#include "core/global_directories.h"

#include <string>
#include <vector>

#include "core/config_directory.h"
#include "core/messages.h"
#include "core/pascal_string.h"
#include "support/paths.h"

namespace tessera::core {
namespace {

// Places of setup fields in the directory texts of the compiled setup block.
enum CompiledDirectory { kNetmail = 1, kNetmailReply = 2, kLog = 8, kAnnounce = 10 };

std::string Compiled(const ParseContext& context, int slot) {
  if (context.compiled == nullptr) return std::string();
  return std::string(PascalText(context.compiled->directories[slot]));
}

// The directory of `value` when it can be created; else the message and `fallback`.
// A missing value gives `missing`.
std::string Directory(const std::string& value, const char* message, const std::string& missing,
                      const std::string& fallback) {
  if (value.empty()) return missing;
  std::string stored;
  if (CreateConfiguredDirectory(value, &stored)) return stored;
  Log('!', message + value);
  return fallback;
}

constexpr const char* kUnableCreate = "CORE.DLL: Unable create directory: ";

std::string Or(const char* text) { return text == nullptr ? std::string() : std::string(text); }

void ReadNetmail(ParseContext& context) {
  TsSetup& setup = *context.setup;
  std::string scan = Compiled(context, kNetmail);
  std::string reply = Compiled(context, kNetmailReply);
  if (scan.empty() || reply.empty()) {
    const std::vector<int32_t>& matching = context.lines.Matching("NETMAIL");
    std::vector<std::string> values;
    if (!matching.empty()) values = context.lines.ValuesOf(matching.front());
    std::string first = values.empty() ? std::string() : values[0];
    std::string text_scan = Directory(first, kUnableCreate, context.home, context.home);
    std::string text_reply = values.size() > 1 ? Directory(values[1], kUnableCreate, context.home, context.home)
                                               : text_scan;
    if (scan.empty()) scan = text_scan;
    if (reply.empty()) reply = text_reply;
  }
  setup.netmail = Text(scan);
  setup.netmail_reply = Text(reply);
}

}  // namespace

void ReadLogDirectory(ParseContext& context) {
  std::string value = Compiled(context, kLog);
  if (value.empty()) value = context.lines.First("LOG");
  context.setup->log_dir = Text(Directory(value, "CORE.DLL: Unable create log directory: ", "", ""));
}

void ReadDirectories(ParseContext& context) {
  TsSetup& setup = *context.setup;
  const ConfigLines& lines = context.lines;
  const std::string& home = context.home;

  std::string announce = Compiled(context, kAnnounce);
  if (announce.empty()) {
    announce = Directory(lines.First("ANNOUNCEDIR"), "CORE.DLL: Unable create announce directory: ", home, home);
  }
  setup.announce_dir = Text(announce);
  ReadNetmail(context);
  std::string netmail = Or(setup.netmail);
  setup.inbound = Text(Directory(lines.First("INBOUND"), kUnableCreate, netmail, netmail));

  std::string plugins = lines.First("PLUGINSDIR");
  if (!plugins.empty()) plugins = support::JoinPath(StoredPath(plugins), "WIN32");
  setup.plugins_dir = Text(Directory(plugins, kUnableCreate, "", support::JoinPath(home, "PLUGINS")));
  std::string templates = support::JoinPath(home, "TEMPLATE");
  setup.template_dir = Text(Directory(lines.First("TEMPLATEDIR"), kUnableCreate, templates, templates));

  std::string log = Or(setup.log_dir);
  std::string bad_log = lines.First("BADLOG");
  setup.bad_log = Text(bad_log.empty() ? support::JoinPath(log, "BADTICS.LOG") : StoredPath(bad_log));
  std::string new_log = lines.First("NEWFECHOLOG");
  setup.new_fileecho_log = Text(new_log.empty() ? support::JoinPath(log, "NEWFECHO.LOG") : StoredPath(new_log));

  setup.outbound = Text(Directory(lines.First("OUTBOUND"), kUnableCreate, "", Or(setup.netmail_reply)));
  setup.outtics = Text(Directory(lines.First("OUTTICS"), kUnableCreate, "", Or(setup.outbound)));
  setup.bad_dir = Text(Directory(lines.First("BADDIR"), kUnableCreate, "", home));
  setup.dupe_dir = Text(Directory(lines.First("DUPEDIR"), kUnableCreate, "", Or(setup.bad_dir)));

  std::string temp = lines.First("TEMP");
  if (!temp.empty()) {
    std::string base;
    if (!CreateConfiguredDirectory(temp, &base)) {
      Log('!', kUnableCreate + temp);
      base = Or(setup.bad_dir);
    }
    setup.work_dir = Text(support::JoinPath(base, "DELME.CIX"));
    // The work directory itself is made quietly: the programs clear and recreate it.
    support::MakeDirectories(setup.work_dir);
  }
  setup.fileecho_dir = Text(Directory(lines.First("FILEECHO"), kUnableCreate, "", home));
}

}  // namespace tessera::core
