// fileecho_flags.cc -- fileecho flags read from their text, and the subscription modes they give.
#include "support/fileecho_flags.h"

#include <cstdint>

#include "support/address.h"
#include "support/config_number.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::support {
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
  if (!ParseAddress(word.substr(2), &address) || address.zone == 0) {
    Log('!', "Unable get hatch address for fecho, default loaded ...");
    return;
  }
  DisposeAddress(flags->hatch_address);
  flags->hatch_address = NewAddress(address);
}

}  // namespace

TsFileechoFlags ParseFileechoFlags(std::string_view text, const TsAddress* main_address) {
  TsFileechoFlags flags{};
  flags.hatch_address = main_address != nullptr ? CopyAddress(*main_address) : nullptr;
  Words words(text);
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
  DisposeAddress(flags->hatch_address);
  flags->hatch_address = nullptr;
}

char SubscriptionMode(const TsFileechoFlags& flags, const TsLinkFlags& link_flags) {
  bool sends = flags.send_security <= link_flags.send_level;
  bool receives = flags.receive_security <= link_flags.receive_level;
  if ((sends && receives) || link_flags.level == 0) return '&';
  if (receives) return '+';
  if (sends) return '*';
  return '-';
}

}  // namespace tessera::support
