// report.h -- a report run: a template's sections driven through a macro engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "template/macro_engine.h"
#include "template/report_item.h"
#include "template/sections.h"

namespace tessera::templates {

inline constexpr const char* kProgramBanner = "Tessera/W32 v1.00 alpha 14";
inline constexpr const char* kDefaultOutputFile = "macro.tmp";

// The state of one report, shared by the robot and the announcer.
struct ReportContext {
  MacroEngine* engine = nullptr;  // the engine of the running report
  Sections sections;              // filled by the client (LoadSections) before RunReport
  // The message being composed; when it has a body list, output lines go there.
  TsMessage* message = nullptr;
  // Otherwise output lines are appended to this file; "macro.tmp" when empty. It keeps its
  // value between reports, so a client sets it before every run.
  std::string output_file_name;
  std::size_t long_desc_margin = 45;  // the configuration's LDESCMARGIN
  // Advances the console progress indicator; nullptr when there is none.
  void (*advance_progress)() = nullptr;
};

// Evaluates `line` with the context's engine and, when it produced output, appends that
// to the message body or, failing that, as a line to the output file (opened and closed
// for every line; a file that cannot be opened loses the line, which is logged).
void WriteReportLine(ReportContext& context, std::string_view line);

// One item: its variables set, the item section written, the long-description variables
// removed again. Nothing once an @exit@ has run in this report.
void RenderItem(ReportContext& context, const ReportItem& item);

// The report run: a fresh engine, the head once, the items section per item, the foot
// once; the sections are emptied and the engine finished at the end.
void RunReport(ReportContext& context, const std::vector<ReportItem>& items);

}  // namespace tessera::templates
