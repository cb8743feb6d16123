// report.cc -- a report run: a template's sections driven through a macro engine.
#include "template/report.h"

#include <algorithm>
#include <cstdlib>

#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"
#include "template/long_description.h"

namespace tessera::templates {
namespace {

void AdvanceProgress(const ReportContext& context) {
  if (context.advance_progress != nullptr) context.advance_progress();
}

// Body lines are never null pointers, so that plug-ins may read every line as a text.
char* BodyLine(const std::string& text) {
  char* copy = support::CopyText(text.c_str());
  if (copy == nullptr) copy = static_cast<char*>(std::calloc(1, 1));
  if (copy == nullptr) std::abort();
  return copy;
}

void AppendToFile(const std::string& name, const std::string& text) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kYes, support::TextMode::kAppend, name,
                         &file)) {
    support::Log('!', "Unable open file " + name);
    return;
  }
  file.WriteLine(text);
  support::CloseText(support::DeleteAfter::kNo, &file);
}

void WriteSection(ReportContext& context, std::vector<std::string>* lines) {
  for (const std::string& line : *lines) {
    AdvanceProgress(context);
    WriteReportLine(context, line);
  }
  lines->clear();
}

std::string LongDescName(std::size_t index) {
  return "@longdesc" + support::NumberText(static_cast<int64_t>(index)) + "@";
}

}  // namespace

void WriteReportLine(ReportContext& context, std::string_view line) {
  if (context.output_file_name.empty()) context.output_file_name = kDefaultOutputFile;
  if (context.engine == nullptr) return;
  const std::string output = context.engine->ProcessLine(line);
  if (context.engine->SkipFlag()) return;
  if (context.message != nullptr && context.message->body != nullptr) {
    support::ListAppend(context.message->body, BodyLine(output));
  } else {
    AppendToFile(context.output_file_name, output);
  }
}

void RenderItem(ReportContext& context, const ReportItem& item) {
  AdvanceProgress(context);
  MacroEngine& engine = *context.engine;
  if (engine.Conditions().ExitRequested()) return;
  engine.SetVariable("@akatouse@", item.aka_to_use);
  engine.SetVariable("@area@", item.area);
  engine.SetVariable("@status@", item.status);
  engine.SetVariable("@areadesc@", item.area_desc);
  engine.SetVariable("@security@", item.security);
  engine.SetVariable("@origin@", item.origin);
  engine.SetVariable("@from@", item.from);
  engine.SetVariable("@file@", item.file);
  engine.SetVariable("@size@", item.size);
  const std::size_t margin = std::clamp<std::size_t>(context.long_desc_margin, 1, support::kMaxText);
  if (item.file_desc.size() <= margin) {
    engine.SetVariable("@filedesc@", item.file_desc);
  } else {
    engine.RemoveMacro("@filedesc@");
  }
  const std::vector<std::string> pieces = LongDescriptionPieces(item, margin);
  for (std::size_t i = 0; i < pieces.size(); ++i) engine.SetVariable(LongDescName(i + 1), pieces[i]);
  engine.SetVariable("@version@", kProgramBanner);
  for (const std::string& line : context.sections.item) WriteReportLine(context, line);
  for (std::size_t i = 0; i < pieces.size(); ++i) engine.RemoveMacro(LongDescName(i + 1));
}

void RunReport(ReportContext& context, const std::vector<ReportItem>& items) {
  MacroEngine engine;
  context.engine = &engine;
  WriteSection(context, &context.sections.head);
  for (const ReportItem& item : items) RenderItem(context, item);
  context.sections.item.clear();
  WriteSection(context, &context.sections.foot);
  engine.Done();
  context.engine = nullptr;
}

}  // namespace tessera::templates
