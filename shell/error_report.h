// error_report.h -- the console report of a program that stops on a run-time error.
#pragma once

#include <string>
#include <string_view>

namespace tessera::shell {

// Group prefix of run-time error `code` ("\aDOS ERROR: ", "\aI/O ERROR: ",
// "\aCRITICAL ERROR: "), empty for codes outside the groups.
std::string_view ErrorGroup(int code);
// Text of `code` ("File access denied." ...); "\aUnknown Error." for codes without one.
std::string_view ErrorText(int code);

// The whole report, lines ended with "\n": "Program terminated with specific error #"
// + three-digit code + ".", the group and text line, and for critical errors
// "\aPlease send message to author!".
std::string ErrorReport(int code);

// Installs the report as the handler of fatal faults: it prints the report, and the
// process then ends with the error code itself (not 0, so scripts see the crash).
void InstallErrorReport();

}  // namespace tessera::shell
