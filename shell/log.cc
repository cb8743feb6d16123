// log.cc -- the log object: start and stop lines, the mark filter, one write per line.
#include "shell/log.h"

#include "platform/console.h"
#include "support/dates.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::shell {
namespace {

// Text files of the system end their lines with CR LF on every platform.
constexpr std::string_view kLineEnd = "\r\n";

void ConsoleLine(std::string_view text) {
  platform::console::Write(text);
  platform::console::EndLine();
}

}  // namespace

bool MarkPasses(std::string_view marks, char mark) {
  return marks.find('~') != std::string_view::npos || marks.find(mark) != std::string_view::npos;
}

std::string LogLine(char mark, std::string_view stamp, std::string_view text) {
  std::string line(1, mark);
  line += ' ';
  line += stamp;
  line += "  ";
  line += support::Cut255(text);
  return line;
}

bool Log::Append(std::string_view lines) {
  // Appending creates a missing file.
  if (!file_.IsOpen() && !file_.Open(file_name_, platform::OpenMode::kAppend)) return false;
  if (file_.Write(lines)) return true;
  // Closed, so that the next line opens the file again instead of failing on this handle.
  file_.Close();
  return false;
}

bool Log::Open(std::string_view program_name, std::string_view file_name) {
  if (file_name.empty()) return false;
  if (file_name != file_name_) file_.Close();
  file_name_ = file_name;
  program_name_ = program_name.empty() ? std::string("Unknown program") : std::string(program_name);
  if (open_) return true;

  const std::string stamp = support::ShortStamp();
  const std::string started = "+ " + stamp + " " + program_name_ + " started ...";
  std::string lines(kLineEnd);
  lines += started;
  lines += kLineEnd;
  lines += "+ " + stamp + " Log plugin started ...";
  lines += kLineEnd;
  if (!Append(lines)) {
    ConsoleLine(started);
    ConsoleLine("! " + stamp + " Log plugin start failed ...");
    return false;
  }
  open_ = true;
  return true;
}

void Log::Write(char mark, std::string_view text) {
  if (!open_) return;
  std::string_view marks;
  if (marks_ != nullptr)
    marks = std::string_view(reinterpret_cast<const char*>(marks_ + 1), marks_[0]);
  if (!MarkPasses(marks, mark)) return;
  std::string line = LogLine(mark, support::ShortStamp(), text);
  line += kLineEnd;
  Append(line);
}

void Log::Close() {
  if (!open_) return;
  const std::string stamp = support::ShortStamp();
  std::string lines = "  " + stamp + " ";
  lines += kLineEnd;
  lines += "+ " + stamp + " Log plugin stopped.";
  lines += kLineEnd;
  lines += "+ " + stamp + " " + program_name_ + " stopped.";
  lines += kLineEnd;
  const bool written = Append(lines);
  if (!(file_.Close() && written)) ConsoleLine("! " + stamp + " Log plugin stop failed!");
  open_ = false;
  file_name_.clear();
  program_name_.clear();
}

Log& TheLog() {
  static Log log;
  return log;
}

void RouteSupportLogToTheLog() {
  support::SetLogSink([](char mark, std::string_view text) { TheLog().Write(mark, text); });
}

}  // namespace tessera::shell
