// sender_link.cc -- the link a TIC comes from, as the store of its file sees it.
#include "toss/sender_link.h"

#include "support/address.h"
#include "support/pascal_field.h"
#include "toss/fileecho_snapshot.h"

namespace tessera::toss {

std::string SenderLinkFlags(const TsSetup& setup, const TicRecord& tic, bool local_hatch) {
  if (local_hatch) return "+A+R";
  if (tic.from == nullptr) return std::string();
  const TsLinkCopy link = LinkCopyOf(setup, support::ToStored(*tic.from));
  return std::string(support::PascalField(link.flags));
}

}  // namespace tessera::toss
