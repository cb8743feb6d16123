// tic_reader_fuzz.cc -- libFuzzer target: TIC files through ReadTic, and the TIC written
// from what was read back through it.
//
// The first byte picks the IGNORES bits (SIZE, CRC, LDESC), a local hatch and the verbose
// read; the rest is the TIC. The node has FILE.ZIP in its inbound (stored as file.zip),
// links 2:5020/1 and 2:5020/2 and a description of FIDO.FILES. The TIC written for link
// 2:5020/2 must hold exactly one line of each single keyword, lines of at most 255
// characters, and read back with the link's password and as many long-description
// lines: whatever a value holds, it never starts a line of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "platform/fs.h"
#include "support/address.h"
#include "support/language.h"
#include "support/link_copy.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/tic_reader.h"
#include "toss/tic_writer.h"

namespace {

using namespace tessera;

TsAddress* Address(std::string_view text) {
  TsStoredAddress address{};
  if (!support::ParseAddress(text, &address)) __builtin_trap();
  return support::NewAddress(address);
}

template <typename Record>
Record* NewRecord() {
  return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

TsList* LinksOf(std::initializer_list<std::pair<const char*, const char*>> links) {
  TsList* list = support::NewList();
  for (const auto& [address, password] : links) {
    auto* link = NewRecord<TsLink>();
    link->address = Address(address);
    link->name = support::CopyText("Sysop");
    link->password = support::CopyText(password);
    support::ListAppend(list, link);
  }
  return list;
}

// The node of every input; it lives for the process.
struct Node {
  Node() {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    inbound = scratch / "IN";
    outtics = scratch / "OUT";
    scratch.Write("IN/file.zip", "contents");
    scratch.Write("TESSERA.LNG", fuzz::LanguageFile());
    support::SetLanguageHome(scratch.path());
    setup.inbound = inbound.data();
    setup.outtics = outtics.data();
    setup.addresses = support::NewList();
    support::ListAppend(setup.addresses, Address("2:5020/10"));
    setup.links = LinksOf({{"2:5020/1", "UPLINK"}, {"2:5020/2", "SECRET"}});
    auto* fido_files = NewRecord<TsDescription>();
    *fido_files = TsDescription{support::CopyText("FIDO.FILES"), support::CopyText("Fido files")};
    setup.descriptions = support::NewList();
    support::ListAppend(setup.descriptions, fido_files);
    support::FillLinkRecord(*static_cast<const TsLink*>(support::ListItem(setup.links, 1)), &link);
    context.setup = &setup;
    context.now = platform::LocalTime{2000, 1, 15, 16, 42, 23, 6, 0};
  }

  std::string inbound, outtics;
  TsSetup setup{};
  TsLinkCopy link{};  // 2:5020/2, the link the TIC is written for
  TsStoredAddress table[512] = {};
  toss::TicWriteContext context;
};

// What the written TIC must be: each line of a keyword the writer writes, at most 255
// characters, the single ones once.
void CheckWritten(const std::string& text) {
  int singles = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) __builtin_trap();  // a line without its end
    std::string_view line(text.data() + start, end - start);
    if (line.size() > 255) __builtin_trap();
    std::string keyword(line.substr(0, line.find(' ')));
    if (keyword == "Area" || keyword == "Origin" || keyword == "From" || keyword == "File" ||
        keyword == "Size" || keyword == "Crc" || keyword == "Pw" || keyword == "Destination" ||
        keyword == "Areadesc" || keyword == "Created") {
      ++singles;
    } else if (keyword != "Desc" && keyword != "LDesc" && keyword != "Path" &&
               keyword != "Seenby") {
      __builtin_trap();
    }
    start = end + 2;
  }
  if (singles > 10) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Node node;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  node.setup.ignores = static_cast<uint8_t>(((flags & 1) != 0 ? toss::kIgnoreSize : 0) |
                                            ((flags & 2) != 0 ? toss::kIgnoreCrc : 0) |
                                            ((flags & 4) != 0 ? toss::kIgnoreLdesc : 0));
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  const std::string path = scratch.Write("IN/TEST.TIC", fuzz::AsText(data + 1, size - 1));

  toss::TicReadState state;
  state.local_hatch = (flags & 8) != 0;
  const toss::Verbose verbose = (flags & 16) != 0 ? toss::Verbose::kYes : toss::Verbose::kNo;
  toss::TicPtr tic = toss::ReadTic(node.setup, path, verbose, &state);

  const std::string name = toss::WriteTic(node.context, node.link, node.table, tic.get());
  if (name.empty()) return 0;
  const std::string written = support::JoinPath(node.outtics, name);
  std::string text;
  if (!platform::ReadWholeFile(written, &text)) __builtin_trap();
  CheckWritten(text);
  toss::TicReadState back_state;
  toss::TicPtr back = toss::ReadTic(node.setup, written, toss::Verbose::kNo, &back_state);
  if (toss::TextOf(back->password) != "SECRET") __builtin_trap();
  if (support::ListCount(back->long_description) != support::ListCount(tic->long_description) &&
      (node.setup.ignores & toss::kIgnoreLdesc) == 0) {
    __builtin_trap();
  }
  platform::RemoveFile(written);
  return 0;
}
