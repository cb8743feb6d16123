// parse_context.cc -- helpers the readers of parseconfig share.
#include "core/parse_context.h"

#include "support/list.h"

namespace tessera::core {

char* Text(const std::string& text) { return support::CopyText(text.c_str()); }

const TsAddress* MainAddress(const TsSetup& setup) {
  if (support::ListCount(setup.addresses) == 0) return nullptr;
  return static_cast<const TsAddress*>(support::ListItem(setup.addresses, 0));
}

}  // namespace tessera::core
