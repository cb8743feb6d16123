// stored_file.cc -- what the toss does to a file once it is stored in its fileecho.
#include "toss/stored_file.h"

#include <algorithm>
#include <limits>

#include "platform/fs.h"
#include "support/crc32.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::toss {

void ProcessStoredFile(const TsSetup& setup, const FileechoSnapshot& snapshot, TicRecord* tic) {
  const std::string stored = support::JoinPath(snapshot.path, TextOf(tic->file));
  if (support::ListCount(setup.add_file) > 0 || setup.comment_file != nullptr) {
    SetCrcText(tic, support::Hex8(support::FileCrc32(stored)));
  }
  platform::DirEntry entry;
  if (platform::Stat(stored, &entry) && !entry.is_directory) {
    tic->size =
        static_cast<int32_t>(std::min<int64_t>(entry.size, std::numeric_limits<int32_t>::max()));
  }
}

}  // namespace tessera::toss
