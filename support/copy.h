// copy.h -- the one routine that copies and moves stored files, with SureSwap replacement.
#pragma once

#include <string_view>

namespace tessera::support {

// The two setup switches that shape a copy (NOSURESWAP and NORENAME clear them).
struct CopySettings {
  bool sure_swap = true;  // replace masks are applied, behind the wildcard guard
  bool rename = true;     // a move is done by renaming when the file system allows
};

enum class CopyMode { kCopy, kMove };
enum class Overwrite { kNo, kYes };

// Copies (or moves) `source` to `destination`. Before the copy, files of the
// destination's directory matching `replace_mask` are deleted (SureSwap). Unless
// `overwrite` is kYes, an existing destination is replaced only when the upper-cased
// `link_flags` (the rendering of the sending link's flags) contain "+R"; an empty mask
// then becomes the destination's name. A move renames when renaming is allowed and the
// rename succeeds; otherwise it copies, syncs the copy and deletes the source only when
// the sizes are equal. Every failure logs a line with mark "!" ending in
// " [Open: " + open-file count, sets the copy-failed flag and returns false; the source
// is then still in place.
bool Copy(std::string_view source, std::string_view destination, std::string_view replace_mask,
          CopyMode mode, Overwrite overwrite, std::string_view link_flags,
          const CopySettings& settings);

// Deletes the files of `directory` matching `mask` (hidden files and directories are
// left alone), each deletion or failure logged. With SureSwap off it logs "SureSwap(tm)
// disabled!" (mark "D") and deletes nothing. A mask made only of "*", "?" and ".", one
// beginning "*." or one containing "????????" would clear whole directories: it is
// refused with "SureSwap(tm): *.* detected, replace skipped!" (mark "!"). A file that
// resolves to the path `keep` (the file being copied) is never deleted.
void SureSwap(std::string_view directory, std::string_view mask, const CopySettings& settings,
              std::string_view keep = {});

// The process-wide copy-failed flag: set by every failed Copy, cleared only here.
bool CopyFailed();
void ClearCopyFailed();

}  // namespace tessera::support
