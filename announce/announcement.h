// announcement.h -- one announcement: the report items of its files, composed and posted.
#pragma once

#include <cstdint>
#include <vector>

#include "announce/announce_host.h"
#include "announce/announce_tic.h"
#include "template/report_item.h"
#include "tessera/plugin.h"

namespace tessera::announce {

inline constexpr const char* kTemplateName = "ANNOUNCE.TPL";

// The report item of one announced file. Control characters of the TIC's values become
// blanks, so that no value can start a line or a kludge of its own in the message.
templates::ReportItem ItemOf(const AnnounceTic& tic, const TsAnnounce& definition);

// Renders ANNOUNCE.TPL of the template directory over `items` into a message from
// "Tessera" at the definition's from address (echomail to "All", or netmail to "SysOp"
// at its destination), posts it into the definition's message area and disposes of it.
// Without the template the message holds the one line "Meta command: ANNOUNCE.TPL not
// found", which is logged. The break flag is off during the post. Returns the post's
// status: 0 when the message was written, else the plug-in's error number, also logged.
int32_t PostAnnouncement(const TsSetup& setup, const TsAnnounce& definition,
                         const std::vector<templates::ReportItem>& items, AnnounceHost& host);

}  // namespace tessera::announce
