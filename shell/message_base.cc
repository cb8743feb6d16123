// message_base.cc -- binding vellum_readmessage and its four companions.
#include "shell/message_base.h"

#include "shell/log.h"

namespace tessera::shell {
namespace {

template <typename Function>
bool Bind(const PluginTable& plugins, const char* name, Function* function) {
  if (*function == nullptr) *function = reinterpret_cast<Function>(plugins.Find(name));
  return *function != nullptr;
}

}  // namespace

bool BindMessageBase(const PluginTable& plugins, MessageBase* base) {
  bool bound = Bind(plugins, "vellum_readmessage", &base->read_message);
  bound = Bind(plugins, "vellum_postmessage", &base->post_message) && bound;
  bound = Bind(plugins, "vellum_disposemessage", &base->dispose_message) && bound;
  bound = Bind(plugins, "vellum_killmessage", &base->kill_message) && bound;
  bound = Bind(plugins, "vellum_readheader", &base->read_header) && bound;
  if (!bound) TheLog().Write('!', "VELLUMD.DLL: Incorrect version, corrupt or missed!");
  return bound;
}

}  // namespace tessera::shell
