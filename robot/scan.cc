// scan.cc -- SCAN: the netmail area read for requests to the robot.
#include "robot/scan.h"

#include <string>

#include "platform/console.h"
#include "robot/request.h"
#include "robot/scan_context.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

namespace console = platform::console;

// Walks the netmail area by message number and passes each unread message for the robot to
// HandleRequest. A single TsMessage serves as the cursor: ReadNext raises its number past the
// gaps, then reads the message found there. One ScanContext lasts for the whole loop, so the
// requests share its index, files and reply counter. Of the two host results named here,
// kNoMessage means try the next number and kEnd finishes the scan.
constexpr int32_t kNoMessage = 4;
constexpr int32_t kEnd = 5;

// Compares exactly, so the caller passes the name in upper case: "tessera" arrives as "TESSERA".
bool IsRobotName(const TsSetup& setup, const std::string& name) {
  for (int32_t i = 0; i < support::ListCount(setup.robot_names); ++i) {
    if (name == support::TextOf(static_cast<const char*>(support::ListItem(setup.robot_names, i))))
      return true;
  }
  return false;
}

// The own address the message is sent to; zone 0 when it is none of them.
TsStoredAddress OwnAddressOf(const TsSetup& setup, const TsMessage& message) {
  TsStoredAddress to{};
  if (!support::ParseAddress(support::TextOf(message.to_address), &to)) return TsStoredAddress{};
  for (int32_t i = 0; i < support::ListCount(setup.addresses); ++i) {
    const auto* own = static_cast<const TsAddress*>(support::ListItem(setup.addresses, i));
    if (support::SameAddress(support::ToStored(*own), to)) return support::ToStored(*own);
  }
  return TsStoredAddress{};
}

// `to` is written only after the first two tests pass, and can then still be the zone 0 value, so
// it counts only when the result is true.
bool IsForTheRobot(const TsSetup& setup, const TsMessage& message, TsStoredAddress* to) {
  if (support::TextOf(message.attributes).find("RCV") != std::string::npos) return false;
  if (!IsRobotName(setup, support::Upper(support::TextOf(message.to_name)))) return false;
  *to = OwnAddressOf(setup, message);
  return to->zone != 0;
}

// The next message: past the gaps by their headers, then read whole.
int32_t ReadNext(RobotHost& host, TsMessage* message) {
  if (message->body != nullptr) host.DisposeMessage(message);
  ++message->number;
  int32_t result = host.ReadHeader(message);
  // With messages 2 and 40, the numbers 3 to 39 each cost one header read and no body. The loop
  // also stops at kEnd; the ReadMessage below then reports the end to the caller.
  while (result == kNoMessage) {
    ++message->number;
    result = host.ReadHeader(message);
  }
  return host.ReadMessage(message);
}

}  // namespace

void ScanNetmail(TsSetup& setup, TsList* lines, RobotHost& host) {
  support::Log('+', "Scanning library started ...");
  console::Write("Starting scan of your netmail...");
  console::EndLine();
  ScanContext context(setup, lines, host);
  TsMessage message{};
  message.directory = setup.netmail;
  message.base_type[0] = 2;
  message.base_type[1] = 'N';
  message.base_type[2] = 'F';
  // Number 0 lies below the first message, so the loop starts with a plain ReadMessage and leaves
  // the stepping to ReadNext.
  message.number = 0;
  message.main_zone = setup.main_zone;

  for (int32_t result = host.ReadMessage(&message); result != kEnd;
       result = ReadNext(host, &message)) {
    console::Write("Scanning " + std::to_string(message.number) + ".MSG ");
    TsStoredAddress to{};
    if (IsForTheRobot(setup, message, &to)) HandleRequest(context, &message, to);
    // Called for requests and other messages alike, because each has begun a console line above.
    host.MessageDone();
  }
  host.DisposeMessage(&message);
  support::Log('+', "Scanning library stopped.");
}

}  // namespace tessera::robot
