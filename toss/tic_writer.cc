// tic_writer.cc -- writing the TIC that goes with a file to one link.
#include "toss/tic_writer.h"

#include <algorithm>
#include <vector>

#include "platform/fs.h"
#include "support/address.h"
#include "support/dates.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/path_entry.h"
#include "toss/tic_names.h"

namespace tessera::toss {
namespace {

constexpr std::string_view kCreatedBy = "Created by Tessera/W32 v1.00 alpha 14";

template <std::size_t N>
std::string_view PascalText(const uint8_t (&field)[N]) {
  return std::string_view(reinterpret_cast<const char*>(field + 1),
                          std::min<std::size_t>(field[0], N - 1));
}

TsStoredAddress StoredOf(const TsAddress* address) {
  return address == nullptr ? TsStoredAddress{} : support::ToStored(*address);
}

TsShortAddress LinkAddress(const TsLinkCopy& link) {
  return TsShortAddress{link.zone, link.net, link.node, link.point};
}

// The system's own address for the link's zone (the main address when none has it).
TsStoredAddress OwnAddress(const TsSetup& setup, const TsLinkCopy& link) {
  if (support::ListCount(setup.addresses) == 0) return TsStoredAddress{};
  int index = support::OwnAddressForZone(setup.addresses, link.zone);
  return StoredOf(static_cast<const TsAddress*>(support::ListItem(setup.addresses, index)));
}

std::vector<std::string> TicLines(const TsSetup& setup, const TsLinkCopy& link,
                                  std::span<const TsStoredAddress> link_table, const TicRecord& tic,
                                  const platform::LocalTime& now) {
  TsStoredAddress own = OwnAddress(setup, link);
  std::vector<std::string> lines = TicHeadLines(
      setup, tic,
      {support::PrintAddress(StoredOf(tic.origin)), support::PrintAddress(own),
       support::PrintAddress(LinkAddress(link)) + ", " + std::string(PascalText(link.name))});
  for (int32_t i = 0; i < support::ListCount(tic.path); ++i) {
    lines.push_back("Path " + FormatPathEntry(*static_cast<const TsPathEntry*>(
                                  support::ListItem(tic.path, i))));
  }
  lines.push_back("Path " + PrintTicAddress(own) + " " + std::to_string(support::TimeValue(now)) +
                  " " + support::LongStamp(now));
  for (int32_t i = 0; i < support::ListCount(tic.seen_by); ++i) {
    TsStoredAddress address =
        StoredOf(static_cast<const TsAddress*>(support::ListItem(tic.seen_by, i)));
    if (address.zone != 0) lines.push_back("Seenby " + PrintTicAddress(address));
  }
  for (const TsStoredAddress& slot : link_table) {
    if (slot.zone != 0) lines.push_back("Seenby " + PrintTicAddress(slot));
  }
  lines.push_back("Pw " + std::string(PascalText(link.password)));
  return lines;
}

// The directory the TIC goes to: OUTTICS, else the mailer's; empty when there is none.
std::string TicDirectory(const TicWriteContext& context, const TsLinkCopy& link,
                         const TicRecord& tic) {
  if (context.setup->outtics != nullptr && *context.setup->outtics != '\0') {
    return context.setup->outtics;
  }
  if (!context.mailer_directory) return std::string();
  TsAddress from = tic.from != nullptr ? *tic.from : TsAddress{};
  return support::RemoveTrailingSeparator(context.mailer_directory(from, LinkAddress(link)));
}

// The lines as a TIC holds them: each cut at 255, its control characters blanks, ended by
// CR LF.
std::string TicText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += support::ControlToBlanks(support::Cut255(line));
    text += "\r\n";
  }
  return text;
}

// Writes `text` into the new `file` at `path` and closes it; false after erasing a partial
// file (logged).
bool FillTic(platform::File* file, const std::string& path, std::string_view text) {
  if (file->Write(text) && file->Close()) return true;
  support::LogWriteFailure(path);
  file->Close();
  support::EraseFile(path);
  return false;
}

