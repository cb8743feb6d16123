// forward_hatch_databases.cc -- FORWARD.DAT and HATCH.DAT of the home directory.
#include <cstring>
#include <string>
#include <vector>

#include "core/databases.h"
#include "core/messages.h"
#include "core/records.h"
#include "support/address.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::core {
namespace {

// The upper-case words of every line of `path`; false when it cannot be opened.
bool ReadWordLines(const std::string& path, std::vector<std::vector<std::string>>* lines) {
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) return false;
  std::string text;
  while (file.ReadLine(&text)) {
    support::Words words(text);
    std::vector<std::string> line;
    for (std::string word = words.First(); !word.empty(); word = words.Next()) line.push_back(std::move(word));
    lines->push_back(std::move(line));
  }
  support::CloseText(support::DeleteAfter::kNo, &file);
  return true;
}

char* Word(const std::vector<std::string>& words, std::size_t index) {
  return index < words.size() ? support::CopyText(words[index].c_str()) : nullptr;
}

std::string Or(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace

int CompareForwards(const void* a, const void* b) {
  const auto* left = static_cast<const TsForward*>(a);
  const auto* right = static_cast<const TsForward*>(b);
  int second = std::strcmp(Or(left->second).c_str(), Or(right->second).c_str());
  if (second != 0) return second;
  return support::PrintAddress(left->address).compare(support::PrintAddress(right->address));
}

TsList* ReadForwards(const std::string& home) {
  Log('*', "CORE.DLL: Reading forward database ...");
  TsList* list = support::NewList();
  std::vector<std::vector<std::string>> lines;
  ReadWordLines(support::JoinPath(home, "FORWARD.DAT"), &lines);
  int count = 0;  // every line read as an entry, a duplicate that is not kept included
  for (const auto& words : lines) {
    if (words.size() < 3) continue;
    ++count;
    auto* forward = NewRecord<TsForward>();
    forward->first = Word(words, 0);
    forward->second = Word(words, 1);
    if (!support::ParseAddress(words[2], &forward->address) || forward->address.zone == 0) {
      forward->address = TsStoredAddress{};
    }
    forward->fourth = Word(words, 3);
    if (!support::ListInsertSorted(list, forward, CompareForwards)) DisposeForward(forward);
  }
  Log('I', "CORE.DLL: " + std::to_string(count) + " forward records found and sucessfully readed.");
  return list;
}

TsList* ReadHatches(const std::string& home) {
  Log('*', "CORE.DLL: Reading hatch database ...");
  TsList* list = support::NewList();
  std::vector<std::vector<std::string>> lines;
  ReadWordLines(support::JoinPath(home, "HATCH.DAT"), &lines);
  for (const auto& words : lines) {
    if (words.size() < 4) continue;
    auto* hatch = NewRecord<TsHatch>();
    hatch->fileecho = Word(words, 1);
    hatch->first = Word(words, 0);
    hatch->file = Word(words, 2);
    hatch->crc = Word(words, 3);
    hatch->tic = Word(words, 4);
    support::ListAppend(list, hatch);
  }
  Log('I', "CORE.DLL: " + std::to_string(list->count) + " files for hatch found and sucessfully readed.");
  return list;
}

}  // namespace tessera::core
