// sync.h -- the durability barrier: what has been written so far reaches stable storage.
//
// A process that is killed (SIGKILL, a crash) loses nothing it has written: the kernel
// keeps it. Only a power cut or a kernel crash can, so writers do not sync each line or
// file. A unit of work ends with one barrier before its source is removed: the toss calls
// SyncFileSystems once per TIC, with the directories that TIC wrote to (home for the dupe
// base, passtrou.dat and the mailer's spool; the outbound with its flow files and TICs;
// the fileecho), after the distribution and before the TIC leaves the inbound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessera::platform {

// Flushes each file system that holds one of `paths` to stable storage, once however
// many of the paths it holds (Linux: syncfs; other systems: sync). A path that does not
// exist counts by its nearest existing parent. False when a file system could not be
// flushed (see LastError()); the others are flushed all the same.
bool SyncFileSystems(const std::vector<std::string>& paths);

// The same for one path.
bool SyncFileSystem(std::string_view path);

}  // namespace tessera::platform
