// files_bbs.cc -- a stored file's entry put into the FILES.BBS lists of its fileecho.
#include "toss/files_bbs.h"

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/files_bbs_dedupe.h"
#include "toss/files_bbs_entry.h"

namespace tessera::toss {
namespace {

// One list of the stored file, and what the duplicate pass needs to know of it.
struct List {
  std::string path;
  std::vector<std::string> appended;
  // Before the append: a canonical list holding no entry of the file.
  bool clean_before = false;
};

bool Append(const TsSetup& setup, const std::string& path, TicRecord* tic,
            std::vector<std::string>* appended) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kYes, support::TextMode::kAppend, path, &file)) {
    support::Log('!', "Error open " + path);
    return false;
  }
  *appended = FilesBbsEntry(setup, tic);
  for (const std::string& line : *appended) file.WriteLine(line);
  return support::CloseText(support::DeleteAfter::kNo, &file);
}

void RewriteWithout(const List& list, std::string_view file_name, int start_column,
                    FilesBbsIndex* index) {
  std::vector<std::string> lines;
  if (!ReadListLines(list.path, &lines)) return;
  const std::vector<std::string> kept = DropLaterEntries(lines, file_name, start_column);
  std::string contents;
  for (const std::string& line : kept) contents += line + "\r\n";
  if (!platform::WriteFileAtomically(list.path, contents)) {
    support::Log('!', "Unable rewrite " + list.path + " (" + platform::LastErrorText() +
                          "), left as it was");
    index->Forget(list.path);
    return;
  }
  index->Rewritten(list.path, start_column, kept);
}

}  // namespace

void PutDescriptionInLists(const TsSetup& setup, std::string_view directory, TicRecord* tic,
                           FilesBbsIndex* index) {
  if (support::ListCount(setup.files_bbs) == 0) return;
  support::Log('*', "Put description in local files");
  const bool dedupe = !setup.no_dupe_files_bbs;
  const int start_column = setup.start_files_bbs;
  const std::string file_name = support::Upper(TextOf(tic->file));
  std::vector<List> lists;
  for (int32_t i = 0; i < support::ListCount(setup.files_bbs); ++i) {
    List list;
    list.path = support::JoinPath(
        directory, TextOf(static_cast<const char*>(support::ListItem(setup.files_bbs, i))));
    if (dedupe) {
      const FilesBbsIndex::Facts* facts = index->Current(list.path, start_column);
      list.clean_before =
          facts != nullptr && facts->canonical && !facts->entry_names.contains(file_name);
    }
    if (Append(setup, list.path, tic, &list.appended) && dedupe) {
      index->Appended(list.path, list.appended);
    }
    lists.push_back(std::move(list));
  }
  if (!dedupe) return;
  for (const List& list : lists) {
    // A clean list keeps all it held; only the appended lines could lose a line then.
    if (list.clean_before &&
        DropLaterEntries(list.appended, file_name, start_column).size() == list.appended.size()) {
      continue;
    }
    RewriteWithout(list, file_name, start_column, index);
  }
}

}  // namespace tessera::toss
