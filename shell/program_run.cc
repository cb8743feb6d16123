// program_run.cc -- the start-up and the orderly end that tessera and hatch share.
#include "shell/program_run.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "shell/command_line.h"
#include "shell/error_report.h"
#include "shell/log.h"
#include "shell/resources.h"
#include "shell/service.h"
#include "support/language.h"
#include "support/list.h"
#include "support/paths.h"

namespace tessera::shell {
namespace {

namespace console = platform::console;

void ConsoleLine(std::string_view text) {
  console::Write(text);
  console::EndLine();
}

// Messages before the log is open stand out in bright white.
void EarlyLine(std::string_view text) {
  console::SetAttribute(15);
  ConsoleLine(text);
}

}  // namespace

ProgramRun::ProgramRun(const ProgramProfile& profile, int argc, char** argv)
    : profile_(profile), arguments_(argv + 1, argv + argc) {}

int ProgramRun::StartUp() {
  if (!profile_.banner.empty()) {
    console::SetAttribute(14);
    ConsoleLine(profile_.banner);
  }

  switch (platform::AcquireInstanceLock("Tessera")) {
    case platform::InstanceLock::kAcquired:
      break;
    case platform::InstanceLock::kHeldElsewhere:
      EarlyLine("Program running in other task. Force exit!");
      return kExitOtherInstance;
    case platform::InstanceLock::kUnavailable:
      EarlyLine("Error! Unable open lock file " + platform::InstanceLockFile("Tessera") + " (" +
                platform::LastErrorText() + "). Force exit!");
      return kExitOtherInstance;
  }

  home_ = HomeDirectory(
      arguments_, {platform::GetEnvironment("TESSERA"),
                   support::DirectoryOf(platform::ExecutablePath()), platform::CurrentDirectory()});
  TsSetup& setup = TheSetup();
  setup = TsSetup{};
  setup.home = home_.data();
  support::SetLanguageHome(home_);

  const int64_t free_memory = FreeMemory();
  if (free_memory < kMinimumMemory) {
    EarlyLine("Too small memory! Minimum is 1Mb must be free!");
    ConsoleLine("Free Memory: " + std::to_string(free_memory));
    return kExitLowMemory;
  }

  switch (LoadCore(home_, Service, &core_)) {
    case CoreLoad::kLoaded:
      break;
    case CoreLoad::kMissing:
      EarlyLine("CORE.DLL missed or corrupt! Program halt.");
      return kExitNoCore;
    case CoreLoad::kBadVersion:
      EarlyLine("FATAL! Version of library CORE.DLL bad! Update please.");
      return kExitIncomplete;
    case CoreLoad::kIncomplete:
      return kExitIncomplete;
  }

  console::SetAttribute(7);
  ConsoleLine("Loading index config file ...");
  core_.read_config(&setup, &lines_);
  TheLog().SetMarks(setup.log_chars);
  if (setup.log_dir != nullptr) {
    TheLog().Open(profile_.log_program, support::JoinPath(setup.log_dir, profile_.log_file));
  }
  core_.parse_config(&setup, lines_);
  TheLog().Write(' ', "");
  setup.core_handle = core_.handle;

  std::string plugin_folder = PluginFolder(lines_, "WIN32");
  if (!profile_.plugin_folder.empty()) {
    plugin_folder = support::JoinPath(plugin_folder, profile_.plugin_folder);
  }
  plugins_.LoadFolder(plugin_folder, Service);

  if (profile_.binds_mailer) {
    switch (BindMailer(plugins_, setup.mailer_mode, &mailer_)) {
      case MailerBinding::kBound:
      case MailerBinding::kReceiveOnly:
        break;
      case MailerBinding::kUnknownMode:
      case MailerBinding::kInvalidOutbound:
        return kExitIncomplete;
    }
  }

  command_string_ = CommandString(platform::ExecutablePath(), arguments_);
  command_copy_ = support::CopyText(command_string_.c_str());
  setup.command_string = command_copy_;
  Hook("beforework");
  return CheckFreeSpace();
}

int ProgramRun::CheckFreeSpace() {
  TsSetup& setup = TheSetup();
  const int64_t work = FreeKilobytes(home_.c_str());
  if (SpaceTooSmall(work, setup.max_free_work)) {
    ConsoleLine("Error! Too small free space for work!");
    TheLog().Write('!', "Error! Too small free space for work: " + std::to_string(work) + " Kb");
    return kExitLowWorkSpace;
  }
  if (SpaceTooSmall(FreeKilobytes(setup.outbound), setup.max_free_outbound)) {
    TheLog().Write('!', "Error! Too small free space for outbound! Switched to receive-only mode!");
    SwitchToReceiveOnly(&setup, &mailer_);
  }
  if (SpaceTooSmall(FreeKilobytesExact(setup.fileecho_dir), setup.max_free_fileecho)) {
    TheLog().Write('!',
                   "Error! Too small free space for added incoming files to fileechos! Switched "
                   "to send-only mode!");
  }
  return kExitDone;
}

void ProgramRun::Finish() {
  console::EndLine();
  Hook("afterwork");
  core_.dispose_config(&TheSetup());
  // CORE.DLL closes the log through the service entry; a library that does not must not
  // leave the run without its stop lines.
  TheLog().Close();
  plugins_.ReleaseAll();
  console::SetAttribute(7);
  std::free(command_copy_);
  command_copy_ = nullptr;

  if (FindCommands(command_string_).debug) {
    for (const std::string& line : HeapStatusLines(platform::HeapInUse(), FreeMemory())) {
      ConsoleLine(line);
    }
  }
}

int RunProgram(const ProgramProfile& profile, int argc, char** argv,
               const std::function<WorkEnd(ProgramRun&)>& work) {
  ProgramRun run(profile, argc, argv);
  platform::SetBreakEnabled(true);
  console::Clear();
  console::HideCursor();
  InstallErrorReport();
  RouteSupportLogToTheLog();

  int code = run.StartUp();
  if (code == kExitDone) {
    const WorkEnd end = work(run);
    code = end.exit_code;
    if (end.orderly) run.Finish();
  }
  console::Restore();
  return code;
}

}  // namespace tessera::shell
