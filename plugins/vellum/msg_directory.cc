// msg_directory.cc -- reading, posting and killing *.MSG files.
#include "plugins/vellum/msg_directory.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/fs.h"
#include "plugins/vellum/attributes.h"
#include "plugins/vellum/kludges.h"
#include "plugins/vellum/message_text.h"
#include "plugins/vellum/msg_listing.h"
#include "plugins/vellum/stored_message.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::vellum {
namespace {

// How many taken numbers a post steps over when another program writes at the same time.
constexpr int kPostAttempts = 16;
constexpr int32_t kFirstPosted = 2;
// The highest number a name of at most nine digits holds, the longest that reading takes.
constexpr int32_t kLastNumber = 999999999;

bool IsAddressKludge(const std::string& line) {
  std::string value;
  return KludgeValue(line, "INTL", &value) || KludgeValue(line, "FMPT", &value) ||
         KludgeValue(line, "TOPT", &value);
}

bool HasMsgid(const std::vector<std::string>& lines) {
  std::string value;
  return std::any_of(lines.begin(), lines.end(), [&value](const std::string& line) {
    return KludgeValue(line, "MSGID", &value);
  });
}

class MsgDirectory : public MessageBase {
 public:
  explicit MsgDirectory(const BaseLocation& location) : location_(location) {}

  int32_t Read(int32_t number, Message* out) override {
    std::string name = NameOf(number);
    if (name.empty()) {
      const std::map<int32_t, std::string>& files = List();
      return files.empty() || number > files.rbegin()->first ? kReadEnd : kReadGap;
    }
    std::string bytes;
    std::string path = support::JoinPath(location_.path, name);
    if (!platform::ReadWholeFile(path, &bytes) ||
        !ParseStoredMessageFile(bytes, location_.kind, location_.main_zone, out)) {
      support::Log('!', "VELLUM.DLL: Cannot read message " + path);
      return kReadGap;
    }
    return kReadDone;
  }

  int32_t FirstFrom(int32_t number) override {
    if (!NameOf(number).empty()) return number;
    const std::map<int32_t, std::string>& files = List();
    auto found = files.lower_bound(number);
    return found == files.end() ? -1 : found->first;
  }

  bool Kill(int32_t number) override {
    std::string name = NameOf(number);
    if (name.empty()) return false;
    std::string path = support::JoinPath(location_.path, name);
    if (platform::RemoveFile(path)) {
      MsgListing::Of(location_.path).Removed(number);
      return true;
    }
    support::Log('!', "VELLUM.DLL: Cannot delete " + path + ": " + platform::LastErrorText());
    return false;
  }

  int32_t Post(const Message& message) override { return WriteFrom(0, message); }

  // 1.msg stays the tossers' (see Post); a request read from it is written anew at the end.
  int32_t Rewrite(int32_t number, const Message& message) override {
    return WriteFrom(number >= kFirstPosted ? number : 0, message);
  }

 private:
  const std::map<int32_t, std::string>& List() const {
    return MsgListing::Of(location_.path).Files();
  }

  // The file of message `number`, empty when there is none. "<number>.msg" in any case is
  // found without the listing, so reading message after message costs the same in a
  // directory of any size; another spelling of the number ("007.msg") through the listing.
  std::string NameOf(int32_t number) const {
    std::vector<platform::DirEntry> entries;
    if (platform::FindFiles(location_.path, std::to_string(number) + ".msg", &entries) &&
        !entries.empty() && !entries[0].is_directory) {
      return entries[0].name;
    }
    // A listed name that is gone was changed within the directory's time stamp: list again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::map<int32_t, std::string>& files = List();
      auto found = files.find(number);
      if (found == files.end()) return std::string();
      if (platform::FileExists(support::JoinPath(location_.path, found->second)))
        return found->second;
      MsgListing::Of(location_.path).Forget();
    }
    return std::string();
  }

