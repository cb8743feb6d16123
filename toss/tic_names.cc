// tic_names.cc -- names for the TIC files the system writes.
#include "toss/tic_names.h"

#include "platform/fs.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::toss {

std::string DrawTicName() { return "QZ" + support::RandomName(6) + ".TIC"; }

std::string NewTicName(std::string_view directory, const std::function<std::string()>& draw) {
  platform::DirEntry entry;
  for (;;) {
    std::string name = draw ? draw() : DrawTicName();
    if (!platform::Stat(support::JoinPath(directory, name), &entry)) return name;
  }
}

}  // namespace tessera::toss
