// codepage.cc -- text in the locale's character set converted to CP866 with iconv.
#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <string>

#include "platform/ascii.h"

namespace tessera::platform {
namespace {

std::string LocaleCodeset() {
  // A private locale object: the program's own locale stays untouched.
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string codeset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return codeset;
}

bool IsUtf8(const std::string& codeset) { return codeset == "UTF-8" || codeset == "utf8"; }

// Bytes to skip for one character that cannot be converted: one, or for UTF-8 the lead
// byte with the continuation bytes that belong to it.
size_t CharacterLength(bool utf8, const char* at, size_t left) {
  auto lead = static_cast<unsigned char>(at[0]);
  if (!utf8 || lead < 0xC2 || lead > 0xF4) return 1;
  size_t expected = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  size_t length = 1;
  while (length < expected && length < left &&
         (static_cast<unsigned char>(at[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

std::string LocaleToCp866(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string codeset = LocaleCodeset();
  bool utf8 = IsUtf8(codeset);
  iconv_t converter = iconv_open("CP866", codeset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::string out(text);
    for (char& c : out) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return out;
  }
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  while (in_left > 0) {
    char* at = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(converter, &in, &in_left, &at, &room);
    out.append(buffer, static_cast<size_t>(at - buffer));
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // A character CP866 lacks, or a broken sequence: one '?' for it and go on.
    out += '?';
    size_t skip = CharacterLength(utf8, in, in_left);
    in += skip;
    in_left -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(converter);
  return out;
}

}  // namespace tessera::platform
