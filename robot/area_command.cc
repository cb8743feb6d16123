// area_command.cc -- one fileecho subscribed, unsubscribed, paused or resumed by a request.
#include "robot/area_command.h"

#include <algorithm>
#include <string>

#include "robot/access.h"
#include "robot/config_index.h"
#include "robot/forward.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

constexpr const char* kUnknown = "unknown fechoarea";

// A name that could carry further words into FORWARD.DAT or a LINKS line.
bool IsForged(const std::string& area) {
  return std::any_of(area.begin(), area.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void Report(Request& request, const std::string& area, const std::string& status) {
  templates::ReportItem item;
  item.area = area;
  item.status = status;
  item.aka_to_use = LinkAddress(*request.link);
  request.pending.push_back(std::move(item));
  support::Log('*', "Fileecho: " + area + " - new status: " + status);
}

// The in-memory change of an add: status preset "already linked" (a resume: the link's
// state decides first).
std::string Add(const TsLink& link, TsFileecho* fileecho, CommandMode mode) {
  const TsSubscription* subscription = FindSubscription(*fileecho, link);
  if (mode == CommandMode::kPause && subscription != nullptr) {
    if (subscription->address->flag != 0) return "already resumed";
    return LinkToArea(link, fileecho, Activity::kActive);
  }
  if (subscription != nullptr || SubscriberCount(*fileecho) >= kMaxSubscribers)
    return "already linked";
  return LinkToArea(link, fileecho, Activity::kActive);
}

std::string Remove(const TsLink& link, TsFileecho* fileecho, CommandMode mode) {
  if (FindSubscription(*fileecho, link) == nullptr) return "already unlinked";
  return UnlinkFromArea(link, fileecho, mode);
}

}  // namespace

void AreaCommand(ScanContext& context, Request& request, std::string_view text, CommandMode mode) {
  std::string name = support::Trim(text);
  if (name.empty() || name == "-" || name == "+") return;
  const bool remove = name[0] == '-';
  if (name[0] == '-' || name[0] == '+') name.erase(0, 1);
  const std::string area = support::Upper(name);
  const TsLink& link = *request.link;

  const ConfigIndex& index = context.Index();
  const std::string* file = IsForged(area) ? nullptr : index.DefiningFile(area);
  if (file == nullptr) {
    std::string status;
    if (!remove && !IsForged(area)) status = ForwardRequest(context, request, area).status;
    Report(request, area, status.empty() ? kUnknown : status);
    return;
  }
  const ConfigText* config = context.files.ForChange(*file);
  if (config == nullptr) return;
  TsFileecho* fileecho = index.Fileecho(area);
  if (!config->HasBlock(area) || fileecho == nullptr) {
    // A block that is gone from its file is rewritten as it stands; one that core did not
    // take into memory keeps its LINKS lines rather than lose them.
    if (fileecho != nullptr) context.files.MarkFile(*file);
    Report(request, area, kUnknown);
    return;
  }
  if (IsInvisibleTo(*fileecho, link)) {
    support::Log('*', "Link try access to invisible fileecho: " + area + " - access denied!");
    return;
  }
  const std::string status = remove ? Remove(link, fileecho, mode) : Add(link, fileecho, mode);
  context.files.MarkArea(*file, area);
  Report(request, area, status);
}

}  // namespace tessera::robot
