// console_output.cc -- console text, attributes and cursor: ANSI/VT on a terminal, plain text
// otherwise.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/console_column.h"
#include "platform/posix/console_restore.h"
#include "platform/posix/terminal_query.h"

namespace tessera::platform::console {
namespace {

struct State {
  int attribute = 7;
  int column = 1;  // counted from what was written since the last line end
};

State& Console() {
  static State state;
  return state;
}

// What Restore() undoes, readable from a signal handler.
volatile sig_atomic_t attribute_changed = 0;
volatile sig_atomic_t cursor_hidden = 0;

constexpr std::string_view kNormalAttribute = "\x1b[0m";

// Asked each time (one ioctl): standard output may be redirected during the run.
bool Terminal() { return isatty(1) == 1; }

void Emit(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(1, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write to: the text is lost, as on a closed console
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void EmitOnTerminal(std::string_view sequence) {
  if (Terminal()) Emit(sequence);
}

void Track(std::string_view bytes) { Console().column = ColumnAfter(Console().column, bytes); }

// The PC's colour order (blue before red) turned into the ANSI one.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Sequences are formatted with snprintf: string concatenation here trips a false
// -Wrestrict of GCC 12 in optimised builds.
std::string AttributeSequence(int attribute) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  if (foreground == 7 && background == 0) return std::string(kNormalAttribute);
  int colour = (foreground >= 8 ? 90 : 30) + kAnsiColour[foreground & 7];
  char sequence[32];
  if (background == 0) {
    std::snprintf(sequence, sizeof sequence, "\x1b[0;%dm", colour);
  } else {
    std::snprintf(sequence, sizeof sequence, "\x1b[0;%d;%dm", colour, 40 + kAnsiColour[background]);
  }
  return sequence;
}

bool WindowSize(int* columns, int* rows) {
  winsize size{};
  if (!Terminal() || ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
  *columns = size.ws_col;
  *rows = size.ws_row;
  return true;
}

}  // namespace

bool IsTerminal() { return Terminal(); }

void Write(std::string_view bytes) {
  Emit(bytes);
  Track(bytes);
}

void EndLine() { Write("\n"); }

void SetAttribute(int attribute) {
  Console().attribute = attribute;
  attribute_changed = attribute != 7 ? 1 : 0;
  EmitOnTerminal(AttributeSequence(attribute));
}

int Attribute() { return Console().attribute; }

int Column() { return Console().column; }

int Row() {
  int row = 0, column = 0;
  if (!Terminal() || !posix::QueryCursor(&row, &column)) return 1;
  return row;
}

int Width() {
  int columns = 80, rows = 25;
  WindowSize(&columns, &rows);
  return columns;
}

int Height() {
  int columns = 80, rows = 25;
  WindowSize(&columns, &rows);
  return rows;
}

void MoveTo(int column, int row) {
  if (column < 1 || row < 1 || column > Width() || row > Height()) return;
  if (!Terminal()) return;
  char sequence[32];
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
  Emit(sequence);
  Console().column = column;
}

void MoveToColumn(int column) {
  State& state = Console();
  if (column < 1) return;
  if (Terminal()) {
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\x1b[%dG", column);
    Emit(sequence);
    state.column = column;
  } else if (column > state.column) {
    Write(std::string(static_cast<size_t>(column - state.column), ' '));
  }
}

void Clear() {
  EmitOnTerminal("\x1b[2J\x1b[H");
  if (Terminal()) Console().column = 1;
}

void ClearToLineEnd() { EmitOnTerminal("\x1b[K"); }
void DeleteLine() { EmitOnTerminal("\x1b[M"); }
void InsertLine() { EmitOnTerminal("\x1b[L"); }
void HideCursor() {
  posix::RestoreConsoleAtEveryExit();
  cursor_hidden = 1;
  EmitOnTerminal("\x1b[?25l");
}

void ShowCursor() {
  cursor_hidden = 0;
  EmitOnTerminal("\x1b[?25h");
}

void Restore() {
  if (attribute_changed != 0) {
    attribute_changed = 0;
    Console().attribute = 7;
    EmitOnTerminal(kNormalAttribute);
  }
  if (cursor_hidden != 0) ShowCursor();
  posix::RestoreTerminalInput();
}

}  // namespace tessera::platform::console
