// jam_message.cc -- converting between messages and JAM headers with subfields.
#include "plugins/vellum/jam_message.h"

#include <array>

#include "platform/clock.h"
#include "plugins/vellum/attributes.h"
#include "plugins/vellum/kludges.h"
#include "plugins/vellum/message_base.h"
#include "plugins/vellum/message_text.h"
#include "support/address.h"
#include "support/text.h"

namespace tessera::vellum {
namespace {

constexpr std::size_t kFieldLimit = 100;   // names, subject, addresses, ids
constexpr std::size_t kKludgeLimit = 255;  // other kludges
constexpr std::string_view kSeenBy = "SEEN-BY:";

// Kludges rebuilt in front of the text on reading, by subfield id.
struct KludgeName {
  uint16_t id;
  const char* keyword;  // with its separator
};
constexpr std::array<KludgeName, 5> kKludgeNames{{
    {kJamMsgid, "MSGID: "},
    {kJamReplyId, "REPLY: "},
    {kJamPid, "PID: "},
    {kJamFlags, "FLAGS "},
    {kJamKludge, ""},
}};

void AddField(JamMessageHeader* header, uint16_t id, std::string_view data, std::size_t limit) {
  if (!data.empty()) header->subfields.push_back({id, std::string(data.substr(0, limit))});
}

// FLAGS words with a JAM bit go into the attribute; the others stay a FLAGS subfield.
std::string SplitFlags(const std::string& flags, uint32_t* attribute) {
  std::string rest;
  support::Words words(flags);
  for (std::string word = words.First(); !word.empty(); word = words.Next()) {
    uint32_t bit = JamBitsOf(word);
    if (bit != 0) {
      *attribute |= bit;
      continue;
    }
    if (!rest.empty()) rest += ' ';
    rest += word;
  }
  return rest;
}

// Moves one body line into a subfield when it is a kludge or SEEN-BY line; false for a
// text line.
bool TakeKludge(const std::string& line, JamPost* post, bool* has_msgid) {
  JamMessageHeader& header = post->header;
  std::string value;
  if (line.starts_with(kSeenBy)) {
    AddField(&header, kJamSeenBy, support::Trim(line.substr(kSeenBy.size())), kKludgeLimit);
    return true;
  }
  if (line.empty() || line[0] != kKludgeStart) return false;
  if (KludgeValue(line, "INTL", &value) || KludgeValue(line, "FMPT", &value) ||
      KludgeValue(line, "TOPT", &value)) {
    return true;
  }
  if (KludgeValue(line, "MSGID", &value)) {
    if (*has_msgid) return true;
    *has_msgid = true;
    header.msgid_crc = JamCrc(value);
    AddField(&header, kJamMsgid, value, kFieldLimit);
  } else if (KludgeValue(line, "REPLY", &value)) {
    header.reply_crc = JamCrc(value);
    AddField(&header, kJamReplyId, value, kFieldLimit);
  } else if (KludgeValue(line, "PID", &value)) {
    AddField(&header, kJamPid, value, 40);
  } else if (KludgeValue(line, "FLAGS", &value)) {
    AddField(&header, kJamFlags, SplitFlags(value, &header.attribute), kKludgeLimit);
  } else if (KludgeValue(line, "PATH", &value)) {
    AddField(&header, kJamPath, value, kKludgeLimit);
  } else {
    AddField(&header, kJamKludge, support::Trim(line.substr(1)), kKludgeLimit);
  }
  return true;
}

TsStoredAddress AddressOf(const std::string& text) {
  TsStoredAddress address{};
  if (!support::ParseAddress(text, &address)) address = TsStoredAddress{};
  return address;
}

// Days from 1 January 1970 to the given date of the Gregorian calendar.
int64_t DaysSince1970(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t year_of_era = year - era * 400;
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

}  // namespace

JamPost JamPostFor(const Message& message, MessageKind kind) {
  JamPost post;
  JamMessageHeader& header = post.header;
  header.date_written = JamNow();
  AddField(&header, kJamOriginAddress, FtnAddressText(message.from, Domain::kAdd), kFieldLimit);
  if (kind == MessageKind::kNetmail) {
    AddField(&header, kJamDestinationAddress, FtnAddressText(message.to, Domain::kAdd),
             kFieldLimit);
  }
  AddField(&header, kJamSenderName, message.from_name, kFieldLimit);
  AddField(&header, kJamReceiverName, message.to_name, kFieldLimit);
  AddField(&header, kJamSubject, message.subject, kFieldLimit);

  bool has_msgid = false;
  std::vector<std::string> lines;
  for (const std::string& line : message.body)
    if (!TakeKludge(line, &post, &has_msgid)) lines.push_back(line);
  if (!has_msgid && message.from.zone != 0) {
    TakeKludge(std::string(1, kKludgeStart) + "MSGID: " + NewMsgid(message.from), &post,
               &has_msgid);
  }
  if (kind == MessageKind::kEchomail) AddEchomailTail(&lines, message.from_name, message.from);
  post.text = JoinLines(lines);

  header.attribute |= JamBitsOf(message.attributes);
  header.attribute |= kind == MessageKind::kNetmail ? kJamTypeNet : kJamTypeEcho;
  if (PostIsLocal(message)) header.attribute = (header.attribute | kJamLocal) & ~kJamSent;
  post.to_crc = JamCrc(message.to_name);
  return post;
}

Message MessageFromJam(const JamMessageHeader& header, const std::string& text) {
  Message message;
  std::vector<std::string> tail;
  for (const JamSubfield& field : header.subfields) {
    switch (field.id) {
      case kJamOriginAddress:
        message.from = AddressOf(field.data);
        break;
      case kJamDestinationAddress:
        message.to = AddressOf(field.data);
        break;
      case kJamSenderName:
        message.from_name = field.data;
        break;
      case kJamReceiverName:
        message.to_name = field.data;
        break;
      case kJamSubject:
        message.subject = field.data;
        break;
      case kJamSeenBy:
        tail.push_back(std::string(kSeenBy) + " " + field.data);
        break;
      case kJamPath:
        tail.push_back(std::string(1, kKludgeStart) + "PATH: " + field.data);
        break;
      default:
        for (const KludgeName& name : kKludgeNames)
          if (name.id == field.id)
            message.body.push_back(std::string(1, kKludgeStart) + name.keyword + field.data);
    }
  }
  for (std::string& line : SplitLines(text)) message.body.push_back(std::move(line));
  for (std::string& line : tail) message.body.push_back(std::move(line));
  message.attributes = JamWordsOf(header.attribute);
  return message;
}

uint32_t JamNow() {
  platform::LocalTime now = platform::Now();
  int64_t days = DaysSince1970(now.year, now.month, now.day);
  return static_cast<uint32_t>(days * 86400 + now.hour * 3600 + now.minute * 60 + now.second);
}

}  // namespace tessera::vellum
