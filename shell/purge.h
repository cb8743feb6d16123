// purge.h -- deleting passthrough files that no outbound queue holds any more.
#pragma once

#include "shell/mailer.h"
#include "shell/plugin_table.h"
#include "tessera/plugin.h"

namespace tessera::shell {

// PURGE: walks passtrou.dat in the home directory, asks the mailer's purge function
// whether each file of a passthrough fileecho is still queued for any own address, erases
// the files no queue holds ("%" log line, ERASE or MISSED) and keeps the live ones
// (LIVE). An entry whose file name is not a plain name (a separator, a drive, "." or "..",
// or none) or whose fileecho has no directory is logged with "!" and dropped, deleting
// nothing. The new passtrou.dat holds the live entries only; it is written beside the old
// one and renamed over it, and removed when no entry is left. In receive-only mode, when
// the mailer has no purge function, or when no fileecho is configured, nothing is checked
// and passtrou.dat stays as it is.
void Purge(const TsSetup& setup, const PluginTable& plugins, const MailerFunctions& mailer);

}  // namespace tessera::shell
