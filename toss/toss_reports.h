// toss_reports.h -- the bad-TIC report and the new-fileecho report of a toss run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"
#include "toss/report_log.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// The twelve texts a new-fileecho entry holds, each replaced by its default when empty:
// TIC name, area, area description, origin, from, file ("<unknown>" each), size ("0"),
// description ("<missed>"), destination ("<unknown>"), CRC ("<incorrect>"), created
// ("<unknown>") and the password, which is always "<not see>". Addresses with point.
ReportValues NewFileechoEntry(std::string_view tic_name, const TicRecord& tic);

// The same twelve texts and `reason` ("<unknown>" when empty): a bad-TIC entry.
ReportValues BadTicEntry(std::string_view tic_name, const TicRecord& tic, std::string_view reason);

// BADTICS.TPL into BADLOG; NEWFECHO.TPL into NEWFECHOLOG. Nothing for no entries.
void WriteBadTicReport(const TsSetup& setup, const std::vector<ReportValues>& entries);
void WriteNewFileechoReport(const TsSetup& setup, const std::vector<ReportValues>& entries);

}  // namespace tessera::toss
