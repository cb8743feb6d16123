// tic_reader.cc -- reading a TIC file into a TIC record.
#include "toss/tic_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/fs.h"
#include "support/address.h"
#include "support/crc32.h"
#include "support/file_access.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "support/text.h"
#include "toss/path_entry.h"

namespace tessera::toss {
namespace {

// Turns the text of a TIC into a record one line at a time: Read opens the file, Line picks a
// handler by the first word, and the handler stores its value in tic_. Line order matters in
// places: AREADESC looks at the area read so far, a computed CRC needs the file name, and DESC and
// LDESC feed one shared list. Problems go through Error into the caller's state and reading goes
// on. After the last line the file's size is measured and, for a verbose read, the error and
// summary are logged.
constexpr std::string_view kDefaultAreaDescription = "Description automatically added by Tessera";

// Where the value of the keywords that keep their case starts in the raw line.
constexpr std::size_t kAreaDescStart = 9;
constexpr std::size_t kDescStart = 5;
// Counts the keyword and one space from the start of the line: "LDesc " is 6 characters, so the
// text of "LDesc x" begins at index 6.
constexpr std::size_t kLongDescStart = 6;

// A missing name compares as an empty one, because strcmp must not be given null.
const char* NameOf(const void* description) {
  const char* name = static_cast<const TsDescription*>(description)->name;
  return name == nullptr ? "" : name;
}

// The order CORE.DLL keeps the description list in: names compared byte by byte.
int CompareDescriptionNames(const void* a, const void* b) {
  return std::strcmp(NameOf(a), NameOf(b));
}

// The description list entry of `area`, or nullptr when the area is not listed.
const TsDescription* ListedDescription(const TsSetup& setup, const std::string& area) {
  if (setup.descriptions == nullptr) return nullptr;
  TsDescription key{const_cast<char*>(area.c_str()), nullptr};
  // The search holds only while the list is sorted by this same comparison. The key needs no
  // description, since only names are compared.
  int32_t index = support::ListFindSorted(setup.descriptions, &key, CompareDescriptionNames);
  if (index < 0) return nullptr;
  return static_cast<const TsDescription*>(support::ListItem(setup.descriptions, index));
}

// Scans the links until one address matches; a link without an address is passed over before the
// pointer is followed.
bool IsLink(const TsSetup& setup, const TsStoredAddress& address) {
  for (int32_t i = 0; i < support::ListCount(setup.links); ++i) {
    const auto* link = static_cast<const TsLink*>(support::ListItem(setup.links, i));
    if (link->address != nullptr &&
        support::SameAddress(support::ToStored(*link->address), address)) {
      return true;
    }
  }
  return false;
}

// The length test keeps substr from throwing on a line shorter than `start`: "Desc" with start 5
// gives an empty text.
std::string RawFrom(std::string_view line, std::size_t start) {
  return std::string(line.size() > start ? line.substr(start) : std::string_view());
}

// One read: the record being filled and what the keywords share.
class TicReader {
 public:
  TicReader(const TsSetup& setup, TicReadState* state) : setup_(setup), state_(state) {}

  TicPtr Read(std::string_view path, Verbose verbose);

 private:
  void Line(const std::string& line);
  void Area(support::Words& words);
  void AreaDesc(const std::string& line);
  void Origin(support::Words& words, const std::string& line);
  void From(support::Words& words, const std::string& line);
  void File(support::Words& words);
  void Desc(const std::string& line);
  void LongDesc(const std::string& line);
  void Destination(support::Words& words);
  void SeenBy(support::Words& words);
  void Crc(support::Words& words);
  void Error(std::string text, bool read_error);
  bool Ignores(uint8_t bit) const { return (setup_.ignores & bit) != 0; }
  void Summary() const;

