// reports.h -- the lists a link can ask for: fileechos of the uplinks, and meta commands.
#pragma once

#include <string>

#include "robot/scan_context.h"

namespace tessera::robot {

// %AVAIL: for every uplink whose minimum level the link's +L level reaches, one pending
// item per fileecho it offers {name, "forward available", description, the uplink's
// minimum level, the uplink's address}, with a log line per uplink that offers any.
void AvailReport(ScanContext& context, Request& request);

// The link's relation to a fileecho in a meta-command list: ' ' not subscribed, '-'
// paused, else the level comparison ('&', '+', '*', '-'); '-' whenever the fileecho's
// group is not among the link's groups.
char MetaStatus(const TsLink& link, const TsFileecho& fileecho);

// A meta command "%" + name: every fileecho the link may see {name, status character,
// description, +S level, +W level, the link's address}, rendered with name + ".TPL" into a
// reply of its own, also when no fileecho qualifies. A missing template, or a name that
// is no plain template name (a separator, a dot, a blank, a wildcard or a control
// character in it), gives the one line "Meta command: " + name + " not found" and a log line.
void MetaReport(ScanContext& context, Request& request, const std::string& name);

}  // namespace tessera::robot
