// vellum_host_main.cc -- a small host that loads $TESSERA_BIN_DIR/plugins/VELLUM.DLL and
// drives its message-base functions the way the robot and the announcer do.
//
// vellum_host read <path> <type> [main zone]
//   Runs the scan loop (readmessage from number 0, readheader over gaps) and prints
//   every message: "message <n>", "<field>: <value>" lines, "body: <line>" lines with
//   character 1 shown as "^A", then "end".
// vellum_host post <path> <type> <from name> <from address> <to name> <to address>
//                  <subject> <attributes> <body file> [count]
//   Posts the message whose body lines are the lines of <body file>, once or <count>
//   times, as the robot posts its replies; prints "posted <status>" for each post.
// vellum_host kill <path> <type> <number>
// Before any of these the plug-in's beforework hook gets a setup record whose home
// directory is $TESSERA (none when unset), as tessera gives it.
// Log lines of the plug-in go to standard output as "log: <mark><text>".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/library.h"
#include "platform/process.h"
#include "plugins/plugin_host.h"
#include "support/list.h"
#include "tessera/plugin.h"

namespace {

using tessera::plugins::PrintingService;
using tessera::plugins::RequireExport;

struct Functions {
  TsReadMessageFunction read_message;
  TsReadHeaderFunction read_header;
  TsPostMessageFunction post_message;
  TsKillMessageFunction kill_message;
  TsDisposeMessageFunction dispose_message;
};

std::string Shown(const char* text) {
  std::string shown;
  for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
    if (*c == '\x01')
      shown += "^A";
    else
      shown += *c;
  }
  return shown;
}

void Print(const TsMessage& message) {
  std::printf("message %d\n", message.number);
  std::printf("from_name: %s\n", Shown(message.from_name).c_str());
  std::printf("from_address: %s\n", Shown(message.from_address).c_str());
  std::printf("to_name: %s\n", Shown(message.to_name).c_str());
  std::printf("to_address: %s\n", Shown(message.to_address).c_str());
  std::printf("subject: %s\n", Shown(message.subject).c_str());
  std::printf("attributes: %s\n", Shown(message.attributes).c_str());
  if (message.body != nullptr) {
    for (int32_t i = 0; i < message.body->count; ++i)
      std::printf("body: %s\n", Shown(static_cast<const char*>(message.body->items[i])).c_str());
  }
  std::printf("end\n");
}

void SetType(TsMessage* message, const char* type) {
  message->base_type[0] = static_cast<uint8_t>(std::strlen(type) < 2 ? std::strlen(type) : 2);
  for (int i = 0; i < message->base_type[0]; ++i)
    message->base_type[i + 1] = static_cast<uint8_t>(type[i]);
}

// The scan loop of the robot.
int Read(const Functions& base, TsMessage* message) {
  int32_t status = base.read_message(message);
  while (status != 5) {
    Print(*message);
    if (message->body != nullptr) base.dispose_message(message);
    ++message->number;
    status = base.read_header(message);
    while (status == 4) {
      ++message->number;
      status = base.read_header(message);
    }
    if (status == 5) break;
    status = base.read_message(message);
  }
  base.dispose_message(message);
  return 0;
}

int Post(const Functions& base, TsMessage* message, char** fields, int count) {
  message->from_name = fields[0];
  message->from_address = fields[1];
  message->to_name = fields[2];
  message->to_address = fields[3];
  message->subject = fields[4];
  message->attributes = fields[5];
  std::string text;
  if (!tessera::platform::ReadWholeFile(fields[6], &text)) {
    std::fprintf(stderr, "vellum_host: cannot read %s\n", fields[6]);
    return 2;
  }
  TsList* body = tessera::support::NewList();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    tessera::support::ListAppend(
        body, tessera::support::CopyText(text.data() + start, static_cast<int64_t>(end - start)));
    start = end + 1;
  }
  message->body = body;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    int32_t status = base.post_message(message);
    base.dispose_message(message);
    std::printf("posted %d\n", status);
    if (status != 0) result = 1;
  }
  tessera::support::DisposeList(body, nullptr);  // the program's own body list
  return result;
}

// The hook tessera calls before any work, when the plug-in exports it.
void BeforeWork(tessera::platform::LibraryHandle library) {
  auto hook =
      reinterpret_cast<TsHookFunction>(tessera::platform::FindSymbol(library, "beforework"));
  if (hook == nullptr) return;
  std::string home = tessera::platform::GetEnvironment("TESSERA");
  TsSetup setup{};
  setup.home = home.empty() ? nullptr : home.data();
  hook(&setup, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vellum_host read|post|kill <path> <type> ...\n");
    return 2;
  }
  std::string plugin = tessera::platform::GetEnvironment("TESSERA_BIN_DIR") + "/plugins/VELLUM.DLL";
  tessera::platform::LibraryHandle library = tessera::platform::LoadLibrary(plugin);
  if (library == nullptr) {
    std::fprintf(stderr, "vellum_host: %s: %s\n", plugin.c_str(),
                 tessera::platform::LibraryError().c_str());
    return 2;
  }
  TsLibraryInfo info{};
  RequireExport<TsIdFunction>(library, "id")(&info);
  if (info.lowest_host > TS_HOST_VERSION || info.highest_host < TS_HOST_VERSION) return 2;
  RequireExport<TsVinitFunction>(library, "vinit")(PrintingService);
  Functions base{RequireExport<TsReadMessageFunction>(library, "vellum_readmessage"),
                 RequireExport<TsReadHeaderFunction>(library, "vellum_readheader"),
                 RequireExport<TsPostMessageFunction>(library, "vellum_postmessage"),
                 RequireExport<TsKillMessageFunction>(library, "vellum_killmessage"),
                 RequireExport<TsDisposeMessageFunction>(library, "vellum_disposemessage")};

  BeforeWork(library);

  TsMessage message;
  std::memset(&message, 0, sizeof message);
  message.directory = argv[2];
  SetType(&message, argv[3]);
  std::string command = argv[1];
  int result = 2;
  if (command == "read") {
    message.main_zone = static_cast<int16_t>(argc > 4 ? std::atoi(argv[4]) : 0);
    result = Read(base, &message);
  } else if (command == "post" && (argc == 11 || argc == 12)) {
    result = Post(base, &message, argv + 4, argc == 12 ? std::atoi(argv[11]) : 1);
  } else if (command == "kill" && argc == 5) {
    message.number = std::atoi(argv[4]);
    base.kill_message(&message);
    result = 0;
  } else {
    std::fprintf(stderr, "vellum_host: bad command line\n");
  }
  std::fflush(stdout);
  tessera::platform::FreeLibrary(library);
  return result;
}
