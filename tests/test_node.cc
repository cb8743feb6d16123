// test_node.cc -- building node folders and running tessera for the end-to-end tests.
#include "tests/test_node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <regex>

#include "platform/fs.h"
#include "platform/process.h"

namespace tessera::tests {
namespace {

namespace fs = std::filesystem;

std::string FromEnvironment(const char* name) {
  std::string value = platform::GetEnvironment(name);
  EXPECT_FALSE(value.empty()) << name << " is not set; run the tests through ctest";
  return value;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> LogLines(const std::string& path) {
  std::string contents;
  std::vector<std::string> lines;
  if (!platform::ReadWholeFile(path, &contents)) return lines;
  static const std::regex stamp("[0-9]{2} [A-Z][a-z]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::regex_replace(line, stamp, "STAMP"));
    start = end + 1;
  }
  return lines;
}

}  // namespace

TestNode::TestNode() {
  // A neutral folder name: command words are found anywhere in the command line.
  std::random_device random;
  do {
    home_ = (fs::temp_directory_path() / ("tessera-e2e-" + std::to_string(random() % 1000000000)))
                .string();
  } while (fs::exists(home_));
  for (const char* dir : {"inbound", "outbound", "netmail", "log", "plugins/win32", "files"}) {
    fs::create_directories(Path(dir));
  }
  fs::copy_file(FromEnvironment("TESSERA_BIN_DIR") + "/CORE.DLL", Path("CORE.DLL"));
}

TestNode::~TestNode() {
  if (testing::Test::HasFailure()) {
    std::cerr << "Node folder kept for inspection: " << home_ << "\n";
    return;
  }
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

void TestNode::AddPlugin(const std::string& file_name, const std::string& as) {
  fs::copy_file(FromEnvironment("TESSERA_BIN_DIR") + "/test-plugins/" + file_name,
                Path("plugins/win32/" + (as.empty() ? file_name : as)));
}

void TestNode::AddShippedPlugin(const std::string& file_name) {
  fs::copy_file(FromEnvironment("TESSERA_BIN_DIR") + "/plugins/" + file_name,
                Path("plugins/win32/" + file_name));
}

void TestNode::ReplaceCore(const std::string& file_name) {
  fs::copy_file(FromEnvironment("TESSERA_BIN_DIR") + "/test-plugins/" + file_name, Path("CORE.DLL"),
                fs::copy_options::overwrite_existing);
}

void TestNode::RemoveCore() { fs::remove(Path("CORE.DLL")); }

void TestNode::WriteConfig(const std::vector<std::string>& extra) {
  std::string config =
      "ADDRESS 2:5020/999\r\n"
      "INBOUND " +
      Path("inbound") +
      "\r\n"
      "OUTBOUND " +
      Path("outbound") +
      "\r\n"
      "NETMAIL " +
      Path("netmail") +
      "\r\n"
      "LOG " +
      Path("log") +
      "\r\n"
      "PLUGINSDIR " +
      Path("plugins") + "\r\n";
  bool own_marks = false;
  for (const std::string& line : extra) {
    config += line + "\r\n";
    own_marks = own_marks || line.starts_with("LOGCHARS");
  }
  if (!own_marks) config += "LOGCHARS ~\r\n";
  WriteFile("TESSERA.CFG", config);
}

void TestNode::WriteFile(const std::string& relative, const std::string& contents) const {
  fs::create_directories(fs::path(Path(relative)).parent_path());
  ASSERT_TRUE(platform::WriteFileAtomically(Path(relative), contents)) << relative;
}

std::string TestNode::ReadFile(const std::string& relative) const {
  std::string contents;
  platform::ReadWholeFile(Path(relative), &contents);
  return contents;
}

bool TestNode::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

std::string TestNode::CommandLine(const std::vector<std::string>& arguments,
                                  const std::string& prefix, const std::string& program,
                                  HomeFrom home) const {
  const bool in_environment = home == HomeFrom::kEnvironment;
  std::string command = "cd " + Quoted(home_) +
                        " && TESSERA=" + (in_environment ? Quoted(home_) : "") +
                        " TESSERA_LOCK=" + Quoted(LockFile()) + " " + prefix + " " +
                        Quoted(FromEnvironment("TESSERA_BIN_DIR") + "/" + program);
  if (!in_environment) command += " " + Quoted("-CONFIG " + home_);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  return command;
}

RunResult TestNode::Finish(const std::string& command, const std::string& log) const {
  RunResult result;
  result.exit_code =
      platform::RunCommand(command + " >" + Quoted(Path("console.txt")) + " 2>&1 </dev/null");
  result.console = ReadFile("console.txt");
  result.log = LogLines(Path(log));
  return result;
}

RunResult TestNode::Run(const std::vector<std::string>& arguments,
                        const std::string& prefix) const {
  return Finish(CommandLine(arguments, prefix));
}

RunResult TestNode::RunOnTerminal(const std::vector<std::string>& arguments,
                                  const std::string& prefix) const {
  // -e: the exit status of tessera (128 + the signal number when a signal ended it).
  return Finish("script -qec " + Quoted(CommandLine(arguments, prefix)) + " /dev/null");
}

RunResult TestNode::RunHatch(const std::vector<std::string>& arguments, const std::string& prefix,
                             HomeFrom home) const {
  return Finish(CommandLine(arguments, prefix, "hatch", home), "log/HATCH.LOG");
}

int FindLine(const std::vector<std::string>& lines, const std::string& text, int from) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].find(text) != std::string::npos) return i;
  }
  return -1;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace tessera::tests
