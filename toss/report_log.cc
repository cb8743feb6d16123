// report_log.cc -- a toss report: entries written through a template into a log file.
#include "toss/report_log.h"

#include "platform/fs.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "support/text.h"
#include "template/macro_engine.h"
#include "template/report.h"
#include "template/sections.h"

namespace tessera::toss {
namespace {

// Writes a report by passing template lines through one macro engine and appending the results to
// a log. The engine lives for the whole report, so variables set for an entry serve its item
// lines, and the head must run before the entries and the foot after them.
void Output(const ReportLog& report, templates::MacroEngine& engine, std::string_view line) {
  const std::string output = engine.ProcessLine(line);
  // The flag is asked after the line was processed, since processing may change it.
  if (engine.SkipFlag()) return;
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kYes, support::TextMode::kAppend,
                         report.log_file, &file)) {
    support::Log('!', std::string(report.failure_text) + report.log_file);
    return;
  }
  file.WriteLine(output);
  support::CloseText(support::DeleteAfter::kNo, &file);
}

}  // namespace

void WriteReportLog(const ReportLog& report, const std::vector<ReportValues>& entries) {
  // This must be asked before the first output, which creates the file; the foot relies on the
  // same answer.
  const bool new_log = !platform::FileExists(report.log_file);
  templates::Sections sections;
  templates::LoadSections(report.template_file, &sections);
  templates::MacroEngine engine;
  if (new_log) {
    for (const std::string& line : sections.head) Output(report, engine, line);
  }
  for (const ReportValues& values : entries) {
    // Names and values pair up by position, and the shorter list ends the pairing.
    for (std::size_t i = 0; i < report.variables.size() && i < values.size(); ++i) {
      engine.SetVariable(report.variables[i], support::ControlToBlanks(values[i]));
    }
    engine.SetVariable("@version", templates::kProgramBanner);
    for (const std::string& line : sections.item) Output(report, engine, line);
  }
  if (new_log) {
    for (const std::string& line : sections.foot) Output(report, engine, line);
  }
  engine.Done();
}

}  // namespace tessera::toss
