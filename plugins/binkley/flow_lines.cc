// flow_lines.cc -- parsing and writing flow-file lines.
#include "plugins/binkley/flow_lines.h"

namespace tessera::binkley {

FlowLine ParseFlowLine(std::string_view line) {
  FlowLine result;
  if (line.empty()) return result;
  switch (line.front()) {
    case '#': result.directive = Directive::kTruncate; break;
    case '^':
    case '-': result.directive = Directive::kDelete; break;
    case '~': result.directive = Directive::kSent; break;
    case '!': result.directive = Directive::kComment; break;
    case '@': result.directive = Directive::kSend; break;
    default: result.path = std::string(line); return result;
  }
  result.path = std::string(line.substr(1));
  return result;
}

bool IsPending(const FlowLine& line) {
  return line.directive != Directive::kSent && line.directive != Directive::kComment &&
         !line.path.empty();
}

std::vector<std::string> SplitLines(std::string_view contents) {
  std::vector<std::string> lines;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

std::string QueueLine(char action, std::string_view path) {
  return (action == 'K' || action == 'k' ? "^" : "") + std::string(path);
}

}  // namespace tessera::binkley
