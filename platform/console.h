// console.h -- the text console: attributes, cursor, keys.
//
// On a terminal, attributes and cursor moves are ANSI/VT sequences. When standard output
// is not a terminal, text is written plain: attributes are remembered but emit nothing,
// cursor moves emit nothing (but MoveToColumn pads with blanks), and Column() counts the
// characters written since the last line end, in both modes.
#pragma once

#include <string_view>

namespace tessera::platform::console {

bool IsTerminal();

void Write(std::string_view bytes);  // as bytes, no conversion
void EndLine();

// Text attribute in the PC console's numbering: 7 normal, 10 bright green, 12 bright
// red, 14 yellow, 15 bright white.
void SetAttribute(int attribute);
int Attribute();

int Column();  // 1-based
int Row();     // 1-based; 1 when unknown
int Width();   // columns of the window; 80 when unknown
int Height();  // rows of the window; 25 when unknown
// Moves to column/row (1-based); ignored when either is 0 or outside the window.
void MoveTo(int column, int row);
// Moves within the current line (1-based). Without a terminal, pads with blanks
// when moving right and does nothing when moving left.
void MoveToColumn(int column);
void Clear();  // clear the window, cursor to the top left
void ClearToLineEnd();
void DeleteLine();
void InsertLine();
// From the first HideCursor on, every way out of the process puts the console back as
// Restore does: a return from main or exit() in any module, a fatal error (after its
// report), and a break signal (SIGINT, SIGTERM, SIGHUP) that ends the program.
void HideCursor();
void ShowCursor();
// Normal attribute, a visible cursor and (during a key read) the input mode again, where
// the program changed them; nothing otherwise. Safe inside a signal handler.
void Restore();

bool KeyWaiting();  // 0 without a terminal
int ReadKey();      // waits for a key; returns 0 at once without a terminal
void ReadLine();    // reads and discards one line; returns at once without a terminal

}  // namespace tessera::platform::console
