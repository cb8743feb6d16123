// log.h -- the program's log file: one line per event, each with a one-character mark.
//
// The file is opened for appending with the start lines and kept open until the stop
// lines: one open for the run instead of one per line, which a toss would pay dozens of
// times per TIC. Each line is one write straight to the file, nothing is held back in the
// process, so a killed run loses no line already logged. Other programs may read the file
// meanwhile; one that truncates it in place is followed (every write goes to the end), one
// that renames or deletes it leaves the rest of the run's lines in the old file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace tessera::shell {

// True when the log marks `marks` (the LOGCHARS setting) let a line with `mark` through:
// `marks` holds "~" or `mark` itself (letter case counts).
bool MarkPasses(std::string_view marks, char mark);

// A log line without its line end: mark, blank, stamp, two blanks, text (its first 255
// characters, as every text of the system).
std::string LogLine(char mark, std::string_view stamp, std::string_view text);

// The log object. One per run (see TheLog()), tests make their own.
class Log {
 public:
  // The filter reads the length-prefixed LOGCHARS value at `marks` at every write, so it
  // follows the setup record when the configuration library rewrites it. Null: no marks.
  void SetMarks(const uint8_t* marks) { marks_ = marks; }

  // Starts the log in `file_name`. An empty file name is refused (false; nothing is
  // written anywhere and the log stays closed). An empty program name becomes "Unknown
  // program". When the log is already open, only the names are taken over (a new file
  // name takes the next line to that file, opened then). When the file
  // cannot be written, the start lines go to the console with "Log plugin start failed"
  // and the log stays closed (false).
  bool Open(std::string_view program_name, std::string_view file_name);

  // Appends one line when the log is open and the filter lets `mark` through. A line
  // that cannot be written is lost silently, and the next line opens the file anew.
  void Write(char mark, std::string_view text);

  // Writes the stop lines (console "Log plugin stop failed!" when they cannot be written)
  // and closes the log and its file. Does nothing when the log is not open.
  void Close();

  bool IsOpen() const { return open_; }

 private:
  bool Append(std::string_view lines);

  std::string file_name_;
  std::string program_name_;
  const uint8_t* marks_ = nullptr;
  platform::File file_;  // open from the first line written to the last
  bool open_ = false;
};

// The run's log, into which service code 20 and the support library write.
Log& TheLog();

// Routes the support library's log lines (support::Log) into TheLog().
void RouteSupportLogToTheLog();

}  // namespace tessera::shell