// Creates the TIC of `text` in `directory` under a free name; the name, empty when the
// file cannot be created or written (logged, a partial file erased). `*path` is the last
// path tried. Only a name found free is noted: a journal naming a TIC that is not this one
// would have a resumed run queue that one or erase it. The create is exclusive all the
// same, so that a name another program takes meanwhile is never written over.
std::string CreateTic(const TicWriteContext& context, std::string_view directory,
                      std::string_view text, std::string* path) {
  for (;;) {
    std::string name = NewTicName(directory, context.draw_name);
    *path = support::JoinPath(directory, name);
    if (context.before_create) context.before_create(*path);
    platform::File file;
    if (file.Open(*path, platform::OpenMode::kCreateNew)) {
      return FillTic(&file, *path, text) ? name : std::string();
    }
    // The caller tells a full disk by the last error: it must stay this one.
    if (platform::LastErrorIsFullDisk()) {
      support::LogWriteFailure(*path);
      return std::string();
    }
    const std::string reason = platform::LastErrorText();
    platform::DirEntry entry;
    if (!platform::Stat(*path, &entry)) {
      support::Log('!', "Cannot write " + *path + ": " + reason);
      return std::string();
    }
  }
}

}  // namespace

std::vector<std::string> TicHeadLines(const TsSetup& setup, const TicRecord& tic,
                                      const TicAddresses& addresses) {
  std::vector<std::string> lines;
  lines.push_back("Area " + std::string(TextOf(tic.area)));
  lines.push_back("Areadesc " + std::string(TextOf(tic.area_description)));
  lines.push_back("Origin " + addresses.origin);
  lines.push_back("From " + addresses.from);
  lines.push_back("Destination " + addresses.destination);
  lines.push_back("File " + std::string(TextOf(tic.file)));
  lines.push_back("Size " + std::to_string(tic.size));
  lines.push_back("Desc " + std::string(TextOf(tic.description)));
  std::string long_keyword = (setup.ignores & kIgnoreLdesc) != 0 ? "Desc " : "LDesc ";
  for (int32_t i = 0; i < support::ListCount(tic.long_description); ++i) {
    lines.push_back(long_keyword +
                    static_cast<const char*>(support::ListItem(tic.long_description, i)));
  }
  lines.push_back("Crc " + std::string(CrcText(tic)));
  lines.push_back(std::string(kCreatedBy));
  return lines;
}

bool WriteTicFile(const std::string& path, const std::vector<std::string>& lines) {
  platform::File file;
  if (!file.Open(path, platform::OpenMode::kCreate)) {
    support::LogWriteFailure(path);
    return false;
  }
  return FillTic(&file, path, TicText(lines));
}

bool AppendTicLine(std::string_view path, std::string_view line) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kAppend, path, &file)) {
    return false;
  }
  bool written = file.WriteLine(support::ControlToBlanks(line));
  return support::CloseText(support::DeleteAfter::kNo, &file) && written;
}

std::string WriteTic(const TicWriteContext& context, const TsLinkCopy& link,
                     std::span<const TsStoredAddress> link_table, const TicRecord* tic) {
  if (tic == nullptr) {
    support::Log('!', "Tic record is lost!");
    return std::string();
  }
  if (link.zone == 0) {
    support::Log('!', "Address of link is unknown!");
    return std::string();
  }
  const std::string directory = TicDirectory(context, link, *tic);
  std::string path = support::JoinPath(directory, DrawTicName());
  std::string name;
  // A TIC is never written where no directory was named (the current directory).
  if (!directory.empty() && support::MakeDirectories(directory)) {
    name = CreateTic(context, directory,
                     TicText(TicLines(*context.setup, link, link_table, *tic,
                                      context.now ? *context.now : platform::Now())),
                     &path);
  }
  if (name.empty()) support::Log('!', "Unable create tic file (" + path + ")");
  return name;
}

}  // namespace tessera::toss
