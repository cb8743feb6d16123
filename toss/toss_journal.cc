// toss_journal.cc -- TOSS.JNL: how far the toss of an accepted TIC got, to finish it later.
#include "toss/toss_journal.h"

#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

// The first word of `line` and the rest after its blank.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
  // Only the first blank separates, so later blanks stay in the rest: "DEST /files/with
  // blank/FILE.ZIP" gives "DEST" and the whole path. A line without a blank gives an empty rest.
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {line, {}};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// A negative value or one above INT32_MAX becomes 0 instead of wrapping round in the cast.
int32_t Number(std::string_view text) {
  const int64_t value = support::TextToNumber(text);
  return value < 0 || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

// The head's texts and the lines without a value, by keyword.
constexpr std::pair<std::string_view, std::string JournalState::*> kTexts[] = {
    {"TIC", &JournalState::tic_name},     {"AREA", &JournalState::area},
    {"FILE", &JournalState::file},        {"CRC", &JournalState::crc},
    {"DEST", &JournalState::destination}, {"ASIDE", &JournalState::aside}};
constexpr std::pair<std::string_view, bool JournalState::*> kMarks[] = {
    {"HATCH", &JournalState::local_hatch}, {"STORED", &JournalState::stored},
    {"KEPT", &JournalState::kept},         {"DUPE", &JournalState::dupe},
    {"PASS", &JournalState::passed},       {"DONE", &JournalState::done}};

// Applies one journal line to `state`. A keyword found in no table or branch changes nothing, and
// a text keyword that comes twice keeps its last value.
void ReadLine(std::string_view line, JournalState* state) {
  auto [keyword, value] = Split(line);
  for (const auto& [name, field] : kTexts) {
    if (keyword == name) state->*field = value;
  }
  for (const auto& [name, field] : kMarks) {
    // A mark counts only when it stands alone: "DONE" sets its flag, "DONE x" does not.
    if (keyword == name && value.empty()) state->*field = true;
  }
  // The value is split once more for lines that carry two parts. In "TICNAME 9:999/1.0 /out/with
  // blank/QZ1.TIC" the link ends at the first blank and the path keeps its own.
  auto [link, rest] = Split(value);
  if (keyword == "SIZE") {
    state->size = Number(value);
  } else if (keyword == "PROCESSED" && !rest.empty()) {
    state->processed = true;
    state->processed_size = Number(link);
    state->processed_crc = rest;
  } else if (keyword == "QUEUED" && !link.empty()) {
    // operator[] creates the link's entry when this is the first line to name it.
    state->links[std::string(link)].queued = true;
  } else if (keyword == "TICNAME" && !rest.empty()) {
    state->links[std::string(link)].tic_path = rest;
  } else if (keyword == "SENT" && !link.empty()) {
    state->links[std::string(link)].sent = true;
  }
}

}  // namespace

bool TossJournal::Begin(const JournalState& head) {
  // Clears the progress of an earlier TIC, which would otherwise make steps of this one look done.
  state_ = JournalState{};
  std::string text;
  for (const auto& [name, field] : kTexts) {
    state_.*field = head.*field;
    if (!(head.*field).empty()) text += std::string(name) + " " + head.*field + "\r\n";
  }
  state_.size = head.size;
  state_.local_hatch = head.local_hatch;
  text += "SIZE " + std::to_string(head.size) + "\r\n";
  if (head.local_hatch) text += "HATCH\r\n";
  // The head must reach the disk before the caller stores the file, so success needs the sync as
  // well as the write.
  if (file_.Open(path_, platform::OpenMode::kCreate) && file_.Write(text) && file_.Sync()) {
    return true;
  }
  support::Log('!', "Unable write toss journal " + path_ + ": " + platform::LastErrorText());
  file_.Close();
  // Removes a head that may be half written, so that the next run does not find it. `state_` stays
  // filled, and the toss can still ask it what is done.
  platform::RemoveFile(path_);
  return false;
}

void TossJournal::Continue(JournalState state) {
  state_ = std::move(state);
  file_.Open(path_, platform::OpenMode::kAppend);
}

const LinkProgress* TossJournal::Link(std::string_view link) const {
  auto found = state_.links.find(link);
  // The pointer leads into `state_.links`: entries added for other links leave it valid, but
  // Begin, Continue, Finish and Suspend replace the map.
  return found == state_.links.end() ? nullptr : &found->second;
}

void TossJournal::Append(std::string_view line) {
  // Without an open journal the line is dropped, while the callers still update `state_`.
  if (file_.IsOpen()) file_.Write(std::string(line) + "\r\n");
}

void TossJournal::Note(std::string_view line, bool* flag) {
  *flag = true;
  Append(line);
}

void TossJournal::Processed(int32_t size, std::string_view crc) {
  state_.processed = true;
  state_.processed_size = size;
  state_.processed_crc = crc;
  Append("PROCESSED " + std::to_string(size) + " " + std::string(crc));
}

void TossJournal::Queued(std::string_view link) {
  state_.links[std::string(link)].queued = true;
  Append("QUEUED " + std::string(link));
}

void TossJournal::TicName(std::string_view link, std::string_view path) {
  state_.links[std::string(link)].tic_path = path;
  Append("TICNAME " + std::string(link) + " " + std::string(path));
}

void TossJournal::Sent(std::string_view link) {
  state_.links[std::string(link)].sent = true;
  Append("SENT " + std::string(link));
}

void TossJournal::Finish() {
  // Closed before it is removed, because Windows can refuse to delete a file that is still open.
  file_.Close();
  platform::RemoveFile(path_);
  state_ = JournalState{};
}

void TossJournal::Suspend() {
  file_.Close();
  state_ = JournalState{};
}

std::optional<JournalState> TossJournal::Read(std::string_view path) {
  std::string contents;
  if (!platform::ReadWholeFile(path, &contents)) return std::nullopt;
  JournalState state;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    // A last line without its line end was cut by the kill: it did not happen.
    if (end == std::string::npos) break;
    std::string_view line(contents.data() + start, end - start);
    // Begin and Append end lines with "\r\n"; with the "\r" left on, "STORED\r" would match no
    // keyword.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ReadLine(line, &state);
    start = end + 1;
  }
  // A resume needs at least the TIC, its file and the destination. A head cut off before DEST
  // therefore gives no state, while a missing area, CRC or size is let through.
  if (state.tic_name.empty() || state.file.empty() || state.destination.empty()) {
    return std::nullopt;
  }
  return state;
}

}  // namespace tessera::toss
