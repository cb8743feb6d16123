// toss_host.cc -- what the toss gets from tessera: the plug-ins' toss hooks and the mailer.
#include "shell/toss_host.h"

#include "shell/resources.h"

namespace tessera::shell {

void ShellTossHost::CallTossHook(const char* name, TsTossStatus* status) {
  plugins_.CallTossHook(name, status, &setup_, lines_);
}

bool ShellTossHost::ReceiveOnly() const {
  return setup_.mailer_mode == nullptr || *setup_.mailer_mode == '\0' ||
         mailer_.get_directory == nullptr || mailer_.add_to_queue == nullptr;
}

void ShellTossHost::SwitchToReceiveOnly() { shell::SwitchToReceiveOnly(&setup_, &mailer_); }

bool ShellTossHost::OutboundFull() const { return mailer_.out_of_room; }

std::string ShellTossHost::TicWriterDirectory(const TsAddress& from, const TsShortAddress& link) {
  if (mailer_.get_directory == nullptr) return std::string();
  MailerRequest request = TicWriterDirectoryRequest(setup_, from, link);
  const char* answer = mailer_.get_directory(request.get());
  return answer != nullptr ? answer : "";
}

void ShellTossHost::AddToQueue(const TsAddress& from, const TsLinkCopy& link, char action,
                               std::string_view path) {
  if (mailer_.add_to_queue == nullptr) return;
  MailerRequest request = TossQueueRequest(setup_, from, link, action, path);
  mailer_.add_to_queue(request.get());
}

int64_t ShellTossHost::FreeKilobytes(const char* directory) {
  return shell::FreeKilobytes(directory);
}

}  // namespace tessera::shell
