// plugin_entry.cc -- the exports of VELLUM.DLL: identification, service entry, message bases.
#include <cstdint>
#include <cstring>
#include <string>

#include "plugins/vellum/handle_memory.h"
#include "plugins/vellum/handle_message.h"
#include "plugins/vellum/message_base.h"
#include "plugins/vellum/msgid_serials.h"
#include "support/library_entry.h"
#include "support/log_sink.h"
#include "tessera/plugin.h"

namespace tessera::vellum {
namespace {

char g_name[] = "Vellum message bases";
char g_notice[] =
    "*.MSG, JAM, Squish and text message bases. JAM support follows JAM(mbp) - Copyright 1993 "
    "Joaquim Homrighausen, Andrew Milner, Mats Birch, Mats Wallin. ALL RIGHTS RESERVED.";

// The message a handle has just killed. The scan marks a request received by killing it
// and posting it again through the same handle; that post writes it back under its own
// number. Any other call through the handle forgets the kill.
struct Killed {
  const TsMessage* handle = nullptr;
  std::string directory;
  uint8_t base_type[3] = {};
  int32_t number = 0;
};

Killed& LastKill() {
  static Killed killed;
  return killed;
}

std::string DirectoryOf(const TsMessage& message) {
  return message.directory == nullptr ? std::string() : message.directory;
}

void RememberKill(const TsMessage* message) {
  Killed& killed = LastKill();
  killed.handle = message;
  killed.directory = DirectoryOf(*message);
  std::memcpy(killed.base_type, message->base_type, sizeof killed.base_type);
  killed.number = message->number;
}

// True when `message` is the handle of the last kill, still naming the killed message.
// Either way a kill through this handle is forgotten: only the call right after it counts.
bool TakeKill(const TsMessage* message) {
  Killed& killed = LastKill();
  bool same = killed.handle == message && killed.number == message->number &&
              killed.directory == DirectoryOf(*message) &&
              std::memcmp(killed.base_type, message->base_type, sizeof killed.base_type) == 0;
  if (killed.handle == message) killed = Killed{};
  return same;
}

// Every read starts afresh: a pending kill is forgotten and what the last read gave the
// handle is released. Null when the handle names no base we can read.
std::unique_ptr<MessageBase> OpenForReading(TsMessage* message) {
  TakeKill(message);
  ReleaseGiven(message);
  int32_t error = 0;
  return OpenBase(*message, &error);
}

}  // namespace
}  // namespace tessera::vellum

using namespace tessera::vellum;
namespace support = tessera::support;

extern "C" {

TS_EXPORT TsLibraryInfo* TS_CALL id(TsLibraryInfo* info) {
  return support::FillLibraryInfo(info, g_name, g_notice, TS_HOST_VERSION, TS_HOST_VERSION);
}

TS_EXPORT void TS_CALL vinit(TsService service) { support::RouteLogToService(service); }

// Before any work: the MSGID serials are kept in the home directory from now on, so that a
// run straight after this one does not repeat them.
TS_EXPORT void TS_CALL beforework(TsSetup* setup, TsList* /*lines*/) {
  const bool home = setup != nullptr && setup->home != nullptr && setup->home[0] != '\0';
  ProcessSerials().UseFile(home ? SerialFileOf(setup->home) : std::string());
}

// Reads the header of the handle's message number: 4 when there is no such message (a
// gap, or a deleted one), 5 past the highest number, else 0 with the header texts set
// and no body.
TS_EXPORT int32_t TS_CALL vellum_readheader(TsMessage* message) {
  auto base = OpenForReading(message);
  if (base == nullptr) return kReadEnd;
  Message read;
  int32_t status = base->ReadHeader(message->number, &read);
  if (status == kReadDone) FillHandle(message, read, Body::kWithout);
  return status;
}

// Reads the message with the handle's number or, when there is none, the next one after
// it, and stores that number in the handle (so number 0 reads the first message). 5 when
// no message follows, else 0 with the header texts and a body list (possibly empty) set.
TS_EXPORT int32_t TS_CALL vellum_readmessage(TsMessage* message) {
  auto base = OpenForReading(message);
  if (base == nullptr) return kReadEnd;
  // A message that cannot be read is logged by the base and passed over.
  for (int32_t number = base->FirstFrom(message->number); number >= 0;
       number = number == INT32_MAX ? -1 : base->FirstFrom(number + 1)) {
    Message read;
    if (base->Read(number, &read) != kReadDone) continue;
    message->number = number;
    FillHandle(message, read, Body::kWith);
    return kReadDone;
  }
  return kReadEnd;
}

// Deletes the handle's message number; the texts in the handle stay as they are, so that
// the caller can post the message again.
TS_EXPORT void TS_CALL vellum_killmessage(TsMessage* message) {
  TakeKill(message);
  int32_t error = 0;
  auto base = OpenBase(*message, &error);
  if (base != nullptr && base->Kill(message->number)) RememberKill(message);
}

// Writes the handle's message under the next free number of its base (right after a kill
// through the same handle, under the killed number where the base can): 0, or an error
// number (1 unsupported base type, 2 no base, 3 write failure, 4 bad address, 5 damaged
// base). The handle's number is left alone.
TS_EXPORT int32_t TS_CALL vellum_postmessage(TsMessage* message) {
  const bool rewrite = TakeKill(message);
  int32_t error = 0;
  auto base = OpenBase(*message, &error);
  if (error == kPostNoBase)
    support::Log('!', "VELLUM.DLL: Cannot post: no message base path given");
  if (base == nullptr) return error;
  Message post = MessageFromHandle(*message);
  if (base->NeedsAddresses() && !HasPostAddresses(*message, post, KindOf(*message))) {
    return kPostBadAddress;
  }
  return rewrite ? base->Rewrite(message->number, post) : base->Post(post);
}

// Releases what the plug-in put into the handle (see handle_memory.h for who frees what).
TS_EXPORT void TS_CALL vellum_disposemessage(TsMessage* message) {
  TakeKill(message);
  ReleaseGiven(message);
}

}  // extern "C"
