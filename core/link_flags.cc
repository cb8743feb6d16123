// link_flags.cc -- link flag tokens ("+A-L5+S10...") of NODE lines and DEFAULTNODEFLAGS.
#include "core/link_flags.h"

#include <cstdint>

#include "core/config_number.h"
#include "core/messages.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr std::size_t kNumberWidth = 6;

// Position just after the first occurrence of `token`, or npos.
std::size_t After(std::string_view text, std::string_view token) {
  std::size_t at = text.find(token);
  return at == std::string_view::npos ? at : at + token.size();
}

void Switch(std::string_view text, const char* plus, const char* minus, uint8_t* field) {
  if (After(text, plus) != std::string_view::npos) *field = 1;
  if (After(text, minus) != std::string_view::npos) *field = 0;
}

// The number after a token: the following six characters when they form a number,
// else the digits before the first other character. False when no digit follows.
bool TokenNumber(std::string_view text, std::size_t start, int64_t* value) {
  std::string_view window = text.substr(start, kNumberWidth);
  if (ParseConfigNumber(window, value)) return true;
  std::size_t digits = 0;
  while (digits < window.size() && window[digits] >= '0' && window[digits] <= '9') ++digits;
  if (digits == 0) return false;
  return ParseConfigNumber(window.substr(0, digits), value);
}

// The value of a numeric field after its token: `current` when the token is absent.
// `name` is the plus form used in the message. (Fields are passed by value: they are
// members of a packed record.)
template <typename Field>
Field Number(std::string_view text, const char* token, const char* name, Field current) {
  std::size_t start = After(text, token);
  if (start == std::string_view::npos) return current;
  int64_t value = 0;
  if (!TokenNumber(text, start, &value)) {
    value = 0;
    Log('!', std::string(name) + " not correctly defined, default loaded [0] ...");
  }
  return static_cast<Field>(value);
}

}  // namespace

TsLinkFlags BuiltInLinkFlags() {
  TsLinkFlags flags{};
  flags.n = 1;
  return flags;
}

void ParseLinkFlags(std::string_view text, TsLinkFlags* flags) {
  Switch(text, "+A", "-A", &flags->a);
  flags->level = Number(text, "+L", "+L", flags->level);
  flags->level = Number(text, "-L", "+L", flags->level);
  flags->send_level = Number(text, "+S", "+S", flags->send_level);
  flags->send_level = Number(text, "-S", "+S", flags->send_level);
  flags->receive_level = Number(text, "+W", "+W", flags->receive_level);
  flags->receive_level = Number(text, "-W", "+W", flags->receive_level);
  Switch(text, "+P", "-P", &flags->p);
  flags->forward_quota = Number(text, "+O", "+O", flags->forward_quota);
  if (After(text, "-O") != std::string_view::npos) flags->forward_quota = 0;
  Switch(text, "+N", "-N", &flags->n);
  Switch(text, "+V", "-V", &flags->v);
  Switch(text, "+I", "-I", &flags->i);
  Switch(text, "+Y", "-Y", &flags->y);
  Switch(text, "+R", "-R", &flags->r);
  Switch(text, "+K", "-K", &flags->k);
  Switch(text, "+H", "-H", &flags->h);
  Switch(text, "+C", "-C", &flags->c);
}

}  // namespace tessera::core
