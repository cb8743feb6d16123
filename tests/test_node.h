// test_node.h -- a node directory in a fresh temporary folder, and tessera run on it.
//
// The folder holds TESSERA.CFG, CORE.DLL of the build and the plug-ins a test puts into
// plugins/win32. It is removed after a passing test and kept (its path printed) after a
// failing one. Every node has its own lock file, so tests run side by side.
#pragma once

#include <string>
#include <vector>

namespace tessera::tests {

struct RunResult {
  int exit_code = -1;
  std::string console;           // standard output and error
  std::vector<std::string> log;  // lines of the program's log, stamps replaced by "STAMP"
};

class TestNode {
 public:
  TestNode();
  ~TestNode();
  TestNode(const TestNode&) = delete;
  TestNode& operator=(const TestNode&) = delete;

  const std::string& home() const { return home_; }
  std::string Path(const std::string& relative) const { return home_ + "/" + relative; }

  // Copies the test plug-in `file_name` (RECORDA.DLL, ...) into plugins/win32, under
  // `as` when given.
  void AddPlugin(const std::string& file_name, const std::string& as = "");
  // Copies a plug-in we ship (BINKLEY.DLL, VELLUM.DLL) into plugins/win32.
  void AddShippedPlugin(const std::string& file_name);
  // Replaces CORE.DLL by the test library `file_name`; RemoveCore() deletes it.
  void ReplaceCore(const std::string& file_name);
  void RemoveCore();

  // Writes TESSERA.CFG: an address, the node's directories, PLUGINSDIR, then `extra`
  // lines, and LOGCHARS ~ unless `extra` has a LOGCHARS line.
  void WriteConfig(const std::vector<std::string>& extra = {});
  void WriteFile(const std::string& relative, const std::string& contents) const;
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  // Runs tessera with "-CONFIG <home>" and `arguments` (each one argument), with the
  // node's own TESSERA_LOCK, in the node folder. `prefix` goes in front of the command
  // (for example a lock holder).
  RunResult Run(const std::vector<std::string>& arguments, const std::string& prefix = "") const;
  // The same with standard input, output and error on a terminal (a pseudo-terminal made
  // by script(1)); `console` is what tessera wrote to it, escape sequences included.
  RunResult RunOnTerminal(const std::vector<std::string>& arguments,
                          const std::string& prefix = "") const;
  // Runs hatch as Run runs tessera; its log is log/HATCH.LOG. With HomeFrom::kEnvironment
  // the home directory is given by TESSERA instead of the -CONFIG argument, so that
  // `arguments` are all the command line holds.
  enum class HomeFrom { kArgument, kEnvironment };
  RunResult RunHatch(const std::vector<std::string>& arguments, const std::string& prefix = "",
                     HomeFrom home = HomeFrom::kArgument) const;

  std::string LockFile() const { return Path("tessera.lock"); }

 private:
  std::string CommandLine(const std::vector<std::string>& arguments, const std::string& prefix,
                          const std::string& program = "tessera",
                          HomeFrom home = HomeFrom::kArgument) const;
  RunResult Finish(const std::string& command, const std::string& log = "log/tessera.log") const;

  std::string home_;
};

// Index of the first log line containing `text` at or after `from`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = 0);
// The log lines containing `text`.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text);

}  // namespace tessera::tests
