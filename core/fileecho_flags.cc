// fileecho_flags.cc -- fileecho flag texts ("-P2:5020/1 -S000010 -0 -V") and their rendering.
#include "core/fileecho_flags.h"

#include <cstdint>

#include "core/config_number.h"
#include "core/messages.h"
#include "core/records.h"
#include "support/address.h"
#include "support/text.h"

namespace tessera::core {
namespace {

bool Has(std::string_view word, std::string_view token) {
  return word.find(token) != std::string_view::npos;
}

// The security value of a token word; 0, with `message`, when it is not a number.
int32_t Security(std::string_view word, const char* message) {
  int64_t value = 0;
  if (ParseConfigNumber(word.substr(2), &value)) return static_cast<int32_t>(value);
  Log('!', message);
  return 0;
}

void HatchAddress(std::string_view word, TsFileechoFlags* flags) {
  TsStoredAddress address{};
  if (!support::ParseAddress(word.substr(2), &address) || address.zone == 0) {
    Log('!', "Unable get hatch address for fecho, default loaded ...");
    return;
  }
  support::DisposeAddress(flags->hatch_address);
  flags->hatch_address = support::NewAddress(address);
}

}  // namespace

TsFileechoFlags ParseFileechoFlags(std::string_view text, const TsAddress* main_address) {
  TsFileechoFlags flags{};
  flags.hatch_address = CopyAddressOrNull(main_address);
  support::Words words(text);
  for (std::string word = words.First(); !word.empty(); word = words.Next()) {
    if (Has(word, "-P")) HatchAddress(word, &flags);
    if (Has(word, "-S")) {
      flags.send_security =
          Security(word, "Send Security for fecho not correctly defined, default loaded [0] ...");
    }
    if (Has(word, "-R")) {
      flags.receive_security = Security(
          word, "Receive Security for fecho not correctly defined, default loaded [0] ...");
    }
    if (Has(word, "-0")) flags.passthrough = 1;
    if (Has(word, "-V")) flags.invisible = 1;
  }
  return flags;
}

void DisposeFileechoFlags(TsFileechoFlags* flags) {
  support::DisposeAddress(flags->hatch_address);
  flags->hatch_address = nullptr;
}

}  // namespace tessera::core
