// console_keys.cc -- key input from the console's input buffer.
#include "platform/console.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform::console {
namespace {

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

bool InputIsConsole() {
  DWORD mode;
  return GetConsoleMode(Input(), &mode) != 0;
}

bool IsKey(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
         record.Event.KeyEvent.uChar.AsciiChar != 0;
}

}  // namespace

// Events other than keys (mouse, focus, window size) are taken out of the way.
bool KeyWaiting() {
  if (!InputIsConsole()) return false;
  INPUT_RECORD record;
  DWORD n = 0;
  while (PeekConsoleInputA(Input(), &record, 1, &n) && n == 1) {
    if (IsKey(record)) return true;
    ReadConsoleInputA(Input(), &record, 1, &n);
  }
  return false;
}

int ReadKey() {
  if (!InputIsConsole()) return 0;
  INPUT_RECORD record;
  DWORD n = 0;
  while (ReadConsoleInputA(Input(), &record, 1, &n) && n == 1) {
    if (IsKey(record)) return static_cast<unsigned char>(record.Event.KeyEvent.uChar.AsciiChar);
  }
  return 0;
}

void ReadLine() {
  if (!InputIsConsole()) return;
  char c = 0;
  DWORD n = 0;
  while (ReadConsoleA(Input(), &c, 1, &n, nullptr) && n == 1 && c != '\n') {
  }
}

}  // namespace tessera::platform::console
