// flow_lines.h -- the lines of a flow file: what to send and what to do with it after.
//
// Each line names one file, with an optional first character: "#" truncate after sending,
// "^" or "-" delete after sending, "@" send only, "~" already sent, "!" a comment. Lines
// end with LF or CR LF; we write CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::binkley {

// What the mailer does with a line's file.
enum class Directive { kSend, kTruncate, kDelete, kSent, kComment };

struct FlowLine {
  Directive directive = Directive::kSend;
  std::string path;
};

// One line, without its line end.
FlowLine ParseFlowLine(std::string_view line);

// True when the line still asks for its file to be sent.
bool IsPending(const FlowLine& line);

// The lines of a flow file's contents, line ends (LF, CR LF) removed; empty lines dropped.
std::vector<std::string> SplitLines(std::string_view contents);

// The flow line for a file queued with the action letter of the request: "K" (a TIC of
// ours) is deleted after sending, anything else ("N", a distributed file) is sent as is.
std::string QueueLine(char action, std::string_view path);

// The line end we write.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tessera::binkley
