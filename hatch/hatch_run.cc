// hatch_run.cc -- the work of hatch between the shared start-up and the orderly end.
#include "hatch/hatch_run.h"

#include "hatch/exit_codes.h"
#include "hatch/hatch_address.h"
#include "hatch/hatch_file.h"
#include "hatch/hatch_options.h"
#include "hatch/hatch_source.h"
#include "hatch/hatch_target.h"
#include "platform/console.h"
#include "support/address.h"
#include "support/flag_texts.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "toss/tic_record.h"

namespace tessera::hatch {
namespace {

namespace console = platform::console;

// A failure on the console and in the log.
void Report(const std::string& text) {
  support::ConsoleLine(text);
  support::Log('!', text);
}

// The end of every orderly run: the reminder that the toss distributes the files.
HatchEnd Orderly(int exit_code) {
  console::SetAttribute(7);
  console::EndLine();
  support::ConsoleLine("Now you must run main program with key TOSS for complete hatch operation");
  support::ConsoleLine("Enjoy!");
  return {exit_code, true};
}

// The first address of the setup counts as the main one. With an empty list, a value-initialized
// address goes to HatchAddressFromFlags instead.
TsStoredAddress MainAddress(const TsSetup& setup) {
  if (support::ListCount(setup.addresses) == 0) return TsStoredAddress{};
  return support::ToStored(*static_cast<const TsAddress*>(support::ListItem(setup.addresses, 0)));
}

}  // namespace

// Checks that concern the whole run come before the loop, so a run that fails one of them has put
// nothing into the inbound. The job only points to `setup` and `options`; both must live until the
// last HatchFile call returns.
HatchEnd RunHatch(const TsSetup& setup, const std::vector<std::string>& arguments,
                  std::string_view program_file, HatchHost& host) {
  if (arguments.empty()) {
    for (const std::string& line : UsageLines(program_file)) support::ConsoleLine(line);
    return Orderly(kExitUsage);
  }
  const HatchOptions options = ReadOptions(arguments);
  const TargetCheck check = CheckTarget(setup, options);
  // The target is set only when `failure` is empty; the code below uses target.fileecho without a
  // further null test.
  if (!check.failure.empty()) {
    Report(check.failure);
    return Orderly(check.exit_code);
  }

  const Source source = SourceOf(options.file_mask);
  // The whole list is made before the first file is hatched. With the inbound as source directory,
  // a mask such as *.* would otherwise meet the TICs this run creates.
  const std::vector<std::string> names = MatchingFiles(source);
  if (names.empty()) {
    Report("File(s) " + options.file_mask + " not found!");
    return {kExitNoFiles, false};
  }

  HatchJob job;
  job.setup = &setup;
  job.options = &options;
  job.target = check.target;
  job.source_directory = source.directory;
  // Decided once for all files: HatchSteps skips the copy and the deletion when it is true, and
  // TakeBack leaves the file alone.
  job.source_is_inbound = SameDirectory(source.directory, toss::TextOf(setup.inbound));
  job.description = TicDescription(options);
  const TsFileechoFlags fileecho_flags = check.target.fileecho->flags;
  const std::string flags = support::RenderFileechoFlags(fileecho_flags);
  // Once for every file, before the first one leaves anything in the inbound.
  if (!HatchAddressFromFlags(flags, MainAddress(setup), &job.hatch_address)) {
    support::Log('!', "Unable get hatch address. Flags: " + flags);
    return {kExitNoHatchAddress, false};
  }

  // Stays kExitHatched only if every file succeeds; after one failure a later success does not set
  // it back.
  int exit_code = kExitHatched;
  for (const std::string& name : names) {
    const FileResult result = HatchFile(job, name, host);
    if (result != FileResult::kHatched) exit_code = kExitNotAllHatched;
    // Only a TIC that cannot be created stops the run; after kNotHatched the next file is still
    // tried.
    if (result == FileResult::kNoTic) break;
  }
  return Orderly(exit_code);
}

}  // namespace tessera::hatch
