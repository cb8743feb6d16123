// console_output.cc -- console text, attributes and cursor through the Win32 console API;
// plain text where standard output is no console (a pipe, a file, Wine without a console).
#include <string>

#include "platform/console.h"
#include "platform/console_column.h"
#include "platform/win32/console_control.h"
#include "platform/win32/win32_api.h"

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

// What Restore() undoes, readable from the control handler's thread.
volatile LONG attribute_changed = 0;
volatile LONG cursor_hidden = 0;

HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// Asked each time: standard output may be redirected during the run. False whenever the
// console calls fail, so that output falls back to plain text.
bool Screen(CONSOLE_SCREEN_BUFFER_INFO* info) {
  return GetConsoleScreenBufferInfo(Output(), info) != 0;
}

void Emit(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD n = 0;
    if (!WriteFile(Output(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) ||
        n == 0) {
      return;  // nowhere to write to: the text is lost, as on a closed console
    }
    bytes.remove_prefix(n);
  }
}

int WindowWidth(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Right - info.srWindow.Left + 1;
}
int WindowHeight(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

void SetCursor(SHORT x, SHORT y) { SetConsoleCursorPosition(Output(), COORD{x, y}); }

// Fills `count` cells from `at` with blanks of the current attribute.
void Blank(COORD at, DWORD count, WORD attribute) {
  DWORD done = 0;
  FillConsoleOutputCharacterA(Output(), ' ', count, at, &done);
  FillConsoleOutputAttribute(Output(), attribute, count, at, &done);
}

// Moves the window's lines from `from` to its bottom by `by` lines (up when negative).
void ScrollFrom(const CONSOLE_SCREEN_BUFFER_INFO& info, SHORT from, SHORT by) {
  SMALL_RECT area{info.srWindow.Left, from, info.srWindow.Right, info.srWindow.Bottom};
  SMALL_RECT clip = info.srWindow;
  CHAR_INFO fill;
  fill.Char.AsciiChar = ' ';
  fill.Attributes = info.wAttributes;
  if (by < 0) area.Top = static_cast<SHORT>(from - by);
  ScrollConsoleScreenBufferA(Output(), &area, &clip,
                             COORD{info.srWindow.Left, static_cast<SHORT>(area.Top + by)}, &fill);
}

void ShowCursorAs(bool visible) {
  CONSOLE_CURSOR_INFO cursor;
  if (!GetConsoleCursorInfo(Output(), &cursor)) return;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(Output(), &cursor);
}

}  // namespace

bool IsTerminal() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return Screen(&info);
}

void Write(std::string_view bytes) {
  Emit(bytes);
  Console().column = ColumnAfter(Console().column, bytes);
}

void EndLine() { Write("\r\n"); }

void SetAttribute(int attribute) {
  Console().attribute = attribute;
  InterlockedExchange(&attribute_changed, attribute != 7 ? 1 : 0);
  SetConsoleTextAttribute(Output(), static_cast<WORD>(attribute));
}

int Attribute() { return Console().attribute; }

int Column() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(&info)) return Console().column;
  return info.dwCursorPosition.X - info.srWindow.Left + 1;
}

int Row() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(&info)) return 1;
  return info.dwCursorPosition.Y - info.srWindow.Top + 1;
}

int Width() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return Screen(&info) ? WindowWidth(info) : 80;
}

int Height() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return Screen(&info) ? WindowHeight(info) : 25;
}

void MoveTo(int column, int row) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(&info) || column < 1 || row < 1 || column > WindowWidth(info) ||
      row > WindowHeight(info))
    return;
  SetCursor(static_cast<SHORT>(info.srWindow.Left + column - 1),
            static_cast<SHORT>(info.srWindow.Top + row - 1));
  Console().column = column;
}

void MoveToColumn(int column) {
  State& state = Console();
  if (column < 1) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (Screen(&info)) {
    SetCursor(static_cast<SHORT>(info.srWindow.Left + column - 1), info.dwCursorPosition.Y);
    state.column = column;
  } else if (column > state.column) {
    Write(std::string(static_cast<size_t>(column - state.column), ' '));
  }
}

void Clear() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(&info)) return;
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
    Blank(COORD{info.srWindow.Left, y}, static_cast<DWORD>(WindowWidth(info)), info.wAttributes);
  }
  SetCursor(info.srWindow.Left, info.srWindow.Top);
  Console().column = 1;
}

void ClearToLineEnd() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!Screen(&info)) return;
  Blank(info.dwCursorPosition,
        static_cast<DWORD>(info.srWindow.Right - info.dwCursorPosition.X + 1), info.wAttributes);
}

void DeleteLine() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (Screen(&info)) ScrollFrom(info, info.dwCursorPosition.Y, -1);
}

void InsertLine() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (Screen(&info)) ScrollFrom(info, info.dwCursorPosition.Y, 1);
}

void HideCursor() {
  win32::RestoreConsoleAtEveryExit();
  InterlockedExchange(&cursor_hidden, 1);
  ShowCursorAs(false);
}

void ShowCursor() {
  InterlockedExchange(&cursor_hidden, 0);
  ShowCursorAs(true);
}

void Restore() {
  if (InterlockedExchange(&attribute_changed, 0) != 0) {
    Console().attribute = 7;
    SetConsoleTextAttribute(Output(), 7);
  }
  if (cursor_hidden != 0) ShowCursor();
}

}  // namespace tessera::platform::console
