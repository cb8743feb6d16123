// squish_message.cc -- converting between messages and Squish frame data.
#include "plugins/vellum/squish_message.h"

#include <algorithm>
#include <vector>

#include "plugins/vellum/attributes.h"
#include "plugins/vellum/kludges.h"
#include "plugins/vellum/message_base.h"
#include "plugins/vellum/message_text.h"
#include "plugins/vellum/stored_message.h"

namespace tessera::vellum {
namespace {

// Turns a message into the bytes of a frame and back. On the way out, SquishFrameFor sorts the
// kludges that open the body into the control part, leaves the other lines as text, and puts both
// behind a fixed header. On the way in, MessageFromSquishHeader fills the names, attributes and
// addresses, and AddSquishBody appends the kludges and then the text lines to the body.
bool IsKludge(const std::string& line) { return !line.empty() && line[0] == kKludgeStart; }

// Only the match counts; `value` is there because KludgeValue needs somewhere to put it.
bool IsAddressKludge(const std::string& line) {
  std::string value;
  return KludgeValue(line, "INTL", &value) || KludgeValue(line, "FMPT", &value) ||
         KludgeValue(line, "TOPT", &value);
}

SquishNetAddress NetAddressOf(const TsStoredAddress& address) {
  return {address.zone, address.net, address.node, address.point};
}

TsStoredAddress StoredAddressOf(const SquishNetAddress& address, uint16_t main_zone) {
  TsStoredAddress stored{};
  // A stored zone of 0 gives way to the main zone: 0:10/20 with main zone 2 becomes 2:10/20.
  stored.zone = address.zone != 0 ? address.zone : main_zone;
  stored.net = address.net;
  stored.node = address.node;
  stored.point = address.point;
  stored.flag = 1;
  return stored;
}

}  // namespace

SquishStamp SquishStampOf(const platform::LocalTime& time) {
  // The year has seven bits, so years outside 1980 to 2107 are held at the nearer end and cannot
  // spill over.
  const int year = std::clamp(time.year - 1980, 0, 127);
  // 5 March 2024 gives 5 + 3 * 32 + 44 * 512 = 22629. Seconds are kept in steps of two, so 31 is
  // stored as 15.
  return {static_cast<uint16_t>(time.day | time.month << 5 | year << 9),
          static_cast<uint16_t>(time.second / 2 | time.minute << 5 | time.hour << 11)};
}

SquishFrameData SquishFrameFor(const Message& message, MessageKind kind, uint32_t uid,
                               const platform::LocalTime& now) {
  SquishMessageHeader header{};
  uint32_t attributes = FtsBitsOf(message.attributes);
  // A local post always gets the local bit and loses the sent bit, whatever the message carried.
  if (PostIsLocal(message)) attributes = (attributes | kFtsLocal) & ~uint32_t{kFtsSent};
  header.attributes = attributes | kSquishUidValid;
  SetFieldText(header.from, sizeof header.from, message.from_name);
  SetFieldText(header.to, sizeof header.to, message.to_name);
  SetFieldText(header.subject, sizeof header.subject, message.subject);
  header.origin = NetAddressOf(message.from);
  if (kind == MessageKind::kNetmail) header.destination = NetAddressOf(message.to);
  header.written = header.arrived = SquishStampOf(now);
  header.uid = uid;
  SetFieldText(header.ftsc_date, sizeof header.ftsc_date, StoredDate(now));

  std::string control;
  std::vector<std::string> lines;
  bool in_front = true, has_msgid = false;
  std::string value;
  for (const std::string& line : message.body) {
    // Looked for in every line, so a MSGID further down the body also keeps a second one from
    // being made.
    has_msgid = has_msgid || KludgeValue(line, "MSGID", &value);
    // Once false it stays false: in a body of PID kludge, "Hi" and another kludge, only the PID
    // goes to the control part and the last kludge stays in the text.
    in_front = in_front && IsKludge(line);
    if (!in_front) {
      lines.push_back(line);
    } else if (!IsAddressKludge(line)) {
      // No separator is needed, since each kludge begins with the start character at which
      // AddSquishBody splits.
      control += line;
    }
  }
  if (!has_msgid && message.from.zone != 0) {
    control.insert(0, std::string(1, kKludgeStart) + "MSGID: " + NewMsgid(message.from));
  }
  // The closing NUL counts in `control_length`; without kludges the control part is empty and its
  // length 0.
  if (!control.empty()) control += '\0';
  if (kind == MessageKind::kEchomail) AddEchomailTail(&lines, message.from_name, message.from);

  SquishFrameData data;
  data.bytes = EncodeRecord(header) + control + JoinLines(lines) + std::string(1, '\0');
  data.control_length = static_cast<uint32_t>(control.size());
  // Of the name as stored, cut to its field.
  data.hash = SquishHash(FieldText(header.to, sizeof header.to)) |
              ((attributes & kFtsReceived) != 0 ? kSquishReceivedHash : 0);
  return data;
}

Message MessageFromSquishHeader(const SquishMessageHeader& header, MessageKind kind,
                                uint16_t main_zone) {
  Message message;
  message.from_name = FieldText(header.from, sizeof header.from);
  message.to_name = FieldText(header.to, sizeof header.to);
  message.subject = FieldText(header.subject, sizeof header.subject);
  message.attributes = FtsWordsOf(static_cast<uint16_t>(header.attributes & 0xFFFF));
  message.from = StoredAddressOf(header.origin, main_zone);
  // For other kinds `to` is left as a new Message has it.
  if (kind == MessageKind::kNetmail) message.to = StoredAddressOf(header.destination, main_zone);
  return message;
}

void AddSquishBody(std::string_view control, std::string_view text, Message* message) {
  // Anything before the first start character is skipped.
  std::size_t start = control.find(kKludgeStart);
  while (start != std::string_view::npos) {
    std::size_t end = control.find(kKludgeStart, start + 1);
    std::string_view kludge =
        control.substr(start, end == std::string_view::npos ? end : end - start);
    // The length 3 is needed because the set itself begins with a NUL, where a plain literal would
    // end.
    kludge = kludge.substr(0, kludge.find_first_of(std::string_view("\0\r\n", 3)));
    // A start character with nothing after it is dropped.
    if (kludge.size() > 1) message->body.emplace_back(kludge);
    start = end;
  }
  for (std::string& line : SplitLines(text)) message->body.push_back(std::move(line));
}

}  // namespace tessera::vellum
