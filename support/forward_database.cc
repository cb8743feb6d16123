// forward_database.cc -- FORWARD.DAT: the requests forwarded to uplinks and still pending.
#include "support/forward_database.h"

#include <cstdlib>
#include <cstring>

#include "platform/fs.h"
#include "support/address.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::support {
namespace {

char* Copy(std::string_view text) {
  return CopyText(text.data(), static_cast<int64_t>(text.size()));
}

// The order of the configuration's forward list: by area, then by the requester as text.
int CompareForwards(const void* a, const void* b) {
  const auto* left = static_cast<const TsForward*>(a);
  const auto* right = static_cast<const TsForward*>(b);
  const int area = std::strcmp(TextOf(left->second).c_str(), TextOf(right->second).c_str());
  if (area != 0) return area;
  return PrintAddress(left->address).compare(PrintAddress(right->address));
}

TsList* ForwardList(TsSetup& setup) {
  if (setup.forwards == nullptr) setup.forwards = NewList();
  return setup.forwards;
}

}  // namespace

std::string ForwardLine(const TsForward& forward) {
  return Upper(TextOf(forward.first)) + " " + Upper(TextOf(forward.second)) + " " +
         PrintAddress(forward.address) + " " + TextOf(forward.fourth);
}

TsForward* NewForward(std::string_view time, std::string_view area,
                      const TsStoredAddress& requester, std::string_view flag) {
  auto* forward = static_cast<TsForward*>(std::calloc(1, sizeof(TsForward)));
  if (forward == nullptr) std::abort();
  forward->first = Copy(time);
  forward->second = Copy(area);
  forward->address = requester;
  forward->fourth = Copy(flag);
  return forward;
}

void DisposeForward(TsForward* forward) {
  if (forward == nullptr) return;
  std::free(forward->first);
  std::free(forward->second);
  std::free(forward->fourth);
  std::free(forward);
}

bool AddForward(TsSetup& setup, TsForward* forward) {
  if (ListInsertSorted(ForwardList(setup), forward, CompareForwards)) return true;
  DisposeForward(forward);
  return false;
}

void RemoveForward(TsSetup& setup, TsForward* forward) {
  TsList* list = ForwardList(setup);
  for (int32_t i = 0; i < ListCount(list); ++i) {
    if (ListItem(list, i) != forward) continue;
    ListRemoveAt(list, i);
    DisposeForward(forward);
    return;
  }
}

bool WriteForwardDatabase(const TsSetup& setup) {
  std::string contents;
  for (int32_t i = 0; i < ListCount(setup.forwards); ++i) {
    contents += ForwardLine(*static_cast<const TsForward*>(ListItem(setup.forwards, i)));
    contents += "\r\n";
  }
  return platform::WriteFileAtomically(JoinPath(TextOf(setup.home), "FORWARD.DAT"), contents);
}

}  // namespace tessera::support
