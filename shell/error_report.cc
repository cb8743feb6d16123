// error_report.cc -- run-time error texts, their groups, and the fatal-fault handler.
#include "shell/error_report.h"

#include "platform/console.h"
#include "platform/signals.h"

namespace tessera::shell {
namespace {

struct ErrorEntry {
  int code;
  std::string_view text;
};

constexpr ErrorEntry kErrors[] = {
    {1, "Invalid function number."},
    {2, "File not found."},
    {3, "Path not found."},
    {4, "Too many open files."},
    {5, "File access denied."},
    {6, "Invalid file handle."},
    {12, "Invalid file access code."},
    {15, "Invalid drive number."},
    {16, "Cannot remove current directory."},
    {17, "Cannot rename across drives."},
    {18, "No More Files."},
    {100, "Disk read error."},
    {101, "Disk write error."},
    {102, "File not assigned."},
    {103, "File not open."},
    {104, "File not open for input."},
    {105, "File not open for output."},
    {106, "Invalid numeric format."},
    {150, "Disk is write-protected."},
    {151, "Unknown unit."},
    {152, "Drive not ready."},
    {153, "Unknown command."},
    {154, "CRC error in data."},
    {155, "Bad drive request structure length."},
    {156, "Disk seek error."},
    {157, "Unknown media type."},
    {158, "Sector not found."},
    {159, "Printer out of paper."},
    {160, "Device write fault."},
    {161, "Device read fault."},
    {162, "Hardware failure."},
    {200, "Division by zero."},
    {201, "Range check error."},
    {202, "Stack overflow error."},
    {203, "Heap overflow error."},
    {204, "Invalid pointer operation."},
    {205, "Floating point overflow."},
    {206, "Floating point underflow."},
    {207, "Invalid floating point operation."},
    {208, "Overlay manager not installed."},
    {209, "Overlay file read error."},
    {210, "Object not initialized."},
    {211, "Call to abstract method."},
    {212, "Stream registration error."},
    {213, "Collection index out of range."},
    {214, "Collection overflow error."},
    {215, "Arithmetic overflow error."},
    {216, "General Protection fault."},
};

bool IsCritical(int code) { return (code >= 150 && code <= 162) || (code >= 200 && code <= 216); }

// The report is built without allocating: the handler runs while the process is dying.
class FixedText {
 public:
  void Add(std::string_view text) {
    for (char c : text) {
      if (length_ < sizeof(buffer_)) buffer_[length_++] = c;
    }
  }
  std::string_view View() const { return std::string_view(buffer_, length_); }

 private:
  char buffer_[256];
  std::size_t length_ = 0;
};

FixedText BuildReport(int code) {
  FixedText report;
  const char digits[3] = {static_cast<char>('0' + code / 100 % 10),
                          static_cast<char>('0' + code / 10 % 10),
                          static_cast<char>('0' + code % 10)};
  report.Add("Program terminated with specific error #");
  report.Add(std::string_view(digits, 3));
  report.Add(".\n");
  report.Add(ErrorGroup(code));
  report.Add(ErrorText(code));
  report.Add("\n");
  if (IsCritical(code)) report.Add("\aPlease send message to author!\n");
  return report;
}

void PrintReport(int code) {
  const FixedText report = BuildReport(code);
  std::string_view rest = report.View();
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    platform::console::Write(rest.substr(0, end));
    platform::console::EndLine();
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

std::string_view ErrorGroup(int code) {
  if (code >= 1 && code <= 18) return "\aDOS ERROR: ";
  if (code >= 100 && code <= 106) return "\aI/O ERROR: ";
  if (IsCritical(code)) return "\aCRITICAL ERROR: ";
  return {};
}

std::string_view ErrorText(int code) {
  for (const ErrorEntry& entry : kErrors) {
    if (entry.code == code) return entry.text;
  }
  return "\aUnknown Error.";
}

std::string ErrorReport(int code) { return std::string(BuildReport(code).View()); }

void InstallErrorReport() { platform::InstallFatalErrorHandler(PrintReport); }

}  // namespace tessera::shell
