// toss_reports.cc -- the bad-TIC report and the new-fileecho report of a toss run.
#include "toss/toss_reports.h"

#include "support/paths.h"

namespace tessera::toss {
namespace {

// The order is a contract: each name stands at the index of its value in the ReportValues built
// below. "@reason@" must stay last, because the new-fileecho report takes all names before it.
constexpr const char* kBadTicVariables[] = {
    "@ticname@", "@area@",        "@areadesc@", "@origin@",  "@from@",     "@file@",  "@size@",
    "@desc@",    "@destination@", "@crc@",      "@created@", "@password@", "@reason@"};
// A new-fileecho entry has every variable of a bad-TIC entry but the reason.
constexpr std::size_t kNewFileechoVariables = std::size(kBadTicVariables) - 1;

// Only an empty text gets the fallback; one made of blanks is kept as it is.
std::string Or(std::string_view text, std::string_view fallback) {
  return std::string(text.empty() ? fallback : text);
}

std::string TemplateFile(const TsSetup& setup, std::string_view name) {
  return support::JoinPath(TextOf(setup.template_dir), name);
}

}  // namespace

ReportValues NewFileechoEntry(std::string_view tic_name, const TicRecord& tic) {
  // The values follow the order of kBadTicVariables, so a new one needs its name at the same
  // index. The size has no fallback, since a number never prints as an empty text.
  return {Or(tic_name, "<unknown>"),
          Or(TextOf(tic.area), "<unknown>"),
          Or(TextOf(tic.area_description), "<unknown>"),
          Or(PrintedAddress(tic.origin), "<unknown>"),
          Or(PrintedAddress(tic.from), "<unknown>"),
          Or(TextOf(tic.file), "<unknown>"),
          std::to_string(tic.size),
          Or(TextOf(tic.description), "<missed>"),
          Or(PrintedAddress(tic.destination), "<unknown>"),
          Or(CrcText(tic), "<incorrect>"),
          Or(TextOf(tic.created), "<unknown>"),
          "<not see>"};
}

ReportValues BadTicEntry(std::string_view tic_name, const TicRecord& tic, std::string_view reason) {
  ReportValues values = NewFileechoEntry(tic_name, tic);
  // The reason becomes the thirteenth value, matching "@reason@" at index 12.
  values.push_back(Or(reason, "<unknown>"));
  return values;
}

void WriteBadTicReport(const TsSetup& setup, const std::vector<ReportValues>& entries) {
  // Returns before WriteReportLog is called, so a run without bad TICs does not touch the log.
  if (entries.empty()) return;
  WriteReportLog({std::string(TextOf(setup.bad_log)), TemplateFile(setup, "BADTICS.TPL"),
                  kBadTicVariables, "Unable open BadLog file: "},
                 entries);
}

void WriteNewFileechoReport(const TsSetup& setup, const std::vector<ReportValues>& entries) {
  if (entries.empty()) return;
  // The span passes the first twelve of the thirteen names, as many as NewFileechoEntry gives
  // values.
  WriteReportLog(
      {std::string(TextOf(setup.new_fileecho_log)), TemplateFile(setup, "NEWFECHO.TPL"),
       std::span(kBadTicVariables, kNewFileechoVariables), "Unable open NewFechoLog file: "},
      entries);
}

}  // namespace tessera::toss
