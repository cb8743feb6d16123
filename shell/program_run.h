// program_run.h -- the start-up and the orderly end that tessera and hatch share.
//
// A run goes through these steps, in this order:
//   1. break flag on, console cleared, cursor hidden; the banner (attribute 14), if any;
//   2. the single-instance lock "Tessera" (254);
//   3. the home directory (-CONFIG argument, TESSERA, the program's folder, the current one);
//   4. the memory check (253);
//   5. CORE.DLL from the home directory, its version and entry points (252, 249);
//   6. readconfig, the program's log file in the log directory, parseconfig;
//   7. the plug-ins of the program's plug-in folder;
//   8. the mailer functions (tessera only; 249 for a mode no plug-in serves);
//   9. the command string and its copy in the setup record, the hook beforework;
//  10. the free-space checks (251 for the work drive);
//  11. the program's work;
//  12. the orderly end, unless the work ended the run at once: afterwork, disposeconfig,
//      the plug-ins released, the command-string copy freed, DEBUG's heap status;
//  13. the console restored (on every way out).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core_library.h"
#include "shell/exit_codes.h"
#include "shell/mailer.h"
#include "shell/plugin_table.h"
#include "shell/setup.h"
#include "tessera/plugin.h"

namespace tessera::shell {

// What tells the programs apart in the shared steps.
struct ProgramProfile {
  std::string_view banner;         // step 1; empty: none
  std::string_view log_program;    // the program name in the log's start and stop lines
  std::string_view log_file;       // the log's file name in the log directory
  std::string_view plugin_folder;  // below PLUGINSDIR + "WIN32"; empty: that folder itself
  bool binds_mailer = false;       // step 8
};

// How the work ended: with the orderly end (step 12) or at once.
struct WorkEnd {
  int exit_code = kExitDone;
  bool orderly = true;
};

// One run of a program: what the start-up set up, for the work to use.
class ProgramRun {
 public:
  ProgramRun(const ProgramProfile& profile, int argc, char** argv);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The arguments after the program path.
  const std::vector<std::string>& arguments() const { return arguments_; }
  // " " + program path + " " + each argument, cut to 255 characters (from step 9 on).
  const std::string& command_string() const { return command_string_; }
  // The configuration line list that readconfig made.
  TsList* lines() const { return lines_; }
  const PluginTable& plugins() const { return plugins_; }
  MailerFunctions& mailer() { return mailer_; }

  // Calls the hook `name` of every plug-in that exports it.
  void Hook(const char* name) const { plugins_.CallHook(name, &TheSetup(), lines_); }

 private:
  friend int RunProgram(const ProgramProfile& profile, int argc, char** argv,
                        const std::function<WorkEnd(ProgramRun&)>& work);
  int StartUp();
  int CheckFreeSpace();
  void Finish();

  const ProgramProfile& profile_;
  std::vector<std::string> arguments_;
  std::string home_;
  std::string command_string_;
  char* command_copy_ = nullptr;
  CoreLibrary core_;
  TsList* lines_ = nullptr;
  PluginTable plugins_;
  MailerFunctions mailer_;
};

// Runs the steps above with `work` as step 11 and returns the exit code: the start-up's
// when it stopped the run (the work is not run then), else the work's.
int RunProgram(const ProgramProfile& profile, int argc, char** argv,
               const std::function<WorkEnd(ProgramRun&)>& work);

}  // namespace tessera::shell
