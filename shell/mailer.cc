// mailer.cc -- mailer binding and the per-call filling of mailer requests.
#include "shell/mailer.h"

#include <cstdlib>
#include <cstring>

#include "shell/log.h"
#include "support/address.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/text.h"

namespace tessera::shell {

namespace {
std::string ModeName(std::string_view mode, const char* suffix) {
  return std::string(mode) + suffix;
}
}  // namespace

MailerBinding BindMailer(const PluginTable& plugins, const char* mode, MailerFunctions* out) {
  *out = MailerFunctions{};
  if (mode == nullptr || *mode == '\0') {
    TheLog().Write('!', "Mailer mode don't give. Switching to receive only mode!");
    return MailerBinding::kReceiveOnly;
  }
  out->get_directory = reinterpret_cast<TsGetDirectoryFunction>(
      plugins.Find(ModeName(mode, "_getdirectory").c_str()));
  if (out->get_directory == nullptr) {
    TheLog().Write('!', std::string("Unknown mailer mode: ") + mode);
    return MailerBinding::kUnknownMode;
  }
  out->add_to_queue =
      reinterpret_cast<TsAddToQueueFunction>(plugins.Find(ModeName(mode, "_addtoqueue").c_str()));
  if (out->add_to_queue == nullptr) {
    TheLog().Write('!', std::string("Invalid outbound dll: ") + mode);
    return MailerBinding::kInvalidOutbound;
  }
  return MailerBinding::kBound;
}

void SwitchToReceiveOnly(TsSetup* setup, MailerFunctions* mailer) {
  std::free(setup->mailer_mode);
  setup->mailer_mode = nullptr;
  *mailer = MailerFunctions{};
  mailer->out_of_room = true;
}

TsPurgeFunction FindPurgeFunction(const PluginTable& plugins, std::string_view mode) {
  return reinterpret_cast<TsPurgeFunction>(plugins.Find(ModeName(mode, "_purge").c_str()));
}

MailerRequest::~MailerRequest() {
  TsMailerRequest& r = request_;
  for (char* text : {r.home, r.outbound, r.outtics, r.netmail, r.netmail_reply, r.temp, r.file}) {
    std::free(text);
  }
  support::DisposeAddress(r.from);
}

MailerRequest::MailerRequest(MailerRequest&& other) noexcept : request_(other.request_) {
  other.request_ = TsMailerRequest{};
}

std::string TempDirectory(const TsSetup& setup) {
  return setup.work_dir != nullptr ? support::DirectoryOf(setup.work_dir) : std::string();
}

// Fills the groups of fields the call tables name; each text is a fresh copy.
class MailerRequestBuilder {
 public:
  explicit MailerRequestBuilder(const TsSetup& setup) : setup_(setup) {}

  // The record is packed: its fields are assigned directly, never through pointers.
  MailerRequestBuilder& Home() {
    r().home = support::CopyText(setup_.home);
    return *this;
  }
  MailerRequestBuilder& Outbound() {
    r().outbound = support::CopyText(setup_.outbound);
    return *this;
  }
  MailerRequestBuilder& Outbound(std::string_view directory) {
    r().outbound = support::CopyText(directory.data(), static_cast<int64_t>(directory.size()));
    return *this;
  }
  MailerRequestBuilder& Outtics(const char* directory) {
    r().outtics = support::CopyText(directory);
    return *this;
  }
  MailerRequestBuilder& Netmail() {
    r().netmail = support::CopyText(setup_.netmail);
    r().netmail_reply = support::CopyText(setup_.netmail_reply);
    return *this;
  }
  MailerRequestBuilder& From(const TsAddress& from) {
    r().from = support::CopyAddress(from);
    return *this;
  }
  MailerRequestBuilder& ZoneAndTemp() {
    r().main_zone = static_cast<uint16_t>(setup_.main_zone);
    const std::string temp = TempDirectory(setup_);
    r().temp = support::CopyText(temp.c_str());
    return *this;
  }
  MailerRequestBuilder& Link(const TsLinkCopy& link) {
    r().link = link;
    return *this;
  }
  MailerRequestBuilder& LinkAddress(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
    r().link.zone = zone;
    r().link.net = net;
    r().link.node = node;
    r().link.point = point;
    return *this;
  }
  MailerRequestBuilder& File(char action, std::string_view path) {
    r().action = action;
    r().file = support::CopyText(path.data(), static_cast<int64_t>(path.size()));
    return *this;
  }
  MailerRequest Build() { return std::move(request_); }

 private:
  TsMailerRequest& r() { return request_.request_; }

  const TsSetup& setup_;
  MailerRequest request_;
};

namespace {
// The fields every toss call passes.
MailerRequestBuilder TossFields(const TsSetup& setup, const TsAddress& from,
                                const TsLinkCopy& link) {
  MailerRequestBuilder builder(setup);
  builder.Outbound().Outtics(setup.outtics).Netmail().From(from).ZoneAndTemp().Link(link);
  return builder;
}
}  // namespace

MailerRequest TossQueueRequest(const TsSetup& setup, const TsAddress& from, const TsLinkCopy& link,
                               char action, std::string_view file) {
  return TossFields(setup, from, link).Home().File(action, file).Build();
}

MailerRequest TossDirectoryRequest(const TsSetup& setup, const TsAddress& from,
                                   const TsLinkCopy& link) {
  return TossFields(setup, from, link).Build();
}

MailerRequest TicWriterDirectoryRequest(const TsSetup& setup, const TsAddress& from,
                                        const TsShortAddress& link) {
  return MailerRequestBuilder(setup)
      .Outbound()
      .Outtics(setup.outbound)
      .Netmail()
      .From(from)
      .ZoneAndTemp()
      .LinkAddress(link.zone, link.net, link.node, link.point)
      .Build();
}

MailerRequest PurgeDirectoryRequest(const TsSetup& setup, const TsAddress& own) {
  return MailerRequestBuilder(setup).Outbound().LinkAddress(own.zone, own.net, own.node, 0).Build();
}

MailerRequest PurgeRequest(const TsSetup& setup, std::string_view directory,
                           std::string_view path) {
  return MailerRequestBuilder(setup)
      .Home()
      .Outbound(directory)
      .Netmail()
      .ZoneAndTemp()
      .File('\0', support::Upper(path))
      .Build();
}

}  // namespace tessera::shell
