// mailer.h -- the mailer outbound plug-in: binding its functions and filling its requests.
//
// A mailer plug-in exports mode + "_getdirectory", mode + "_addtoqueue" and mode +
// "_purge" (MAILER_MODE, letter case kept); the lowest slot exporting a name wins. An
// empty mode is receive-only mode: nothing is bound or queued.
#pragma once

#include <string>
#include <string_view>

#include "shell/plugin_table.h"
#include "tessera/plugin.h"

namespace tessera::shell {

struct MailerFunctions {
  TsGetDirectoryFunction get_directory = nullptr;
  TsAddToQueueFunction add_to_queue = nullptr;
  bool out_of_room = false;  // unbound by SwitchToReceiveOnly
};

enum class MailerBinding {
  kBound,
  kReceiveOnly,      // no mode configured
  kUnknownMode,      // no plug-in exports mode + "_getdirectory"
  kInvalidOutbound,  // no plug-in exports mode + "_addtoqueue"
};

// Binds the directory and queue functions of `mode` (null or empty: receive-only).
// Logs the mark "!" line of each failure ("Mailer mode don't give. Switching to receive
// only mode!", "Unknown mailer mode: " + mode, "Invalid outbound dll: " + mode).
MailerBinding BindMailer(const PluginTable& plugins, const char* mode, MailerFunctions* out);

// Receive-only mode for the rest of the run, since the outbound has no room: the setup
// record's mailer mode is freed and set to none, and `mailer` is unbound (out_of_room).
void SwitchToReceiveOnly(TsSetup* setup, MailerFunctions* mailer);

// The purge function of `mode`, or nullptr.
TsPurgeFunction FindPurgeFunction(const PluginTable& plugins, std::string_view mode);

// A zeroed mailer request that owns the text copies and the address object put into it
// and frees them when destroyed.
class MailerRequest {
 public:
  MailerRequest() = default;
  ~MailerRequest();
  MailerRequest(MailerRequest&& other) noexcept;
  MailerRequest(const MailerRequest&) = delete;
  MailerRequest& operator=(const MailerRequest&) = delete;
  MailerRequest& operator=(MailerRequest&&) = delete;

  TsMailerRequest* get() { return &request_; }
  const TsMailerRequest& record() const { return request_; }

 private:
  friend class MailerRequestBuilder;
  TsMailerRequest request_{};
};

// The requests of each call, filled exactly with the fields that call passes.
// Toss queue call: every field; `file` is the full path, `action` 'N' or 'K'.
MailerRequest TossQueueRequest(const TsSetup& setup, const TsAddress& from, const TsLinkCopy& link,
                               char action, std::string_view file);
// Toss directory call: every field but the home directory, the action and the file.
MailerRequest TossDirectoryRequest(const TsSetup& setup, const TsAddress& from,
                                   const TsLinkCopy& link);
// TIC-writer directory call: outbound (also in the OUTTICS place), both netmail
// directories, the from address, main zone, TEMP and the link's four address numbers.
MailerRequest TicWriterDirectoryRequest(const TsSetup& setup, const TsAddress& from,
                                        const TsShortAddress& link);
// Purge directory call: outbound and a link copy at `own` with point 0.
MailerRequest PurgeDirectoryRequest(const TsSetup& setup, const TsAddress& own);
// Purge call: home, `directory` to search, both netmail directories, main zone, TEMP
// and `path` upper-cased.
MailerRequest PurgeRequest(const TsSetup& setup, std::string_view directory, std::string_view path);

// The TEMP directory: the work directory (TEMP + "DELME.CIX") without its last part.
std::string TempDirectory(const TsSetup& setup);

}  // namespace tessera::shell
