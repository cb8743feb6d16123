// codepage.cc -- the user's ANSI text converted to the OEM code page of the system's texts.
//
// The OEM side is code page 866 whatever the machine's own OEM page is (437 on an English
// Windows), because the texts the system writes are CP866.
#include "platform/codepage.h"

#include "platform/ascii.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {

constexpr UINT kOemPage = 866;

}  // namespace

std::string LocaleToCp866(std::string_view text) {
  if (IsAscii(text) || text.size() > 0x7FFFFFFF) return std::string(text);
  const int size = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size);
  if (n <= 0) return std::string(text.size(), '?');
  std::string oem(static_cast<size_t>(n) * 2, '\0');
  const int m = WideCharToMultiByte(kOemPage, 0, wide.data(), n, oem.data(),
                                    static_cast<int>(oem.size()), "?", nullptr);
  oem.resize(m > 0 ? static_cast<size_t>(m) : 0);
  return oem;
}

}  // namespace tessera::platform
