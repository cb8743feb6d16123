// archivers.cc -- the archiver definitions of COMPRESS.CFG.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/databases.h"
#include "core/messages.h"
#include "core/records.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr std::size_t kMaxSignatureBytes = 127;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The 1-based position of the first character of `text` that is not hexadecimal, 0 when
// all are (an empty text counts as wrong at position 1).
std::size_t BadHexPosition(std::string_view text) {
  if (text.empty()) return 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (HexDigit(text[i]) < 0) return i + 1;
  }
  return 0;
}

struct Line {
  std::string text;     // as read
  std::string keyword;  // first word, upper case
  std::string value;    // second word, upper case
};

std::vector<Line> ReadLines(support::TextFile* file) {
  std::vector<Line> lines;
  std::string text;
  while (file->ReadLine(&text)) {
    support::Words words(text);
    std::string keyword = words.First();
    std::string value = words.Next();
    lines.push_back({text, std::move(keyword), std::move(value)});
  }
  return lines;
}

// Reads an IDENT value into the record. False when the block cannot be used (the search
// for a block of this name goes on), with its message.
bool ReadIdent(const std::string& value, TsArchiver* archiver) {
  if (value.size() < 3) return false;
  std::size_t comma = value.find(',');
  std::string offset = value.substr(0, comma);
  std::string bytes = comma == std::string::npos ? std::string() : value.substr(comma + 1);
  if (std::size_t bad = BadHexPosition(offset); bad != 0) {
    Log('!', "Unable detect offset in IDENT variable! Error: " + std::to_string(bad));
    return false;
  }
  if (bytes.size() % 2 != 0) {
    Log('!', "IDENT must be parity: 0 -> 00, 1 -> 01 and etc.");
    return false;
  }
  uint32_t offset_value = 0;
  for (char c : offset) offset_value = offset_value * 16 + static_cast<uint32_t>(HexDigit(c));
  archiver->offset = static_cast<int32_t>(offset_value);
  std::size_t count = std::min(bytes.size() / 2, kMaxSignatureBytes);
  archiver->signature[0] = static_cast<uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string pair = bytes.substr(i * 2, 2);
    if (std::size_t bad = BadHexPosition(pair); bad != 0) {
      Log('!', "Unable get IDENT main code! Error: " + std::to_string(bad));
      archiver->signature[i + 1] = 0;
      continue;
    }
    archiver->signature[i + 1] = static_cast<uint8_t>(HexDigit(pair[0]) * 16 + HexDigit(pair[1]));
  }
  return true;
}

// The command text of a line from a fixed character position, trimmed.
char* Command(const std::string& text, std::size_t start) {
  return support::CopyText(support::Trim(text.size() > start ? text.substr(start) : std::string()).c_str());
}

// Builds the record of archiver `name` from the first usable block of that name.
TsArchiver* BuildArchiver(const std::vector<Line>& lines, const std::string& name) {
  auto* archiver = NewRecord<TsArchiver>();
  archiver->name = support::CopyText(name.c_str());
  for (std::size_t start = 0; start < lines.size(); ++start) {
    if (lines[start].keyword != "ARCHIVER" || lines[start].value != name) continue;
    std::size_t at = start + 1;
    if (at < lines.size() && lines[at].keyword == "IDENT" && !ReadIdent(lines[at].value, archiver)) continue;
    for (++at; at < lines.size() && lines[at].keyword != "ARCHIVER"; ++at) {
      const Line& line = lines[at];
      if (line.keyword == "ADD" && archiver->add == nullptr) archiver->add = Command(line.text, 4);
      if (line.keyword == "COMMENT_ADD" && archiver->comment == nullptr) archiver->comment = Command(line.text, 12);
      if (line.keyword == "EXTRACT" && archiver->extract == nullptr) archiver->extract = Command(line.text, 8);
    }
    break;
  }
  return archiver;
}

// True when the program of `command` (its first word) can be found; true for no command.
bool ProgramFound(const char* command) {
  if (command == nullptr) return true;
  std::string_view text(command);
  std::string program(text.substr(0, text.find(' ')));
  // On POSIX the name is looked for as it stands: no ".EXE" is appended.
  return !platform::FindProgram(program).empty();
}

}  // namespace

TsList* ReadArchivers(const std::string& home) {
  Log('+', "CORE.DLL: Reading COMPRESS.CFG");
  TsList* list = support::NewList();
  std::string path = support::JoinPath(home, "COMPRESS.CFG");
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
    Log('!', "CORE.DLL: Unable open " + path + " (" + std::to_string(platform::LastError()) + ")");
    return list;
  }
  std::vector<Line> lines = ReadLines(&file);
  support::CloseText(support::DeleteAfter::kNo, &file);
  for (const Line& line : lines) {
    if (line.keyword != "ARCHIVER") continue;
    TsArchiver* archiver = BuildArchiver(lines, line.value);
    if (ProgramFound(archiver->add) && ProgramFound(archiver->comment) && ProgramFound(archiver->extract)) {
      support::ListAppend(list, archiver);
    } else {
      DisposeArchiver(archiver);
    }
  }
  Log('I', "CORE.DLL: " + std::to_string(list->count) + " arc-record sucessfully readed.");
  return list;
}

}  // namespace tessera::core
