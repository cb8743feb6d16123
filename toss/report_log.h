// report_log.h -- a toss report: entries written through a template into a log file.
//
// The bad-TIC report and the new-fileecho report work alike: the template's head and foot
// are written only when the log file did not exist before the report, the item section
// once per entry with the entry's values as variables. Each output line is appended to
// the log file, which is opened and closed for every line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::toss {

// The values of one entry, in the order of the report's variable names.
using ReportValues = std::vector<std::string>;

struct ReportLog {
  std::string log_file;                    // BADLOG, NEWFECHOLOG
  std::string template_file;               // template directory + BADTICS.TPL, NEWFECHO.TPL
  std::span<const char* const> variables;  // "@ticname@", ...
  // Logged (mark "!") with the log file's name after it when a line cannot be written.
  std::string_view failure_text;
};

// Writes `entries` as above. Values are data: control characters in them become blanks,
// and a value never runs a template command.
void WriteReportLog(const ReportLog& report, const std::vector<ReportValues>& entries);

}  // namespace tessera::toss
