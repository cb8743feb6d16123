// hatch_file.cc -- hatching one file: its TIC, its copy in the inbound, its HATCH.DAT line.
#include "hatch/hatch_file.h"

#include <vector>

#include "hatch/hatch_database.h"
#include "hatch/hatch_tic.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "platform/sync.h"
#include "support/copy.h"
#include "support/crc32.h"
#include "support/dates.h"
#include "support/file_access.h"
#include "support/flag_texts.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/archive_type.h"
#include "toss/forced_description.h"
#include "toss/tic_names.h"
#include "toss/tic_record.h"
#include "toss/tic_writer.h"

namespace tessera::hatch {
namespace {

namespace console = platform::console;

// The paths one file's steps work on.
struct FilePaths {
  std::string source;    // source directory + name
  std::string inbound;   // inbound + name
  std::string tic;       // inbound + TIC name
  std::string hatching;  // inbound + the TIC's hatching name
};

// Step 3: the lines of the first FILEDESC file the archive holds.
std::vector<std::string> ForcedDescription(const TsSetup& setup, const std::string& directory,
                                           const std::string& name) {
  const toss::ArchiveType type = toss::DetectArchive(setup, support::JoinPath(directory, name));
  support::Log('*', "Get filedesc:");
  std::vector<std::string> lines;
  // A file that is no usable archive, or whose type has an empty extract entry, gives no lines;
  // the hatch goes on without a long description.
  if (!type.Usable() || type.extract.empty()) return lines;
  // The order of the list decides: the loop stops at the first name that yields lines, so a later
  // name is tried only when the earlier ones gave none.
  for (int32_t i = 0; i < support::ListCount(setup.file_desc) && lines.empty(); ++i) {
    const std::string_view description_file =
        toss::TextOf(static_cast<const char*>(support::ListItem(setup.file_desc, i)));
    support::Log(' ', std::string(description_file) + " from " + name);
    lines = toss::ExtractDescriptionFile(setup, type.extract, directory, name, description_file);
  }
  return lines;
}

// Step 4.
bool WriteHatchingTic(const HatchJob& job, const FilePaths& paths, HatchedFile file) {
  platform::DirEntry entry;
  // `file` is a copy, so the size, CRC and description set here reach the TIC but not the caller's
  // record.
  if (platform::Stat(paths.source, &entry)) file.size = entry.size;
  // Taken from the source, because the inbound copy is made only in step 5; step 6 computes the
  // CRC for HATCH.DAT from the inbound file.
  file.crc = support::Hex8(support::FileCrc32(paths.source));
  file.description = job.description;
  return toss::WriteTicFile(
      paths.hatching, HatchTicLines(*job.setup, *job.target.fileecho, job.hatch_address, file));
}

// Step 5.
bool CopyIntoInbound(const HatchJob& job, const FilePaths& paths) {
  support::Log('*', "Copying files to inbound ...");
  const TsLinkFlags root_flags = job.target.root->flags;
  support::CopySettings settings;
  settings.sure_swap = job.setup->sure_swap != 0;
  settings.rename = job.setup->rename != 0;
  return support::Copy(paths.source, paths.inbound, "", support::CopyMode::kCopy,
                       support::Overwrite::kYes, support::RenderLinkFlags(root_flags), settings);
}

// Takes back what a failed file put into the inbound: the copy (never a file that lay there
// before) and the TIC.
void TakeBack(const HatchJob& job, const FilePaths& paths, HatchHost& host) {
  host.StatusMark("FAILED", Outcome::kFailure);
  // When the source directory is the inbound, this path is the source file itself and must stay.
  if (!job.source_is_inbound) support::EraseFile(paths.inbound);
  // TakeBack runs only while the TIC still has its hatching name, so paths.tic needs no erasing.
  support::EraseFile(paths.hatching);
}

// Upper-cases the found name once and uses that form in the paths, the TIC and the HATCH.DAT line.
// A failing step up to the rename returns at once, after removing what the steps before it left
// behind.
FileResult HatchSteps(const HatchJob& job, std::string_view found_name, HatchHost& host) {
  const TsSetup& setup = *job.setup;
  const std::string inbound(toss::TextOf(setup.inbound));
  const std::string home(toss::TextOf(setup.home));
  HatchedFile file;
  file.name = support::Upper(found_name);

  // 1.
  const std::string tic_name = toss::NewTicName(inbound);
  // Both TIC paths lie in the inbound, so step 7 is a rename within one directory: QZ1A2B3C.HTC
  // becomes QZ1A2B3C.TIC.
  const FilePaths paths{support::JoinPath(job.source_directory, file.name),
                        support::JoinPath(inbound, file.name), support::JoinPath(inbound, tic_name),
                        support::JoinPath(inbound, HatchingName(tic_name))};
  // 2.
  const std::string hatching = "Hatching: " + paths.source;
  console::Write(hatching);
  support::Log('I', hatching);
  // 3.
  if (job.options->force_description) {
    // Must come before step 4, which builds the TIC from `file` as it stands at that call.
    file.long_description = ForcedDescription(setup, job.source_directory, file.name);
  }
  // 4.
  support::Log('*', "Creating " + tic_name);
  if (!WriteHatchingTic(job, paths, file)) {
    // The "Hatching: " text still stands on an open console line. The other ways out end it
    // through StatusMark; this one has no status word and ends it here.
    console::EndLine();
    support::ConsoleLine("Unable create " + paths.tic + " file for hatch!");
    support::Log('!', "Unable create " + paths.tic + " file for hatch");
    return FileResult::kNoTic;
  }
  // 5.
  if (!job.source_is_inbound && !CopyIntoInbound(job, paths)) {
    host.StatusMark("FAILED", Outcome::kFailure);
    support::EraseFile(paths.hatching);
    return FileResult::kNotHatched;
  }
  // 6.
  const std::string line =
      HatchLine(support::CurrentTimeValue(), toss::TextOf(job.target.fileecho->name), file.name,
                support::Hex8(support::FileCrc32(paths.inbound)), tic_name);
  // Appended before the rename, so that a TIC the toss can take already has its line in HATCH.DAT.
  if (!AppendHatchLine(home, line)) {
    TakeBack(job, paths, host);
    support::Log('!', "Unable creating HATCH.DAT. File " + file.name + " not hatched!");
    return FileResult::kNotHatched;
  }
  // 7.
  platform::SyncFileSystems({inbound, home});
  if (!platform::RenameFile(paths.hatching, paths.tic)) {
    // Read before TakeBack, whose own file calls could replace the last error.
    const std::string reason = platform::LastErrorText();
    TakeBack(job, paths, host);
    support::Log('!', "Unable rename " + paths.hatching + " to " + paths.tic + " (" + reason +
                          "). File " + file.name + " not hatched!");
    return FileResult::kNotHatched;
  }
  // 8.
  if (job.options->move && !job.source_is_inbound) {
    // Brings the rename to disk before the original goes.
    platform::SyncFileSystem(inbound);
    if (!support::EraseFile(paths.source)) {
      // Only logged: the TIC has its final name by now, so the file counts as hatched even though
      // its source remains.
      support::Log('!', "Unable delete " + paths.source + " after hatching it");
    }
  }
  host.StatusMark("OK", Outcome::kSuccess);
  return FileResult::kHatched;
}

}  // namespace

std::string HatchingName(std::string_view tic_name) {
  return support::BeforeDot(tic_name) + ".HTC";
}

FileResult HatchFile(const HatchJob& job, std::string_view found_name, HatchHost& host) {
  // HatchSteps returns from several places; the wrapper restores the break flag after each of
  // them.
  host.DisableBreak();
  const FileResult result = HatchSteps(job, found_name, host);
  host.RestoreBreak();
  return result;
}

}  // namespace tessera::hatch
