// archive_update.cc -- changing a stored archive (ADD, COMMENT_ADD) without risking the file.
#include "toss/archive_update.h"

#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/fs.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// Lets an archiver work on a private copy of a stored file and swaps the copy in only after
// success. UpdateStoredArchive makes a randomly named folder in the work directory, copies the
// file there, runs the archiver and replaces the stored file as the last step, so a failure before
// that leaves the original untouched. Once the folder exists, success and failure both pass
// through RemoveTree.
constexpr int kFolderAttempts = 16;

// A new empty folder in `work`, or an empty text when none could be made.
std::string NewWorkFolder(std::string_view work) {
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    std::string folder = support::JoinPath(work, "ARC" + support::RandomName(5));
    // A name already taken or a folder that cannot be made costs one attempt, and the next one
    // draws a new name.
    if (!platform::DirectoryExists(folder) && platform::MakeDirectory(folder)) return folder;
  }
  return std::string();
}

// Removes `folder` with whatever an archiver left in it.
void RemoveTree(const std::string& folder) {
  std::vector<platform::DirEntry> entries;
  platform::FindFiles(folder, "*", &entries);
  for (const platform::DirEntry& entry : entries) {
    const std::string path = support::JoinPath(folder, entry.name);
    if (entry.is_directory) {
      // Subfolders are emptied first, because a directory must be empty before it can be removed.
      RemoveTree(path);
    } else {
      platform::RemoveFile(path);
    }
  }
  platform::RemoveDirectory(folder);
}

}  // namespace

bool UpdateStoredArchive(const TsSetup& setup, std::string_view command_template,
                         std::string_view parameter, std::string_view directory,
                         std::string_view file_name, const ArchiverRunOptions& options) {
  const std::string stored = support::JoinPath(directory, file_name);
  if (TextOf(setup.work_dir).empty()) {
    support::Log('!', "No work directory (TEMP) to change " + stored + " in, archiver not called");
    return false;
  }
  const std::string folder = NewWorkFolder(TextOf(setup.work_dir));
  if (folder.empty()) {
    support::Log('!', "Unable create a folder in the work directory " +
                          std::string(TextOf(setup.work_dir)) + " (" + platform::LastErrorText() +
                          "), archiver not called");
    return false;
  }
  // The copy takes the name the file really has on disk, which can differ in letter case: a
  // request for FILE.ZIP may resolve to file.zip, and the archiver then sees file.zip.
  const std::string name = support::FileNameOf(platform::Resolve(stored));
  const std::string copy = support::JoinPath(folder, name);
  bool changed = false;
  // Each condition does one step and is reached only when the step before it succeeded, so the
  // order of the branches is the order of the work. A status of -1, for a command interpreter that
  // did not start, counts as an archiver failure too.
  if (!platform::CopyFileContents(stored, copy)) {
    support::Log('!', "Unable copy " + stored + " to " + copy + " (" + platform::LastErrorText() +
                          "), archiver not called");
  } else if (RunArchiver(setup, parameter, command_template, folder, name, options) != 0) {
    support::Log('!', "Archiver failed, " + stored + " left as it was");
  } else if (!platform::FileExists(copy)) {
    // An archiver can end with status 0 and still have deleted or renamed its archive.
    support::Log('!', "Archiver left no archive, " + stored + " left as it was");
  } else if (!platform::ReplaceFileWith(stored, copy)) {
    support::Log('!', "Unable put the changed archive in place of " + stored + " (" +
                          platform::LastErrorText() + ")");
  } else {
    changed = true;
  }
  // Also clears away a partial copy or files the archiver left behind.
  RemoveTree(folder);
  return changed;
}

}  // namespace tessera::toss
