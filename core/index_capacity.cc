// index_capacity.cc -- values that the fixed records of the index files cannot hold.
#include "core/index_capacity.h"

#include <cstdint>

#include "core/compiled_records.h"
#include "core/index_fields.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::core {
namespace {

// The renderings write "+L" and the like with six digits (link_flags.h) and "-S"/"-R"
// with their digits (fileecho_flags.h), neither with a sign.
constexpr int64_t kMaxLinkFlagNumber = 999999;

// Characters a string[n] field holds: sizeof(Record::field) - 1.
template <std::size_t Size>
constexpr std::size_t kCapacity = Size - 1;

// Compares bytes against what the field holds: a text of exactly `capacity` bytes passes and one
// more is reported. The whole text goes into the message, so a value that must stay hidden cannot
// come through here.
void TooLong(const std::string& subject, const char* what, std::string_view text,
             std::size_t capacity, std::vector<std::string>* out) {
  if (text.size() > capacity) {
    out->push_back(subject + ": " + what + " too long for the index: " + std::string(text));
  }
}

// Both bounds are inclusive: with `high` at 999999 that value fits and 1000000 does not. A
// negative value never fits, because the renderings write no sign.
void OutOfRange(const std::string& subject, const char* flag, int64_t value, int64_t high,
                std::vector<std::string>* out) {
  if (value < 0 || value > high) {
    out->push_back(subject + ": flag " + flag +
                   " out of the index's range: " + std::to_string(value));
  }
}

// An int32_t cannot exceed INT32_MAX, so in practice only negative securities are reported here,
// for fileechos and new-area groups alike.
std::vector<std::string> FileechoFlagsMisfits(const std::string& subject,
                                              const TsFileechoFlags& flags) {
  std::vector<std::string> misfits;
  OutOfRange(subject, "-S", flags.send_security, INT32_MAX, &misfits);
  OutOfRange(subject, "-R", flags.receive_security, INT32_MAX, &misfits);
  return misfits;
}

std::string AddressOf(const TsAddress* address) {
  return address == nullptr ? std::string() : support::PrintAddress(*address);
}

}  // namespace

std::vector<std::string> SetupMisfits(const TsSetup& setup) {
  // Taken from the record itself, so the limit follows its layout: 40 addresses of 8 bytes each.
  constexpr std::size_t kHeld = sizeof(CompiledSetup::addresses) / sizeof(TsShortAddress);
  std::size_t addresses = 0;
  for (int32_t i = 0; i < support::ListCount(setup.addresses); ++i) {
    // A null item is not an address and does not count towards the limit.
    if (support::ListItem(setup.addresses, i) != nullptr) ++addresses;
  }
  if (addresses <= kHeld) return {};
  return {"Own addresses: " + std::to_string(addresses) + ", more than the index holds (" +
          std::to_string(kHeld) + ")"};
}

std::vector<std::string> DescriptionMisfits(const TsDescription& entry) {
  std::vector<std::string> misfits;
  TooLong("Description", "name", TextOf(entry.name), kCapacity<sizeof(DescriptionRecord::name)>,
          &misfits);
  return misfits;
}

// The checks are independent, so one link can yield several texts, and one value can be reported
// both as too long and for its quote. The order here is the order in which the caller receives
// them.
std::vector<std::string> LinkMisfits(const TsLink& link) {
  const std::string subject = "Link " + AddressOf(link.address);
  std::vector<std::string> misfits;
  TooLong(subject, "name", TextOf(link.name), kCapacity<sizeof(TsLinkCopy::name)>, &misfits);
  // Only the length is kept. TooLong would copy the password itself into the message.
  const std::size_t password = TextOf(link.password).size();
  if (password > kCapacity<sizeof(TsLinkCopy::password)>) {
    misfits.push_back(subject + ": password too long for the index (" + std::to_string(password) +
                      " characters)");
  }
  TooLong(subject, "groups", TextOf(link.groups), kCapacity<sizeof(TsLinkCopy::groups)>, &misfits);
  // LINKS.CIX comes back as NODE line texts, whose name starts after the line's first
  // double quote: one before it, in the password, the groups or the flavour, moves the name.
  constexpr const char* kChanged = ", which the index would give back changed";
  // Here too the message leaves the password out, while the check for the groups below shows its
  // value.
  if (TextOf(link.password).find('"') != std::string_view::npos) {
    misfits.push_back(subject + ": a double quote in the password" + kChanged);
  }
  if (TextOf(link.groups).find('"') != std::string_view::npos) {
    misfits.push_back(subject + ": a double quote in the groups" + kChanged + ": " +
                      std::string(TextOf(link.groups)));
  }
  if (link.route_flavour == '"') {
    misfits.push_back(subject + ": a double quote as the route flavour" + kChanged);
  }
  // The text can give more than six digits or a sign: +L$FFFFF is 1048575 and is reported, as is
  // +W-00005.
  OutOfRange(subject, "+L", link.flags.level, kMaxLinkFlagNumber, &misfits);
  OutOfRange(subject, "+S", link.flags.send_level, kMaxLinkFlagNumber, &misfits);
  OutOfRange(subject, "+W", link.flags.receive_level, kMaxLinkFlagNumber, &misfits);
  return misfits;
}

// A line without flags has no securities to check.
std::vector<std::string> NewAreaMisfits(const TsNewAreaGroup& group) {
  if (group.flags == nullptr) return {};
  return FileechoFlagsMisfits("Newareagroup " + AddressOf(group.uplink), *group.flags);
}

std::vector<std::string> FileechoMisfits(const TsFileecho& fileecho) {
  return FileechoFlagsMisfits("Fileecho " + std::string(TextOf(fileecho.name)), fileecho.flags);
}

}  // namespace tessera::core
