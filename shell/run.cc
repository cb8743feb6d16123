// run.cc -- start-up, the command run in its fixed order, and the orderly end.
#include "shell/run.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "announce/announce.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "robot/scan.h"
#include "shell/announce_host.h"
#include "shell/command_line.h"
#include "shell/core_library.h"
#include "shell/error_report.h"
#include "shell/exit_codes.h"
#include "shell/log.h"
#include "shell/mailer.h"
#include "shell/message_base.h"
#include "shell/plugin_table.h"
#include "shell/purge.h"
#include "shell/resources.h"
#include "shell/robot_host.h"
#include "shell/service.h"
#include "shell/setup.h"
#include "shell/toss_host.h"
#include "support/language.h"
#include "support/list.h"
#include "support/paths.h"
#include "toss/toss.h"

namespace tessera::shell {
namespace {

namespace console = platform::console;

constexpr const char* kProgramName = "Tessera/W32 v1.00 alpha 14";

void ConsoleLine(std::string_view text) {
  console::Write(text);
  console::EndLine();
}

// Everything one run holds besides the global setup record.
class Run {
 public:
  Run(int argc, char** argv) : arguments_(argv + 1, argv + argc) {}
  int Execute();

 private:
  int StartUp();
  int CheckFreeSpace();
  int Work(const Commands& commands);
  void Finish(const Commands& commands);
  void Hook(const char* name) { plugins_.CallHook(name, &TheSetup(), lines_); }

  std::vector<std::string> arguments_;
  std::string home_;
  std::string command_string_;
  char* command_copy_ = nullptr;
  CoreLibrary core_;
  TsList* lines_ = nullptr;
  PluginTable plugins_;
  MailerFunctions mailer_;
  MessageBase message_base_;
};

int Run::StartUp() {
  switch (platform::AcquireInstanceLock("Tessera")) {
    case platform::InstanceLock::kAcquired:
      break;
    case platform::InstanceLock::kHeldElsewhere:
      console::SetAttribute(15);
      ConsoleLine("Program running in other task. Force exit!");
      return kExitOtherInstance;
    case platform::InstanceLock::kUnavailable:
      console::SetAttribute(15);
      ConsoleLine("Error! Unable open lock file " + platform::InstanceLockFile("Tessera") + " (" +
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
    console::SetAttribute(15);
    ConsoleLine("Too small memory! Minimum is 1Mb must be free!");
    ConsoleLine("Free Memory: " + std::to_string(free_memory));
    return kExitLowMemory;
  }

  switch (LoadCore(home_, Service, &core_)) {
    case CoreLoad::kLoaded:
      break;
    case CoreLoad::kMissing:
      console::SetAttribute(15);
      ConsoleLine("CORE.DLL missed or corrupt! Program halt.");
      return kExitNoCore;
    case CoreLoad::kBadVersion:
      console::SetAttribute(15);
      ConsoleLine("FATAL! Version of library CORE.DLL bad! Update please.");
      return kExitIncomplete;
    case CoreLoad::kIncomplete:
      return kExitIncomplete;
  }

  console::SetAttribute(7);
  ConsoleLine("Loading index config file ...");
  core_.read_config(&setup, &lines_);
  TheLog().SetMarks(setup.log_chars);
  if (setup.log_dir != nullptr)
    TheLog().Open(kProgramName, support::JoinPath(setup.log_dir, "tessera.log"));
  core_.parse_config(&setup, lines_);
  TheLog().Write(' ', "");
  setup.core_handle = core_.handle;

  plugins_.LoadFolder(PluginFolder(lines_, "WIN32"), Service);

  switch (BindMailer(plugins_, setup.mailer_mode, &mailer_)) {
    case MailerBinding::kBound:
    case MailerBinding::kReceiveOnly:
      break;
    case MailerBinding::kUnknownMode:
    case MailerBinding::kInvalidOutbound:
      return kExitIncomplete;
  }

  command_string_ = CommandString(platform::ExecutablePath(), arguments_);
  command_copy_ = support::CopyText(command_string_.c_str());
  setup.command_string = command_copy_;
  Hook("beforework");
  return CheckFreeSpace();
}

int Run::CheckFreeSpace() {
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

int Run::Work(const Commands& commands) {
  if (commands.scan) {
    Hook("beforescan");
    if (!BindMessageBase(plugins_, &message_base_)) return kExitIncomplete;
    ShellRobotHost robot_host(message_base_);
    robot::ScanNetmail(TheSetup(), lines_, robot_host);
    Hook("afterscan");
  }
  if (commands.purge) {
    Hook("beforepurge");
    Purge(TheSetup(), plugins_, mailer_);
    Hook("afterpurge");
  }
  if (commands.announce) {
    Hook("beforeannounce");
    if (!BindMessageBase(plugins_, &message_base_)) return kExitIncomplete;
    ShellAnnounceHost announce_host(message_base_);
    announce::Announce(TheSetup(), announce_host);
    Hook("afterannounce");
  }
  if (commands.toss) {
    Hook("beforetoss");
    ShellTossHost host(TheSetup(), lines_, plugins_, mailer_);
    toss::Toss(TheSetup(), host);
    Hook("aftertoss");
  }
  return kExitDone;
}

void Run::Finish(const Commands& commands) {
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

  if (commands.debug) {
    for (const std::string& line : HeapStatusLines(platform::HeapInUse(), FreeMemory())) {
      ConsoleLine(line);
    }
  }
}

int Run::Execute() {
  platform::SetBreakEnabled(true);
  console::Clear();
  console::HideCursor();
  InstallErrorReport();
  RouteSupportLogToTheLog();

  int code = StartUp();
  if (code == kExitDone) {
    const Commands commands = FindCommands(command_string_);
    code = Work(commands);
    if (code == kExitDone) Finish(commands);
  }
  console::Restore();
  return code;
}

}  // namespace

int RunTessera(int argc, char** argv) {
  Run run(argc, argv);
  return run.Execute();
}

}  // namespace tessera::shell
