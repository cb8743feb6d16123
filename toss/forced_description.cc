// forced_description.cc -- the description taken from a description file inside the archive.
#include "toss/forced_description.h"

#include "platform/file_kind.h"
#include "platform/fs.h"
#include "support/descriptions.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// Erases what the archiver extracted under `path`, whatever kind of entry it is.
void Erase(const std::string& path) {
  // RemoveDirectory is tried only when RemoveFile fails, as it does for a directory.
  if (!platform::RemoveFile(path)) platform::RemoveDirectory(path);
}

}  // namespace

std::vector<std::string> ExtractDescriptionFile(const TsSetup& setup,
                                                std::string_view extract_template,
                                                std::string_view directory,
                                                std::string_view file_name, std::string_view name,
                                                const ArchiverRunOptions& options) {
  const std::string work(TextOf(setup.work_dir));
  std::vector<std::string> lines;
  if (work.empty()) {
    support::Log('!', "No work directory (TEMP) to extract a description file into");
    return lines;
  }
  // Leaves before anything is erased or run, since there is no entry to ask the archiver for.
  if (name.empty()) return lines;
  const std::string extracted = support::JoinPath(work, name);
  // A file left from an earlier run would otherwise be taken for this archive's description when
  // the archiver extracts nothing.
  Erase(extracted);
  RunArchiver(setup, name, extract_template, directory, file_name, options);
  // Looks at the entry itself and not at what a link leads to. The tests in the other branch only
  // tell an odd entry, which is logged, from an archive that gave nothing, which is not.
  if (platform::IsRegularFileItself(extracted)) {
    lines = support::ReadDescriptionFile(extracted, work);
  } else if (support::FileExists(extracted) || platform::DirectoryExists(extracted)) {
    support::Log('!', "Description file " + extracted + " is not a plain file, not read");
  }
  // Reached in all three cases, so neither a read file nor a refused entry stays in the work
  // directory.
  Erase(extracted);
  return lines;
}

std::vector<std::string> ExtractDescription(const TsSetup& setup, std::string_view extract_template,
                                            std::string_view directory, std::string_view file_name,
                                            const ArchiverRunOptions& options) {
  std::vector<std::string> lines;
  // A description file that yields no lines does not end the search: the next name is tried, at
  // the cost of another archiver run.
  for (int32_t i = 0; i < support::ListCount(setup.file_desc) && lines.empty(); ++i) {
    lines = ExtractDescriptionFile(
        setup, extract_template, directory, file_name,
        TextOf(static_cast<const char*>(support::ListItem(setup.file_desc, i))), options);
  }
  return lines;
}

}  // namespace tessera::toss
