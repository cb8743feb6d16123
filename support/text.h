// text.h -- the text helpers every deliverable shares: case, trimming, padding, words, numbers.
//
// Texts are byte strings in code page 866. The system's texts hold at most 255
// characters; helpers whose results can grow cut them to 255 (see each contract).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::support {

inline constexpr std::size_t kMaxText = 255;

// A text field of a record as a string; a null pointer is the empty text.
inline std::string TextOf(const char* text) { return text == nullptr ? std::string() : text; }

// The first 255 characters of `text` (all of it if shorter).
std::string Cut255(std::string_view text);

// Code page 866 upper / lower case; bytes that are not letters pass unchanged.
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);

// Leading blanks removed.
std::string TrimLeft(std::string_view text);
// Blanks removed at both ends.
std::string Trim(std::string_view text);
// The rest of a configuration line after its keyword: blanks removed at both ends, but
// a text of at most 2 characters that contains a blank becomes empty (so "a " and " a"
// give "", as the system has always read such a rest).
std::string TrimRest(std::string_view text);

// `text` fitted to exactly `width` characters with `fill` (result cut to 255).
// FieldLeft: left-aligned, filled on the right; a longer text keeps its first characters.
// FieldRight: right-aligned, filled on the left; a longer text keeps its last characters.
std::string FieldLeft(std::string_view text, std::size_t width, char fill = ' ');
std::string FieldRight(std::string_view text, std::size_t width, char fill = ' ');

// Filled up to `width` on the right (PadRight) or on the left (PadLeft); a text already
// `width` long or longer is returned unchanged. Results are cut to 255.
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');
std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
// Filled on both sides up to `width`, the odd fill character going to the right; a
// longer text is returned unchanged. Cut to 255.
std::string Centre(std::string_view text, std::size_t width, char fill = ' ');

// Word tokenizer over one text with its own position. First() skips leading separators
// and returns the word up to the next separator; Next() continues after the last word.
// Both return the word in upper case, and an empty text when no word is left.
class Words {
 public:
  explicit Words(std::string_view text, char separator = ' ');
  std::string First();
  std::string Next();
  // Index just past the last word returned (0 before the first), so that a caller can
  // take the rest of the text as it stands.
  std::size_t position() const { return position_; }

 private:
  std::string text_;
  char separator_;
  std::size_t position_ = 0;
};

// The n-th word (1-based) of `text`, words separated by runs of any character of
// `separators`. Empty when there is no such word (or n < 1). Case is kept.
std::string NthWord(std::string_view text, int n, std::string_view separators = " ");

// Every byte below 32 replaced by a blank.
std::string ControlToBlanks(std::string_view text);

enum class Grouping { kNone, kThousands };
// Decimal text of `value`; with kThousands a "," after every three digits from the
// right, the sign kept in front (-1,234,567).
std::string NumberText(int64_t value, Grouping grouping = Grouping::kNone);

// Decimal value of `text`: optional leading blanks, an optional sign, then digits and
// nothing else. An empty text, any other character or a value beyond 64 bits gives -1.
int64_t TextToNumber(std::string_view text);

// Upper-case hexadecimal: four digits of a 16-bit value, eight of a 32-bit value.
std::string Hex4(uint16_t value);
std::string Hex8(uint32_t value);

// `length` characters drawn from "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZ" (no W).
std::string RandomName(std::size_t length);

// The part of a file name before its first "." (the whole name if it has none).
std::string BeforeDot(std::string_view name);

// The next piece of at most `width` characters of `text` from `*position` (0-based),
// for wrapping report text. Control characters become blanks. A piece that does not end
// with a blank or a pseudo-graphic character (0xB0-0xDF, 0xF0-0xFF) is shortened to end
// at the last such character it contains (a piece without one stays whole); the piece
// that reaches the end of the text is never shortened, since nothing follows it.
// `*position` advances by the length of the returned piece; an empty result means the
// text is done.
std::string WrapPiece(std::string_view text, std::size_t* position, std::size_t width);

// 1-based position of the last `c` in `text`, 0 when absent.
std::size_t LastPosition(std::string_view text, char c);

}  // namespace tessera::support
