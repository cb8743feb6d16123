// pending_store.cc -- the PENDING folder of the announce directory and its list.
#include "announce/pending_store.h"

#include <algorithm>
#include <set>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::announce {
namespace {

// Keeps failed announcements on disk between runs. Load turns the list into one entry per held
// file with the definitions that owe it, and Settle writes the next state from the unposted
// definitions of each TIC. Settle first picks names, then writes or deletes the list, then moves
// or deletes new TICs, and last sweeps the store. That order matters, because the list decides
// what is owed and the later steps act on files it already accounts for.
constexpr std::string_view kDefinitionWord = "DEFINITION ";
constexpr std::string_view kTicWord = "TIC ";
// Load skips this line because it starts with neither of the two words.
constexpr const char* kListHead =
    "; Announcements whose post failed: the next ANNOUNCE posts them to these definitions.";

bool Owed(const AnnounceTic& tic) { return !tic.unposted.empty(); }

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void Erase(const std::string& path, void (*progress)()) {
  if (progress != nullptr) progress();
  if (!platform::RemoveFile(path)) {
    support::Log('!', "Unable delete " + path + " (" + platform::LastErrorText() + ")");
  }
}

// The names the store's directory holds now, in upper case (names are found in any case).
std::set<std::string> NamesOnDisk(const std::string& directory) {
  std::set<std::string> names;
  std::vector<platform::DirEntry> entries;
  if (platform::DirectoryExists(directory) && platform::FindFiles(directory, "*", &entries)) {
    for (const platform::DirEntry& entry : entries) names.insert(support::Upper(entry.name));
  }
  return names;
}

// The file name a new TIC gets in the store: its own when free, else the first free
// numbered one.
std::string FreeName(const std::string& wanted, std::set<std::string>* taken) {
  // With 1.TIC taken, a second 1.TIC becomes 00000001.TIC. The chosen name joins the taken set at
  // once, so two new TICs of one run cannot get the same name.
  std::string name = wanted;
  for (int64_t n = 1; taken->count(support::Upper(name)) != 0; ++n) {
    name = support::FieldRight(support::NumberText(n), 8, '0') + ".TIC";
  }
  taken->insert(support::Upper(name));
  return name;
}

}  // namespace

PendingStore::PendingStore(std::string_view announce_dir)
    : directory_(support::JoinPath(announce_dir, "PENDING")) {}

std::string PendingStore::ListPath() const { return support::JoinPath(directory_, "PENDING.LST"); }

std::vector<HeldTic> PendingStore::Load() const {
  std::vector<HeldTic> held;
  if (!platform::FileExists(ListPath())) return held;
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, ListPath(),
                         &file)) {
    return held;
  }
  std::string definition;
  std::string line;
  while (file.ReadLine(&line)) {
    if (line.starts_with(kDefinitionWord)) {
      definition = line.substr(kDefinitionWord.size());
      continue;
    }
    // A TIC line before the first DEFINITION line has nobody to owe it and is passed over.
    if (!line.starts_with(kTicWord) || definition.empty()) continue;
    const std::string name = support::Trim(line.substr(kTicWord.size()));
    // The name is later joined to the store's directory, so one with a path in it, such as
    // ../ESCAPE.TIC, is dropped.
    if (!support::IsPlainFileName(name)) continue;
    // A linear search keeps the entries in list order and folds a file listed under several
    // definitions into one entry.
    auto found = std::find_if(held.begin(), held.end(),
                              [&](const HeldTic& tic) { return tic.name == name; });
    if (found == held.end()) found = held.insert(held.end(), HeldTic{name, {}});
    if (!Contains(found->owed, definition)) found->owed.push_back(definition);
  }
  support::CloseText(support::DeleteAfter::kNo, &file);
  return held;
}

void PendingStore::Settle(const std::vector<std::string>& definitions,
                          std::vector<AnnounceTic>* tics, void (*progress)()) const {
  // Where each owed TIC will be held: a held one where it is, a new one under a free name.
  std::set<std::string> taken = NamesOnDisk(directory_);
  // Runs parallel to the TICs; the slot of a TIC that nobody owes stays empty and is not read.
  std::vector<std::string> held_names(tics->size());
  std::set<std::string> kept;
  bool any_owed = false;
  for (std::size_t i = 0; i < tics->size(); ++i) {
    const AnnounceTic& tic = (*tics)[i];
    if (!Owed(tic)) continue;
    any_owed = true;
    const std::string own = support::FileNameOf(tic.path);
    // A held TIC already lies in the store and keeps its name; a new one must not replace a held
    // file of the same name.
    held_names[i] = tic.source == TicSource::kHeld ? own : FreeName(own, &taken);
    kept.insert(support::Upper(held_names[i]));
  }

  bool listed = true;
  if (any_owed) {
    std::string list = std::string(kListHead) + "\r\n";
    for (const std::string& definition : definitions) {
      bool named = false;
      for (std::size_t i = 0; i < tics->size(); ++i) {
        if (!Contains((*tics)[i].unposted, definition)) continue;
        if (!named) list += std::string(kDefinitionWord) + definition + "\r\n";
        named = true;
        list += std::string(kTicWord) + held_names[i] + "\r\n";
      }
    }
    // If this fails, no owed TIC is moved and the store is not swept, so the old list, if there is
    // one, still finds its files.
    listed =
        support::MakeDirectories(directory_) && platform::WriteFileAtomically(ListPath(), list);
    if (!listed) {
      support::Log('!', "Unable write " + ListPath() + " (" + platform::LastErrorText() +
                            "): the announcements not posted are announced anew next time");
    }
  } else if (platform::FileExists(ListPath())) {
    // The list goes before the files it names: a run stopped in between leaves files that Load no
    // longer reports, instead of posting them again. The null progress keeps the list out of the
    // count of deleted files.
    Erase(ListPath(), nullptr);
  }

  for (std::size_t i = 0; i < tics->size(); ++i) {
    AnnounceTic& tic = (*tics)[i];
    if (tic.source != TicSource::kNew) continue;
    // A new TIC that nobody owes goes even when the list could not be written, since its posts are
    // done.
    if (!Owed(tic)) {
      Erase(tic.path, progress);
    } else if (listed) {
      const std::string target = support::JoinPath(directory_, held_names[i]);
      if (!platform::RenameFile(tic.path, target)) {
        support::Log('!', "Unable move " + tic.path + " to " + target + " (" +
                              platform::LastErrorText() + "): it is announced anew next time");
      }
    }
  }
  // Whatever else the store holds is no longer owed, once the new list stands.
  if (!listed) return;
  std::vector<platform::DirEntry> entries;
  if (platform::DirectoryExists(directory_) && platform::FindFiles(directory_, "*.TIC", &entries)) {
    for (const platform::DirEntry& entry : entries) {
      // Both sides are in upper case, so a held file whose name differs just in case is not taken
      // for a stray.
      if (!entry.is_directory && kept.count(support::Upper(entry.name)) == 0) {
        Erase(support::JoinPath(directory_, entry.name), progress);
      }
    }
  }
  if (!any_owed && platform::DirectoryExists(directory_)) platform::RemoveDirectory(directory_);
}

}  // namespace tessera::announce