  const TsSetup& setup_;
  TicReadState* state_;
  TicPtr tic_ = NewTicRecord();
  // True once the long description began with, or was replaced by, LDESC text; LongDesc then
  // appends instead of replacing.
  bool long_desc_from_ldesc_ = false;
  // Last address a SEENBY line gave, empty until there is one; the next SEENBY line continues from
  // it.
  std::optional<TsStoredAddress> last_seen_by_;
};

TicPtr TicReader::Read(std::string_view path, Verbose verbose) {
  state_->Clear();
  support::TextFile file;
  if (!support::OpenText(support::CreateIfMissing::kNo, support::TextMode::kRead, path, &file)) {
    support::Log('!', "Unable open tic file");
    return std::move(tic_);
  }
  // The lists are made only after the file is open, so a TIC that cannot be opened leaves them
  // null. The handlers append without a null check and need them here.
  tic_->long_description = support::NewList();
  tic_->path = support::NewList();
  tic_->seen_by = support::NewList();
  support::SetPreviousAddress(TsStoredAddress{});
  std::string line;
  while (file.ReadLine(&line)) Line(line);
  support::CloseText(support::DeleteAfter::kNo, &file);

  // Measured after the last line because a later FILE line replaces an earlier one.
  if (tic_->file != nullptr) {
    int64_t size = 0;
    if (!FindInboundFile(setup_, tic_->file, &size)) size = 0;
    // The record's size has 32 bits: a file of 3000000000 bytes is stored as 2147483647 instead of
    // wrapping to a negative number.
    tic_->size = static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
  }
  if (verbose == Verbose::kYes) {
    // A missing file reaches the log only here, while ORIGIN and FROM errors were already logged
    // at their lines and so appear twice in a verbose read.
    if (!state_->error_text.empty()) support::Log('!', "Error reading tic: " + state_->error_text);
    Summary();
  }
  return std::move(tic_);
}

// Handlers that take `words` get upper-cased values; AREADESC, DESC and LDESC take the raw line to
// keep its case.
void TicReader::Line(const std::string& line) {
  support::Words words(line);
  std::string keyword = words.First();
  if (keyword == "AREA") {
    Area(words);
  } else if (keyword == "AREADESC") {
    AreaDesc(line);
  } else if (keyword == "ORIGIN") {
    Origin(words, line);
  } else if (keyword == "FROM") {
    From(words, line);
  } else if (keyword == "FILE") {
    File(words);
  } else if (keyword == "DESC") {
    Desc(line);
  } else if (keyword == "LDESC") {
    LongDesc(line);
  } else if (keyword == "DEST" || keyword == "TO" || keyword == "DESTINATION") {
    Destination(words);
  } else if (keyword == "REPLACES") {
    tic_->replaces = ReplaceText(tic_->replaces, words.Next());
  } else if (keyword == "PATH") {
    support::ListAppend(tic_->path, ParsePathEntry(line));
  } else if (keyword == "SEENBY") {
    SeenBy(words);
  } else if (keyword == "CRC") {
    Crc(words);
  } else if (keyword == "PW") {
    tic_->password = ReplaceText(tic_->password, words.Next());
  }
  // SIZE is not kept: the record's size is the file's, measured at the end.
}

void TicReader::Area(support::Words& words) {
  std::string area = words.Next();
  tic_->area = ReplaceText(tic_->area, area);
  const TsDescription* listed = ListedDescription(setup_, area);
  // Set on each AREA line, so an AREADESC that came earlier is lost.
  tic_->area_description =
      ReplaceText(tic_->area_description,
                  listed != nullptr ? TextOf(listed->description) : kDefaultAreaDescription);
}

// The line's own text counts only for an area that is not listed, so AREA has to come first for
// the lookup to find anything.
void TicReader::AreaDesc(const std::string& line) {
  const TsDescription* listed = ListedDescription(setup_, std::string(TextOf(tic_->area)));
  tic_->area_description =
      ReplaceText(tic_->area_description,
                  listed != nullptr ? TextOf(listed->description) : RawFrom(line, kAreaDescStart));
}

void TicReader::Origin(support::Words& words, const std::string& line) {
  TsStoredAddress address{};
  if (support::ParseAddress(words.Next(), &address)) {
    tic_->origin = ReplaceAddress(tic_->origin, address);
  } else {
    support::Log('!', "Unable get ORIGIN field: " + line);
    Error("Unable get ORIGIN field: " + line, true);
  }
}

void TicReader::From(support::Words& words, const std::string& line) {
  TsStoredAddress address{};
  bool parsed = support::ParseAddress(words.Next(), &address);
  if (!parsed) {
    support::Log('!', "Unable get FROM field: " + line);
    Error("Unable get FROM field" + line, true);
  }
  // An error already recorded, by this line or an earlier ORIGIN or FROM, skips the lookup, so a
  // FROM that did not parse is not also reported as an unknown link.
  if (!state_->local_hatch && !state_->read_error && !IsLink(setup_, address)) {
    std::string text = "Unknown link in FROM field: " + support::PrintAddress(address);
    support::Log('!', text);
    Error(text, true);
  }
  // An unknown link still leaves its address in the record.
  if (parsed) tic_->from = ReplaceAddress(tic_->from, address);
}

void TicReader::File(support::Words& words) {
  tic_->file = ReplaceText(tic_->file, words.Next());
  if (!FindInboundFile(setup_, TextOf(tic_->file), nullptr)) {
    Error("Unable find file for tossing", false);
    state_->missing_file = true;
  }
}

void TicReader::Desc(const std::string& line) {
  std::string text = RawFrom(line, kDescStart);
  if (tic_->description == nullptr) {
    tic_->description = ReplaceText(tic_->description, text);
    return;
  }
  // The first DESC was kept only as the short description. When a second arrives and the list is
  // empty, the first is copied in ahead of it: "a", "b", "c" give the list a, b, c, or just b, c
  // when LDESC is ignored.
  if (support::ListCount(tic_->long_description) == 0 && !Ignores(kIgnoreLdesc)) {
    AppendText(tic_->long_description, TextOf(tic_->description));
  }
  AppendText(tic_->long_description, text);
}

// The first LDESC always enters an empty list. With LDESC ignored, a list that already has lines
// stays as it is; otherwise lines from DESC are thrown away once and further LDESC lines collect.
void TicReader::LongDesc(const std::string& line) {
  std::string text = RawFrom(line, kLongDescStart);
  if (support::ListCount(tic_->long_description) == 0) {
    long_desc_from_ldesc_ = true;
  } else if (Ignores(kIgnoreLdesc)) {
    return;
  } else if (!long_desc_from_ldesc_) {
    // The list came from DESC lines: LDESC lines replace it.
    support::DisposeList(tic_->long_description, nullptr);
    tic_->long_description = support::NewList();
    long_desc_from_ldesc_ = true;
  }
  AppendText(tic_->long_description, text);
}

void TicReader::Destination(support::Words& words) {
  std::string value = words.Next();
  // Cuts a name written after the address: "9:999/58," becomes "9:999/58". Without a comma find
  // gives npos and the whole word stays.
  value = value.substr(0, value.find(','));
  TsStoredAddress address{};
  if (support::ParseAddress(value, &address))
    tic_->destination = ReplaceAddress(tic_->destination, address);
}

void TicReader::SeenBy(support::Words& words) {
  // The previous address is shared with other address parsing, such as a PATH line in between, so
  // it is put back before partial addresses are expanded.
  if (last_seen_by_) support::SetPreviousAddress(*last_seen_by_);
  for (std::string word = words.Next(); !word.empty(); word = words.Next()) {
    std::string expanded = support::ExpandAddress(word);
    TsStoredAddress address{};
    if (expanded.empty() || !support::ParseAddress(expanded, &address)) continue;
    support::ListAppend(tic_->seen_by, support::NewAddress(address));
    last_seen_by_ = address;
  }
}

void TicReader::Crc(support::Words& words) {
  std::string value;
  if (!Ignores(kIgnoreCrc)) {
    value = words.Next();
  } else if (support::IsPlainFileName(TextOf(tic_->file))) {
    value = support::Hex8(
        support::FileCrc32(support::JoinPath(TextOf(setup_.inbound), TextOf(tic_->file))));
  } else {
    value = support::Hex8(0xFFFFFFFFu);  // what an unreadable file gives
  }
  // Brings a value to eight characters from the right: "1A2B3C" becomes "001A2B3C" and
  // "1234567890" becomes "34567890".
  SetCrcText(tic_.get(), support::FieldRight(value, 8, '0'));
}

// The text is overwritten by each new error, but read_error is only ever raised, so a later
// missing file does not hide an earlier bad FROM.
void TicReader::Error(std::string text, bool read_error) {
  state_->error_text = std::move(text);
  if (read_error) state_->read_error = true;
}

void TicReader::Summary() const {
  support::Log('*', "AREA  : " + std::string(TextOf(tic_->area)));
  support::Log('I', "ORIGIN: " + PrintedAddress(tic_->origin));
  support::Log('*', "FROM  : " + PrintedAddress(tic_->from));
  support::Log('*', "FILE  : " + std::string(TextOf(tic_->file)));
  support::Log('I', "SIZE  : " + std::to_string(tic_->size));
  support::Log('I', "CRC   : " + std::string(CrcText(*tic_)));
}

}  // namespace

void TicReadState::Clear() {
  error_text.clear();
  read_error = false;
  missing_file = false;
}

// A new reader for each call, so the SEENBY address and the LDESC flag of one TIC never reach the
// next.
TicPtr ReadTic(const TsSetup& setup, std::string_view path, Verbose verbose, TicReadState* state) {
  return TicReader(setup, state).Read(path, verbose);
}

bool FindInboundFile(const TsSetup& setup, std::string_view file, int64_t* size) {
  // Refused before the disk is touched: "../IN/FILE.ZIP" fails here even if it would lead back
  // into the inbound.
  if (!support::IsPlainFileName(file) || file.find_first_of("*?") != std::string_view::npos) {
    return false;
  }
  platform::DirEntry entry;
  if (!platform::Stat(support::JoinPath(TextOf(setup.inbound), file), &entry) ||
      entry.is_directory || entry.hidden) {
    return false;
  }
  // Written only on success; on false the caller's value is left alone.
  if (size != nullptr) *size = entry.size;
  return true;
}

}  // namespace tessera::toss
