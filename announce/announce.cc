// announce.cc -- the ANNOUNCE run: start checks, reading the TICs, one post per definition.
#include "announce/announce.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "announce/announce_tic.h"
#include "announce/announcement.h"
#include "announce/definition.h"
#include "announce/pending_store.h"
#include "announce/sort_key.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "template/sections.h"

namespace tessera::announce {
namespace {

namespace console = platform::console;

// Checks the template and the definitions before it touches a TIC, then gathers held and new TICs
// into one vector, sorts it and walks it once for each definition. A definition and the TICs it
// still owes are linked by a text key. When a post fails, that key is added to the `unposted` list
// of each TIC in the message. Settle runs last, because these marks are complete only after the
// final definition has had its turn.
constexpr std::string_view kReadingText = "Reading tics: ";

// A definition of this run and the text that names it in the pending store; a repeated
// identical definition is told apart by its number.
struct Definition {
  // Borrowed from the setup's list, so the setup must outlive the definitions.
  const TsAnnounce* record;
  std::string key;
};

// Keys follow configuration order: three identical definitions with the text T become "T", "T #2"
// and "T #3".
std::vector<Definition> DefinitionsOf(const TsSetup& setup) {
  std::vector<Definition> definitions;
  std::map<std::string, int> seen;
  for (int32_t i = 0; i < support::ListCount(setup.announces); ++i) {
    const auto* record = static_cast<const TsAnnounce*>(support::ListItem(setup.announces, i));
    std::string key = DefinitionText(*record);
    // A missing entry starts at 0 and the old count is returned, so the first occurrence gets no
    // suffix and the second (1) becomes " #2". Counting happens under the plain text, before the
    // suffix is added.
    const int repeat = seen[key]++;
    if (repeat > 0) key += " #" + support::NumberText(repeat + 1);
    definitions.push_back({record, key});
  }
  return definitions;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Reads the held TICs, then the new ones in directory order, counting them on the console
// line (on a terminal after every file, otherwise once at the end).
class TicReading {
 public:
  // Setup and definitions are kept by reference and must outlive this object; the fileecho index
  // is built once here for all TICs.
  TicReading(const TsSetup& setup, const std::vector<Definition>& definitions)
      : setup_(setup), definitions_(definitions), fileechos_(setup.fileechos) {}

  // Good for one call, since the result is moved out of the member. Held TICs come first and so
  // get the lower `read_order` values.
  std::vector<AnnounceTic> ReadAll(const PendingStore& store) {
    console::Write(kReadingText);
    ReadHeld(store);
    std::vector<platform::DirEntry> entries;
    const std::string directory(toss::TextOf(setup_.announce_dir));
    // When the search fails there are simply no new TICs; the held ones are still returned.
    if (platform::FindFiles(directory, "*.TIC", &entries)) {
      for (const platform::DirEntry& entry : entries) {
        if (entry.is_directory || entry.hidden) continue;
        Add(ReadAnnounceTic(setup_, fileechos_, support::JoinPath(directory, entry.name),
                            entry.mtime_ns));
      }
    }
    // On a terminal Add has already shown the count. With no TICs nothing is written, so the
    // "Nothing, exit..." of Run follows the text directly.
    if (!console::IsTerminal() && !tics_.empty()) console::Write(support::NumberText(Count()));
    for (const auto& [key, count] : dropped_) {
      support::Log('!', "Announcements held for a definition no longer configured dropped (" +
                            support::NumberText(count) + " files): " + key);
    }
    return std::move(tics_);
  }

  int64_t held() const { return held_; }

 private:
  int64_t Count() const { return static_cast<int64_t>(tics_.size()); }

  void ReadHeld(const PendingStore& store) {
    for (HeldTic& held : store.Load()) {
      const std::string path = support::JoinPath(store.directory(), held.name);
      platform::DirEntry entry;
      // An entry whose file is gone is skipped before `held_` rises, so it is neither counted nor
      // announced.
      if (!platform::Stat(path, &entry) || entry.is_directory) {
        support::Log('!', "Held tic file missing: " + path);
        continue;
      }
      AnnounceTic tic = ReadAnnounceTic(setup_, fileechos_, path, entry.mtime_ns);
      // ReadAnnounceTic leaves the source at kNew. Without this change AnnounceFor would choose by
      // group and post the file again to definitions that already had it.
      tic.source = TicSource::kHeld;
      // Keys are moved out of the loaded entry, hence the non-const loop. A TIC that loses all its
      // keys here is still added, so no definition announces it but Settle still receives it.
      for (std::string& key : held.owed) {
        if (IsDefined(key)) {
          tic.owed.push_back(std::move(key));
        } else {
          ++dropped_[key];
        }
      }
      ++held_;
      Add(std::move(tic));
    }
  }

  bool IsDefined(const std::string& key) const {
    for (const Definition& definition : definitions_) {
      if (definition.key == key) return true;
    }
    return false;
  }

  void Add(AnnounceTic tic) {
    if (!tic.HasFile()) support::Log('i', "Tic without a file name, not announced: " + tic.path);
    // Taken before the append, so it equals the TIC's index: 0 for the first.
    tic.read_order = Count();
    tics_.push_back(std::move(tic));
    if (console::IsTerminal()) {
      // The text is 14 characters long, so the number starts at column 15 and overwrites the
      // previous one. The count only grows, so no old digits are left behind.
      console::MoveToColumn(static_cast<int>(kReadingText.size()) + 1);
      console::Write(support::NumberText(Count()));
    }
  }

  const TsSetup& setup_;
  const std::vector<Definition>& definitions_;
  FileechoIndex fileechos_;
  std::vector<AnnounceTic> tics_;
  std::map<std::string, int64_t> dropped_;
  int64_t held_ = 0;
};

// One definition: the message of its files, posted. A failed post leaves these files owed.
void AnnounceFor(const TsSetup& setup, const Definition& definition, std::vector<AnnounceTic>* tics,
                 AnnounceHost& host) {
  const TsAnnounce& record = *definition.record;
  if (record.base_path == nullptr) {
    support::Log('?', "Announce nil record ...");
    return;
  }
  std::vector<templates::ReportItem> items;
  // Points into `*tics`, which must not grow or be reordered while this function runs.
  std::vector<AnnounceTic*> announced;
  for (AnnounceTic& tic : *tics) {
    // ItemOf dereferences the record, so this test has to come first.
    if (!tic.HasFile()) continue;
    // New TICs go by group, held ones only by the keys they owe. If a file was posted for A but
    // failed for B, the next run offers it to B alone.
    const bool belongs = tic.source == TicSource::kNew ? Covers(record, tic.fileecho)
                                                       : Contains(tic.owed, definition.key);
    if (!belongs) continue;
    items.push_back(ItemOf(tic, record));
    announced.push_back(&tic);
  }
  if (items.empty()) {
    support::Log('i', "No Announce-tics for this group");
    return;
  }
  console::Write("Announce to " + std::string(record.base_path));
  const int32_t status = PostAnnouncement(setup, record, items, host);
  if (status == 0) {
    host.StatusMark("OK", Outcome::kSuccess);
    return;
  }
  host.StatusMark("FAILED", Outcome::kFailure);
  // One TIC can collect several keys when the posts of several definitions fail.
  for (AnnounceTic* tic : announced) tic->unposted.push_back(definition.key);
  support::Log('!', "Announcement to " + std::string(record.base_path) +
                        " kept for the next run (" +
                        support::NumberText(static_cast<int64_t>(announced.size())) + " files)");
}

void Run(const TsSetup& setup, AnnounceHost& host) {
  const std::string template_path =
      support::JoinPath(toss::TextOf(setup.template_dir), kTemplateName);
  // Loaded only to learn whether the template can be read; Compose loads it again for each
  // message.
  templates::Sections sections;
  if (!templates::LoadSections(template_path, &sections)) {
    support::Log('?', template_path + " not found. Announce stopped!");
    return;
  }
  if (support::ListCount(setup.announces) == 0) {
    support::Log('?', "Announce not defined. Announce stopped!");
    return;
  }
  const std::vector<Definition> definitions = DefinitionsOf(setup);
  const PendingStore store(toss::TextOf(setup.announce_dir));
  TicReading reading(setup, definitions);
  std::vector<AnnounceTic> tics = reading.ReadAll(store);
  // TICs without a file name count too, so a run that finds only such TICs still goes on to
  // Settle.
  if (tics.empty()) {
    console::Write("Nothing, exit...");
    console::EndLine();
    support::Log('*', "Tics for announce not found");
    return;
  }
  host.StatusMark("OK", Outcome::kSuccess);
  support::Log('*', "Found " + support::NumberText(static_cast<int64_t>(tics.size())) +
                        " tic files for announce");
  if (reading.held() > 0) {
    support::Log('*', support::NumberText(reading.held()) + " of them held since a post failed");
  }

  // Items are collected in vector order, so sorting once here orders the files of every message.
  SortTics(SortKeyOf(setup.announce_sort), &tics);
  for (const Definition& definition : definitions) AnnounceFor(setup, definition, &tics, host);

  std::vector<std::string> keys;
  for (const Definition& definition : definitions) keys.push_back(definition.key);
  console::EndLine();
  console::Write("Killing old tics ...");
  // The break flag stays off until Settle returns.
  host.DisableBreak();
  store.Settle(keys, &tics, host.Progress());
  host.RestoreBreak();
  host.StatusMark("OK", Outcome::kSuccess);
}

}  // namespace

// Both log lines are written even when Run stops early.
void Announce(const TsSetup& setup, AnnounceHost& host) {
  support::Log('+', "Starting announce library ...");
  Run(setup, host);
  support::Log('+', "Announce library stopped.");
}

}  // namespace tessera::announce
