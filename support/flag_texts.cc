// flag_texts.cc -- link flags and fileecho flags rendered as the text the configuration writes.
#include "support/flag_texts.h"

#include <cstdint>

#include "support/address.h"
#include "support/text.h"

namespace tessera::support {
namespace {

std::string Sign(uint8_t on, char letter) { return std::string(1, on ? '+' : '-') + letter; }

std::string Padded(int64_t value) { return PadLeft(std::to_string(value), 6, '0'); }

}  // namespace

std::string RenderLinkFlags(const TsLinkFlags& flags) {
  std::string text = Sign(flags.a, 'A');
  text += "+L" + Padded(flags.level);
  text += "+S" + Padded(flags.send_level);
  text += "+W" + Padded(flags.receive_level);
  text += Sign(flags.p, 'P');
  text += flags.forward_quota == 0 ? std::string("-O") : "+O" + Padded(flags.forward_quota);
  text += Sign(flags.n, 'N') + Sign(flags.v, 'V') + Sign(flags.i, 'I') + Sign(flags.y, 'Y');
  text += Sign(flags.r, 'R') + Sign(flags.k, 'K') + Sign(flags.h, 'H') + Sign(flags.c, 'C');
  return text;
}

std::string RenderFileechoFlags(const TsFileechoFlags& flags) {
  std::string text;
  if (flags.hatch_address != nullptr && flags.hatch_address->zone != 0) {
    text += "-P" + PrintAddress(*flags.hatch_address) + " ";
  }
  if (flags.send_security != 0) text += "-S" + Padded(flags.send_security) + " ";
  if (flags.receive_security != 0) text += "-R" + Padded(flags.receive_security) + " ";
  if (flags.passthrough) text += "-0 ";
  if (flags.invisible) text += "-V";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace tessera::support
