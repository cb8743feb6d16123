// safe_rewrite.cc -- replacing a configuration file so that a crash never loses it.
#include "robot/safe_rewrite.h"

#include "platform/fs.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::robot {

// Rewrites a configuration file in two atomic writes: the old contents go into a backup, then the
// new contents go over the file itself. The backup and the probe's temporary file both get their
// names from SiblingName, which cuts three characters from the file name alone, so a dot in a
// directory name has no effect. The caller supplies the old contents; nothing here reads them from
// disk.
std::string SiblingName(std::string_view path, std::string_view extension) {
  const std::string name = support::FileNameOf(path);
  const std::size_t keep = name.size() > 3 ? name.size() - 3 : 0;
  return std::string(path.substr(0, path.size() - name.size())) + name.substr(0, keep) +
         std::string(extension);
}

bool CanMakeTemporaryBeside(std::string_view path) {
  const std::string temporary = SiblingName(path, "TMP");
  const std::string own = support::Upper(support::FileNameOf(path));
  // Names are compared in upper case, since two spellings can mean one file: old.bak gives old.BAK
  // and is refused. The test must precede the probe, which would otherwise open the configuration
  // file itself and then remove it.
  if (support::Upper(support::FileNameOf(temporary)) == own ||
      support::Upper(support::FileNameOf(SiblingName(path, "BAK"))) == own) {
    support::Log('!', "Config file " + std::string(path) +
                          " cannot be rewritten: its name ends like its temporary or backup file");
    return false;
  }
  platform::File file;
  if (!file.Open(temporary, platform::OpenMode::kCreate)) {
    support::Log(
        '!', "Unable create temporary file " + temporary + " (" + platform::LastErrorText() + ")");
    return false;
  }
  // Closed before the removal, because Windows can refuse to delete a file that is still open.
  file.Close();
  platform::RemoveFile(temporary);
  return true;
}

bool SaveBackup(std::string_view path, std::string_view old_contents) {
  return platform::WriteFileAtomically(SiblingName(path, "BAK"), old_contents, path);
}

bool ReplaceContents(std::string_view path, std::string_view new_contents) {
  return platform::WriteFileAtomically(path, new_contents);
}

bool RewriteWithBackup(std::string_view path, std::string_view old_contents,
                       std::string_view new_contents) {
  // The backup goes first, so the file is replaced only once its old contents are stored
  // elsewhere.
  if (!SaveBackup(path, old_contents)) {
    support::Log('!', "Unable write backup file " + SiblingName(path, "BAK") + " (" +
                          platform::LastErrorText() + "), " + std::string(path) + " not changed");
    return false;
  }
  // A failure here comes after the backup was replaced, so an earlier backup is gone although the
  // result is false.
  if (!ReplaceContents(path, new_contents)) {
    support::Log('!', "Unable rewrite config file " + std::string(path) + " (" +
                          platform::LastErrorText() + ")");
    return false;
  }
  return true;
}

}  // namespace tessera::robot