  // Writes `message` under `wanted` when that number is free (in any case of the name);
  // otherwise, or with `wanted` 0, under the highest number plus one.
  int32_t WriteFrom(int32_t wanted, const Message& message) {
    if (!support::MakeDirectories(location_.path)) {
      support::Log('!', "VELLUM.DLL: Cannot create the message directory " + location_.path);
      return kPostNoBase;
    }
    std::string bytes = StoredMessageFile(message, location_.kind, StoredDate(platform::Now()));
    int32_t status = kPostWriteFailed;
    const std::map<int32_t, std::string>& files = List();
    if (wanted > 0 && files.count(wanted) == 0 && TryWrite(wanted, bytes, &status)) return status;
    // 1.msg is the highwater mark of tossers, which never export it: posts start at 2.
    int32_t number = std::max(kFirstPosted, files.empty() ? 0 : files.rbegin()->first + 1);
    for (int attempt = 0; attempt < kPostAttempts && number <= kLastNumber; ++attempt, ++number)
      if (TryWrite(number, bytes, &status)) return status;
    support::Log('!', "VELLUM.DLL: No free message number in " + location_.path);
    return kPostWriteFailed;
  }

  // False when `number` is taken; else true with the outcome of writing it in `*status`.
  bool TryWrite(int32_t number, const std::string& bytes, int32_t* status) {
    const std::string name = std::to_string(number) + ".msg";
    std::string path = support::JoinPath(location_.path, name);
    platform::File file;
    MsgListing& listing = MsgListing::Of(location_.path);
    if (!file.Open(path, platform::OpenMode::kCreateNew)) {
      listing.Forget();  // another program wrote there
      return false;
    }
    listing.Added(number, name);
    *status = kPostOk;
    if (file.Write(bytes) && file.Close()) return true;
    support::Log('!', "VELLUM.DLL: Cannot write " + path + ": " + platform::LastErrorText());
    file.Close();
    if (platform::RemoveFile(path)) listing.Removed(number);
    *status = kPostWriteFailed;
    return true;
  }

  BaseLocation location_;
};

}  // namespace

std::unique_ptr<MessageBase> NewMsgDirectory(const BaseLocation& location) {
  return std::make_unique<MsgDirectory>(location);
}

bool ParseStoredMessageFile(std::string_view bytes, MessageKind kind, uint16_t main_zone,
                            Message* out) {
  StoredHeader header;
  if (!DecodeStoredHeader(bytes, &header)) return false;
  out->from_name = header.from_name;
  out->to_name = header.to_name;
  out->subject = header.subject;
  out->attributes = FtsWordsOf(header.attribute);
  out->body = SplitLines(bytes.substr(kStoredHeaderSize));
  out->from = TsStoredAddress{};
  out->to = TsStoredAddress{};
  out->from.net = header.orig_net;
  out->from.node = header.orig_node;
  out->to.net = header.dest_net;
  out->to.node = header.dest_node;
  ApplyAddressKludges(out->body, main_zone, &out->from, &out->to);
  out->from.flag = out->to.flag = 1;
  if (kind == MessageKind::kEchomail) out->to = TsStoredAddress{};
  return true;
}

std::string StoredMessageFile(const Message& message, MessageKind kind, const std::string& date) {
  StoredHeader header;
  header.from_name = message.from_name;
  header.to_name = message.to_name;
  header.subject = message.subject;
  header.date = date;
  header.orig_zone = message.from.zone;
  header.orig_net = message.from.net;
  header.orig_node = message.from.node;
  header.orig_point = message.from.point;
  header.dest_zone = message.to.zone;
  header.dest_net = message.to.net;
  header.dest_node = message.to.node;
  header.dest_point = message.to.point;
  header.attribute = FtsBitsOf(message.attributes);
  if (PostIsLocal(message)) {
    header.attribute = static_cast<uint16_t>((header.attribute | kFtsLocal) & ~kFtsSent);
  }

  // The addresses of the handle are the truth: address kludges of a body being written
  // anew are replaced; its MSGID is kept, as it is still the same message.
  std::vector<std::string> lines = KludgesForPost(
      kind, message.from, message.to, HasMsgid(message.body) ? Msgid::kOmit : Msgid::kAdd);
  for (const std::string& line : message.body)
    if (!IsAddressKludge(line)) lines.push_back(line);
  if (kind == MessageKind::kEchomail) AddEchomailTail(&lines, message.from_name, message.from);
  return EncodeStoredHeader(header) + JoinLines(lines) + std::string(1, '\0');
}

}  // namespace tessera::vellum
