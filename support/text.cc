// text.cc -- the text helpers every deliverable shares.
#include "support/text.h"

#include <algorithm>
#include <random>

#include "platform/cp866.h"

namespace tessera::support {

std::string Cut255(std::string_view text) { return std::string(text.substr(0, kMaxText)); }

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(platform::Cp866Upper(static_cast<unsigned char>(c)));
  return result;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(platform::Cp866Lower(static_cast<unsigned char>(c)));
  return result;
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string Trim(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

std::string TrimRest(std::string_view text) {
  if (text.size() <= 2 && text.find(' ') != std::string_view::npos) return std::string();
  return Trim(text);
}

std::string FieldLeft(std::string_view text, std::size_t width, char fill) {
  width = std::min(width, kMaxText);
  std::string result(text.substr(0, width));
  result.resize(width, fill);
  return result;
}

std::string FieldRight(std::string_view text, std::size_t width, char fill) {
  width = std::min(width, kMaxText);
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
  std::string result(text);
  if (result.size() < width) result.resize(width, fill);
  return Cut255(result);
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return Cut255(text);
  return Cut255(std::string(width - text.size(), fill) + std::string(text));
}

std::string Centre(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return Cut255(text);
  std::size_t missing = width - text.size();
  std::size_t left = missing / 2;
  return Cut255(std::string(left, fill) + std::string(text) + std::string(missing - left, fill));
}

Words::Words(std::string_view text, char separator) : text_(text), separator_(separator) {}

std::string Words::First() {
  position_ = 0;
  return Next();
}

std::string Words::Next() {
  std::size_t start = text_.find_first_not_of(separator_, position_);
  if (start == std::string::npos) {
    position_ = text_.size();
    return std::string();
  }
  std::size_t end = text_.find(separator_, start);
  if (end == std::string::npos) end = text_.size();
  position_ = end;
  return Upper(std::string_view(text_).substr(start, end - start));
}

std::string NthWord(std::string_view text, int n, std::string_view separators) {
  std::size_t position = 0;
  for (int i = 1; n >= 1; ++i) {
    std::size_t start = text.find_first_not_of(separators, position);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (i == n) return std::string(text.substr(start, end - start));
    position = end;
  }
  return std::string();
}

std::string ControlToBlanks(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return result;
}

std::string NumberText(int64_t value, Grouping grouping) {
  std::string digits = std::to_string(value);
  if (grouping == Grouping::kNone) return digits;
  std::size_t first_digit = digits[0] == '-' ? 1 : 0;
  std::string result = digits.substr(0, first_digit);
  std::size_t count = digits.size() - first_digit;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) result += ',';
    result += digits[first_digit + i];
  }
  return result;
}

int64_t TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return -1;
  uint64_t magnitude = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    if (magnitude > limit) return -1;
  }
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

static std::string Hex(uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string result(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) result[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return result;
}

std::string Hex4(uint16_t value) { return Hex(value, 4); }
std::string Hex8(uint32_t value) { return Hex(value, 8); }

std::string RandomName(std::size_t length) {
  static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZ";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string result(length, '0');
  for (char& c : result) c = kAlphabet[pick(generator)];
  return result;
}

std::string BeforeDot(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

static bool IsBreak(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte == ' ' || (byte >= 0xB0 && byte <= 0xDF) || byte >= 0xF0;
}

std::string WrapPiece(std::string_view text, std::size_t* position, std::size_t width) {
  if (*position >= text.size() || width == 0) return std::string();
  std::string piece = ControlToBlanks(text.substr(*position, width));
  // The last piece of the text needs no break: cutting it would push words past the end.
  bool reaches_end = *position + piece.size() >= text.size();
  if (!reaches_end && !IsBreak(piece.back())) {
    auto last = std::find_if(piece.rbegin(), piece.rend(), IsBreak);
    if (last != piece.rend()) piece.resize(static_cast<std::size_t>(piece.rend() - last));
  }
  *position += piece.size();
  return piece;
}

std::size_t LastPosition(std::string_view text, char c) {
  std::size_t found = text.rfind(c);
  return found == std::string_view::npos ? 0 : found + 1;
}

}  // namespace tessera::support
