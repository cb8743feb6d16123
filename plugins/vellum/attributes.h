// attributes.h -- the attribute words of the message handle and the flag bits of each format.
//
// The handle carries attributes as blank-separated words ("PVT LOC HLD"). Each word stands
// for one bit of the stored-message attribute word, one bit of the JAM attribute, or both.
// Words are matched without regard to case; unknown words are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::vellum {

// Bits of the 16-bit attribute word of a stored message.
inline constexpr uint16_t kFtsPrivate = 0x0001;
inline constexpr uint16_t kFtsCrash = 0x0002;
inline constexpr uint16_t kFtsReceived = 0x0004;
inline constexpr uint16_t kFtsSent = 0x0008;
inline constexpr uint16_t kFtsLocal = 0x0100;

// Bits of the 32-bit JAM attribute that are not attribute words but message types.
inline constexpr uint32_t kJamLocal = 0x00000001;
inline constexpr uint32_t kJamSent = 0x00000010;
inline constexpr uint32_t kJamTypeEcho = 0x01000000;
inline constexpr uint32_t kJamTypeNet = 0x02000000;
inline constexpr uint32_t kJamDeleted = 0x80000000;

// The stored-message bits of the words in `words`.
uint16_t FtsBitsOf(std::string_view words);
// The words of `bits` in bit order, one blank between them ("PVT LOC"); bits without a
// word (the unused bit 10) are dropped.
std::string FtsWordsOf(uint16_t bits);

// The same for the JAM attribute. Type bits and the deleted bit have no words.
uint32_t JamBitsOf(std::string_view words);
std::string JamWordsOf(uint32_t bits);

// True when `words` contains `word` as a whole word (any case).
bool HasWord(std::string_view words, std::string_view word);

}  // namespace tessera::vellum
