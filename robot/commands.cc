// commands.cc -- the robot's commands: one body line of an authenticated request.
#include "robot/commands.h"

#include <string>
#include <vector>

#include "robot/access.h"
#include "robot/area_command.h"
#include "robot/config_index.h"
#include "robot/replies.h"
#include "robot/reports.h"
#include "robot/subscriptions.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

// Tells apart the forms a body line can take and turns each into area commands, a report or a
// rendering of pending replies. RunCommand tests the forms in a fixed order, so a line reaches the
// later, looser tests only after the named commands have failed. The pause, resume and %ALL forms
// go through Each or All, which gather fileecho names and then hand them one by one to AreaCommand
// with a sign in front. A plain fileecho line renders nothing, so its item stays pending in the
// request until a line with a percent sign comes.
constexpr const char* kAreafix = "AREAFIX.TPL";

void LogOperation(const Request& request, std::string_view operation) {
  support::Log('*', LinkAddress(*request.link) + " request " + std::string(operation) +
                        " operation, run it.");
}

// Every fileecho the link is subscribed to, active or paused, in configuration order.
std::vector<std::string> FileechosOf(const TsSetup& setup, const TsLink& link) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i) {
    const auto* fileecho = static_cast<const TsFileecho*>(support::ListItem(setup.fileechos, i));
    if (fileecho->name != nullptr && FindSubscription(*fileecho, link) != nullptr)
      names.push_back(fileecho->name);
  }
  return names;
}

// Pausing and resuming share one mode; the sign alone tells them apart, '-' to pause and '+' to
// resume. The names are copied before the first AreaCommand runs, so a command that changes
// subscriptions cannot disturb the walk over them.
void Each(ScanContext& context, Request& request, char sign, CommandMode mode) {
  for (const std::string& name : FileechosOf(context.setup, *request.link))
    AreaCommand(context, request, sign + name, mode);
}

// Every fileecho of the link's groups (and of `groups`, when given) that its levels reach
// and that it may see.
void All(ScanContext& context, Request& request, char sign, const std::string& groups) {
  const TsLink& link = *request.link;
  std::vector<std::string> names;
  for (int32_t i = 0; i < support::ListCount(context.setup.fileechos); ++i) {
    const auto* fileecho =
        static_cast<const TsFileecho*>(support::ListItem(context.setup.fileechos, i));
    if (fileecho->name == nullptr || !GroupOccursIn(*fileecho, GroupsOf(link))) continue;
    // The group argument narrows the link's own groups and cannot widen them, because the fileecho
    // has already passed the test against GroupsOf.
    if (!groups.empty() && !GroupOccursIn(*fileecho, groups)) continue;
    if (LevelMode(link, *fileecho) == '-' || IsInvisibleTo(*fileecho, link)) continue;
    names.push_back(fileecho->name);
  }
  for (const std::string& name : names)
    AreaCommand(context, request, sign + name, CommandMode::kNormal);
}

}  // namespace

void RunCommand(ScanContext& context, Request& request, std::string_view text) {
  const std::string line = support::Trim(text);
  const std::string upper = support::Upper(line);
  support::Words words(line);
  const std::string first = words.First();

  // This form and the two after it must be the whole line: "%AVAIL X" matches none of them and
  // ends up below as a meta command.
  if (upper == "%AVAIL") {
    LogOperation(request, "%AVAIL");
    AvailReport(context, request);
    RenderPending(context, request, "AVAIL.TPL", Produce::kAlways);
  } else if (upper == "%PAUSE") {
    LogOperation(request, "%PAUSE");
    Each(context, request, '-', CommandMode::kPause);
    RenderPending(context, request, kAreafix);
  } else if (upper == "%RESUME" || upper == "%UNPAUSE") {
    LogOperation(request, "%RESUME");
    Each(context, request, '+', CommandMode::kPause);
    RenderPending(context, request, kAreafix);
  } else if (first == "%ALL" || first == "+*" || first == "+%ALL" || first == "-%ALL" ||
             first == "-*") {
    LogOperation(request, "%ALL");
    // "-* B" gives the sign '-' and the groups "B"; "%ALL" begins with neither sign and so counts
    // as '+'.
    All(context, request, first[0] == '-' ? '-' : '+', words.Next());
    RenderPending(context, request, kAreafix);
  } else if (line.find('%') == std::string::npos) {
    AreaCommand(context, request, line, CommandMode::kNormal);
  } else if (line[0] == '%') {
    // Items left by earlier fileecho lines are rendered first, so they do not mix with what the
    // meta report produces.
    RenderPending(context, request, kAreafix);
    LogOperation(request, line);
    MetaReport(context, request, line.substr(1));
  } else {
    RenderPending(context, request, kAreafix);
  }
}

}  // namespace tessera::robot
