// run.cc -- tessera: the shared start-up, then the commands in their fixed order.
#include "shell/run.h"

#include "announce/announce.h"
#include "robot/scan.h"
#include "shell/announce_host.h"
#include "shell/command_line.h"
#include "shell/message_base.h"
#include "shell/program_run.h"
#include "shell/purge.h"
#include "shell/robot_host.h"
#include "shell/setup.h"
#include "shell/toss_host.h"
#include "toss/toss.h"

namespace tessera::shell {
namespace {

constexpr ProgramProfile kTessera{.banner = "",
                                  .log_program = "Tessera/W32 v1.00 alpha 14",
                                  .log_file = "tessera.log",
                                  .plugin_folder = "",
                                  .binds_mailer = true};

// SCAN, PURGE, ANNOUNCE and TOSS, each between its hooks, in this order whatever the order
// of the command line. A missing message base stops the run at once.
WorkEnd RunCommands(ProgramRun& run) {
  const Commands commands = FindCommands(run.command_string());
  MessageBase message_base;
  if (commands.scan) {
    run.Hook("beforescan");
    if (!BindMessageBase(run.plugins(), &message_base)) return {kExitIncomplete, false};
    ShellRobotHost robot_host(message_base);
    robot::ScanNetmail(TheSetup(), run.lines(), robot_host);
    run.Hook("afterscan");
  }
  if (commands.purge) {
    run.Hook("beforepurge");
    Purge(TheSetup(), run.plugins(), run.mailer());
    run.Hook("afterpurge");
  }
  if (commands.announce) {
    run.Hook("beforeannounce");
    if (!BindMessageBase(run.plugins(), &message_base)) return {kExitIncomplete, false};
    ShellAnnounceHost announce_host(message_base);
    announce::Announce(TheSetup(), announce_host);
    run.Hook("afterannounce");
  }
  if (commands.toss) {
    run.Hook("beforetoss");
    ShellTossHost host(TheSetup(), run.lines(), run.plugins(), run.mailer());
    toss::Toss(TheSetup(), host);
    run.Hook("aftertoss");
  }
  return {};
}

}  // namespace

int RunTessera(int argc, char** argv) { return RunProgram(kTessera, argc, argv, RunCommands); }

}  // namespace tessera::shell
