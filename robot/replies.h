// replies.h -- rendering a request's results into reply files, and posting them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "robot/scan_context.h"
#include "template/report_item.h"
#include "template/sections.h"

namespace tessera::robot {

// The reply file numbered `number`: the temporary directory (TEMP; the home directory
// when TEMP is not set) + number + ".TMP".
std::string ReplyFile(const TsSetup& setup, int32_t number);

// The template `name` of the template directory; sections stay empty when it cannot be
// opened (false).
bool LoadTemplate(const TsSetup& setup, std::string_view name, templates::Sections* sections);

// Renders `items` with `sections` into the next reply file of the SCAN. A file of that name
// left over from an earlier run is removed first, so that a reply holds only its own lines.
void RenderReply(ScanContext& context, templates::Sections sections,
                 const std::vector<templates::ReportItem>& items);

enum class Produce { kWhenPending, kAlways };
// The pending items of the request rendered with `template_name` (nothing when none are
// pending, unless kAlways); nothing is pending afterwards.
void RenderPending(ScanContext& context, Request& request, std::string_view template_name,
                   Produce produce = Produce::kWhenPending);

// Posts the request's reply files in rendering order as netmail to the link, each deleted
// once posted (also when the post fails, which is logged). Files of earlier requests are
// never sent to this one's link.
// False when a reply could not be posted (logged).
bool PostReplies(ScanContext& context, const Request& request);

}  // namespace tessera::robot
