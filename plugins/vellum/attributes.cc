// attributes.cc -- the table of attribute words and their stored-message and JAM bits.
#include "plugins/vellum/attributes.h"

#include <array>

#include "support/text.h"

namespace tessera::vellum {
namespace {

struct AttributeWord {
  const char* word;
  uint16_t fts;  // 0: the stored-message format has no such bit
  uint32_t jam;  // 0: JAM has no such bit
};

// In stored-message bit order first, then the JAM-only flags (the FLAGS kludge words).
constexpr std::array<AttributeWord, 22> kWords{{
    {"PVT", 0x0001, 0x00000004}, {"CRA", 0x0002, 0x00000100}, {"RCV", 0x0004, 0x00000008},
    {"SNT", 0x0008, 0x00000010}, {"ATT", 0x0010, 0x00002000}, {"TRS", 0x0020, 0x00000002},
    {"ORP", 0x0040, 0x00040000}, {"K/S", 0x0080, 0x00000020}, {"LOC", 0x0100, 0x00000001},
    {"HLD", 0x0200, 0x00000080}, {"FRQ", 0x0800, 0x00001000}, {"RRQ", 0x1000, 0x00010000},
    {"RRC", 0x2000, 0},          {"ARQ", 0x4000, 0},          {"URQ", 0x8000, 0},
    {"A/S", 0, 0x00000040},      {"IMM", 0, 0x00000200},      {"DIR", 0, 0x00000400},
    {"TFS", 0, 0x00004000},      {"KFS", 0, 0x00008000},      {"CFM", 0, 0x00020000},
    {"LOK", 0, 0x40000000},
}};

template <typename Visit>
void ForEachWord(std::string_view words, Visit visit) {
  support::Words tokens(words);
  for (std::string word = tokens.First(); !word.empty(); word = tokens.Next()) visit(word);
}

template <typename Bits, typename Field>
Bits BitsOf(std::string_view words, Field field) {
  Bits bits = 0;
  ForEachWord(words, [&](const std::string& word) {
    for (const AttributeWord& entry : kWords)
      if (word == entry.word) bits = static_cast<Bits>(bits | field(entry));
  });
  return bits;
}

template <typename Bits, typename Field>
std::string WordsOf(Bits bits, Field field) {
  std::string words;
  for (const AttributeWord& entry : kWords) {
    if (field(entry) == 0 || (bits & field(entry)) == 0) continue;
    if (!words.empty()) words += ' ';
    words += entry.word;
  }
  return words;
}

uint16_t FtsField(const AttributeWord& entry) { return entry.fts; }
uint32_t JamField(const AttributeWord& entry) { return entry.jam; }

}  // namespace

uint16_t FtsBitsOf(std::string_view words) { return BitsOf<uint16_t>(words, FtsField); }
std::string FtsWordsOf(uint16_t bits) { return WordsOf(bits, FtsField); }
uint32_t JamBitsOf(std::string_view words) { return BitsOf<uint32_t>(words, JamField); }
std::string JamWordsOf(uint32_t bits) { return WordsOf(bits, JamField); }

bool HasWord(std::string_view words, std::string_view word) {
  bool found = false;
  std::string wanted = support::Upper(word);
  ForEachWord(words, [&](const std::string& each) { found = found || each == wanted; });
  return found;
}

}  // namespace tessera::vellum
