// text_base.cc -- appending posted messages to a text file.
#include "plugins/vellum/text_base.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "plugins/vellum/kludges.h"
#include "plugins/vellum/message_text.h"
#include "plugins/vellum/stored_message.h"
#include "support/log_sink.h"
#include "support/paths.h"

namespace tessera::vellum {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string NameAndAddress(const std::string& name, const TsStoredAddress& address) {
  std::string text = FtnAddressText(address);
  return text.empty() ? name : name + " (" + text + ")";
}

class TextBase : public MessageBase {
 public:
  explicit TextBase(const BaseLocation& location) : location_(location) {}

  int32_t Read(int32_t, Message*) override { return kReadEnd; }
  bool NeedsAddresses() const override { return false; }
  int32_t FirstFrom(int32_t) override { return -1; }

  bool Kill(int32_t) override {
    support::Log('!',
                 "VELLUM.DLL: Messages of the text base " + location_.path + " cannot be deleted");
    return false;
  }

  int32_t Post(const Message& message) override {
    std::string directory = support::DirectoryOf(location_.path);
    platform::File file;
    if ((!directory.empty() && !support::MakeDirectories(directory)) ||
        !file.Open(location_.path, platform::OpenMode::kAppend)) {
      support::Log('!', "VELLUM.DLL: Cannot open the text base " + location_.path + ": " +
                            platform::LastErrorText());
      return kPostNoBase;
    }
    if (!file.Write(TextBaseEntry(message, location_.kind, StoredDate(platform::Now()))) ||
        !file.Close()) {
      support::Log('!', "VELLUM.DLL: Cannot write to the text base " + location_.path + ": " +
                            platform::LastErrorText());
      return kPostWriteFailed;
    }
    return kPostOk;
  }

 private:
  BaseLocation location_;
};

}  // namespace

std::unique_ptr<MessageBase> NewTextBase(const BaseLocation& location) {
  return std::make_unique<TextBase>(location);
}

std::string TextBaseEntry(const Message& message, MessageKind kind, const std::string& date) {
  std::string text = std::string(79, '=') + kLineEnd;
  text += "From   : " + NameAndAddress(message.from_name, message.from) + kLineEnd;
  text += "To     : " +
          (kind == MessageKind::kNetmail ? NameAndAddress(message.to_name, message.to)
                                         : message.to_name) +
          kLineEnd;
  text += "Subject: " + message.subject + kLineEnd;
  text += "Date   : " + date + kLineEnd;
  text += std::string(79, '-') + kLineEnd;
  for (const std::string& line : message.body)
    if (line.empty() || line[0] != kKludgeStart) text += line + kLineEnd;
  return text + kLineEnd;
}

}  // namespace tessera::vellum
