// request.cc -- one netmail to the robot, from its sender's check to its kill.
#include "robot/request.h"

#include <cstdlib>
#include <string>

#include "robot/commands.h"
#include "robot/config_index.h"
#include "robot/refusals.h"
#include "robot/replies.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

// Ctrl-Break stays off from the first change of the request until it is finished.
class BreakGuard {
 public:
  // The constructor and destructor pair the two calls on every way out of a scope. Copying is
  // deleted because a copy would restore the break a second time.
  explicit BreakGuard(RobotHost& host) : host_(host) { host_.DisableBreak(); }
  ~BreakGuard() { host_.RestoreBreak(); }
  BreakGuard(const BreakGuard&) = delete;
  BreakGuard& operator=(const BreakGuard&) = delete;

 private:
  RobotHost& host_;
};

void Kill(ScanContext& context, TsMessage* message) {
  support::Log('*', "Kill message: " + std::to_string(message->number) + ".MSG");
  context.host.KillMessage(message);
}

// +P: the request stays, written anew with the received mark, so later scans skip it.
void Keep(ScanContext& context, TsMessage* message) {
  // The message's own text is set aside rather than freed, since the handle gets it back below.
  char* read = message->attributes;
  char* marked = support::CopyText((support::TextOf(read) + " RCV").c_str());
  message->attributes = marked;
  context.host.KillMessage(message);
  context.host.PostMessage(message);
  // The original goes back before the marked copy is freed, so the handle does not keep a pointer
  // to freed memory.
  message->attributes = read;
  std::free(marked);
}

void RunBody(ScanContext& context, Request& request, const TsMessage& message) {
  for (int32_t i = 0; i < support::ListCount(message.body); ++i) {
    const std::string line = support::Trim(
        support::TextOf(static_cast<const char*>(support::ListItem(message.body, i))));
    // Kludges are recognised after trimming. An empty line is not skipped here and reaches
    // RunCommand.
    if (!line.empty() && line[0] == '\x01') continue;
    if (line.starts_with("---")) return;
    RunCommand(context, request, line);
  }
}

}  // namespace

void HandleRequest(ScanContext& context, TsMessage* message, const TsStoredAddress& to) {
  Request request;
  request.to = to;
  // A sender that cannot be parsed is treated like zone 0: no log line, no answer, and the message
  // stays where it is.
  if (!support::ParseAddress(support::TextOf(message->from_address), &request.from) ||
      request.from.zone == 0)
    return;
  // Set up after the sender check, so a message left alone does not touch the break state; from
  // here on it covers each return, the refusals included.
  BreakGuard guard(context.host);
  request.link = FindLink(context.setup, request.from);
  if (request.link == nullptr) {
    support::Log('I', "Request from " + support::PrintAddress(request.from) + " [unknown link]");
    RefuseUnknownLink(context, request.from);
    support::Log('*', "Unknown link request audit. Ignored!");
    Kill(context, message);
    return;
  }
  const TsLink& link = *request.link;
  support::Log('I', "Request from " + LinkAddress(link));
  // Both sides are raised to upper case, so "secret" matches SECRET.
  if (support::Upper(support::TextOf(message->subject)) !=
      support::Upper(support::TextOf(link.password))) {
    RefuseWrongPassword(context, request.from);
    support::Log('*', "Link send incorrect password. Ignored!");
    Kill(context, message);
    return;
  }

  // Must be taken before the commands run, because some of them render replies at once. If earlier
  // requests used numbers 0 and 1, this one starts at 2 and PostReplies leaves theirs alone.
  request.first_reply = context.reply_counter;
  RunBody(context, request, *message);
  // Picks up results that no command has rendered yet. It has to come before PostReplies, which
  // sends the files that exist by then.
  RenderPending(context, request, "AREAFIX.TPL");
  // Writing and answering are separate statements, so the replies go out even when the files could
  // not be written. If both fail, the log line below names the writing.
  const bool written = context.files.WriteChanges(context.Index());
  const bool answered = PostReplies(context, request);
  // Not lost to a full disk: the next scan runs it again.
  if (!written || !answered) {
    support::Log(
        '!', "Request " + std::to_string(message->number) + ".MSG kept for the next scan: " +
                 (written ? "a reply could not be posted" : "its changes could not be written"));
    return;
  }
  // Reached when both steps succeeded, so a request is killed or marked no earlier than its
  // changes are on disk.
  if (link.flags.p == 0) {
    Kill(context, message);
  } else {
    Keep(context, message);
  }
}

}  // namespace tessera::robot
