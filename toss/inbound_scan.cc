// inbound_scan.cc -- the size pre-scan: the TICs of the inbound and what they announce.
#include "toss/inbound_scan.h"

#include <algorithm>
#include <limits>

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_reader.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// The values of the last FILE and SIZE lines.
ListedTic ReadListed(const TsSetup& setup, std::string name, std::string* size_text) {
  ListedTic listed;
  support::TextFile file;
  // A TIC that cannot be opened is still listed, with an empty file name and size -1.
  if (support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead,
                        support::JoinPath(TextOf(setup.inbound), name), &file)) {
    std::string line;
    while (file.ReadLine(&line)) {
      support::Words words(line);
      const std::string keyword = words.First();
      // Later lines overwrite earlier ones: "Size 100" followed by "Size 7" leaves 7.
      if (keyword == "FILE") listed.file = words.Next();
      if (keyword == "SIZE") *size_text = words.Next();
    }
    support::CloseText(support::DeleteAfter::kNo, &file);
  }
  listed.name = std::move(name);
  // No SIZE line and an unreadable number both give -1. The caller tells them apart by
  // `size_text`, which is empty only when no value was found.
  listed.size = size_text->empty() ? -1 : support::TextToNumber(*size_text);
  return listed;
}

}  // namespace

InboundScan ScanInbound(const TsSetup& setup, std::string_view skip) {
  InboundScan scan;
  std::vector<platform::DirEntry> entries;
  platform::FindFiles(TextOf(setup.inbound), "*.TIC", &entries);
  int64_t total = 0;
  for (const platform::DirEntry& entry : entries) {
    if (entry.is_directory || entry.hidden) continue;
    std::string name = support::Upper(entry.name);
    if (!support::IsPlainFileName(name)) {
      support::Log('!', "Strange tic file name " + support::ControlToBlanks(name) +
                            " in inbound. Tic skipped!");
      continue;
    }
    // `name` is upper case by now, so `skip` has to be as well.
    if (name == skip) continue;
    std::string size_text;
    ListedTic listed = ReadListed(setup, std::move(name), &size_text);
    int64_t file_size = 0;
    // At most one of the two additions takes effect, because an empty text means size -1. "Size x"
    // adds nothing at all, even when the file is there.
    if (size_text.empty() && FindInboundFile(setup, listed.file, &file_size)) total += file_size;
    if (listed.size >= 0) total += listed.size;
    scan.tics.push_back(std::move(listed));
  }
  scan.total_size =
      static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
  return scan;
}

}  // namespace tessera::toss
