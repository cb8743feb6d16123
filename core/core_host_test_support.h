// core_host_test_support.h -- a small program host for tests: loads CORE.DLL and drives it
// through its five exports with a recording service entry and a zeroed setup record.
//
// The records are packed, so tests compare their fields through a copy, +(field): the
// comparison macros bind references, and a reference to a packed member is misaligned.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/index_test_support.h"
#include "platform/clock.h"
#include "platform/library.h"
#include "support/paths.h"
#include "support/text.h"
#include "tessera/plugin.h"

namespace tessera::core::testing {

// One call of the service entry.
struct ServiceCall {
  int32_t code;
  std::string text1, text2;
  int32_t number1, number2;
};

class CoreHost {
 public:
  CoreHost() {
    library_ = Library();
    if (library_ == nullptr) return;
    id_ = reinterpret_cast<TsIdFunction>(platform::FindSymbol(library_, "id"));
    vinit_ = reinterpret_cast<TsVinitFunction>(platform::FindSymbol(library_, "vinit"));
    read_ = reinterpret_cast<TsReadConfigFunction>(platform::FindSymbol(library_, "readconfig"));
    parse_ = reinterpret_cast<TsParseConfigFunction>(platform::FindSymbol(library_, "parseconfig"));
    dispose_ = reinterpret_cast<TsDisposeConfigFunction>(platform::FindSymbol(library_, "disposeconfig"));
    Calls().clear();
  }
  ~CoreHost() {
    if (parsed_ || read_done_) Dispose();
    std::free(home_);
  }
  CoreHost(const CoreHost&) = delete;
  CoreHost& operator=(const CoreHost&) = delete;

  bool loaded() const { return id_ && vinit_ && read_ && parse_ && dispose_; }

  TsLibraryInfo Id() {
    TsLibraryInfo info{};
    id_(&info);
    return info;
  }

  // vinit, then readconfig with a zeroed record whose home is `home`.
  uint8_t Read(const std::string& home) {
    vinit_(&Record);
    setup_ = TsSetup{};
    std::free(home_);
    home_ = support::CopyText(home.c_str());
    setup_.home = home_;
    read_done_ = true;
    return read_(&setup_, &lines_);
  }
  void Parse() {
    parse_(&setup_, lines_);
    parsed_ = true;
  }
  // Read and Parse.
  void Run(const std::string& home) {
    Read(home);
    Parse();
  }
  void Dispose() {
    dispose_(&setup_);
    parsed_ = read_done_ = false;
  }

  TsSetup& setup() { return setup_; }
  TsList* lines() { return lines_; }

  static std::vector<ServiceCall>& Calls() {
    static std::vector<ServiceCall> calls;
    return calls;
  }
  // Code 20 texts in order.
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const ServiceCall& call : Calls()) {
      if (call.code == TS_SERVICE_LOG) lines.push_back(call.text2);
    }
    return lines;
  }
  static bool Logged(const std::string& line) {
    for (const std::string& logged : LogLines()) {
      if (logged == line) return true;
    }
    return false;
  }
  // Console lines: the texts of code 1 up to each code 2.
  static std::vector<std::string> ConsoleLines() {
    std::vector<std::string> lines;
    std::string current;
    for (const ServiceCall& call : Calls()) {
      if (call.code == TS_SERVICE_WRITE) current += call.text2;
      if (call.code == TS_SERVICE_END_LINE) {
        lines.push_back(current);
        current.clear();
      }
    }
    return lines;
  }
  // Log lines, and console texts after "console: ", are also written to standard error,
  // for death tests.
  static bool& Echo() {
    static bool echo = false;
    return echo;
  }

 private:
  // Loaded once for the whole test process and never released, as a program keeps it
  // for its run: what the library keeps for the process stays reachable.
  static platform::LibraryHandle Library() {
    static platform::LibraryHandle library = [] {
      const char* bin = std::getenv("TESSERA_BIN_DIR");
      return platform::LoadLibrary(support::JoinPath(bin == nullptr ? "." : bin, "CORE.DLL"));
    }();
    return library;
  }

  static int32_t TS_CALL Record(const char* text1, const char* text2, int32_t number1, int32_t number2,
                                int32_t code) {
    Calls().push_back({code, text1 == nullptr ? "" : text1, text2 == nullptr ? "" : text2, number1, number2});
    if (Echo() && code == TS_SERVICE_LOG) std::fprintf(stderr, "%s\n", text2);
    if (Echo() && code == TS_SERVICE_WRITE) std::fprintf(stderr, "console: %s", text2);
    if (Echo() && code == TS_SERVICE_END_LINE) std::fprintf(stderr, "\n");
    return 0;
  }

  platform::LibraryHandle library_ = nullptr;
  TsIdFunction id_ = nullptr;
  TsVinitFunction vinit_ = nullptr;
  TsReadConfigFunction read_ = nullptr;
  TsParseConfigFunction parse_ = nullptr;
  TsDisposeConfigFunction dispose_ = nullptr;
  TsSetup setup_{};
  TsList* lines_ = nullptr;
  char* home_ = nullptr;
  bool read_done_ = false;
  bool parsed_ = false;
};

// A scratch home with a language file (line 164 is the bad-address notice) and the
// helpers the configuration tests use.
class Node : public ScratchHome {
 public:
  Node() {
    std::string language;
    for (int i = 1; i < 164; ++i) language += "Message " + std::to_string(i) + "\n";
    language += "Bad address\n";
    Write("TESSERA.LNG", language);
  }
  // Writes TESSERA.CFG: an ADDRESS line and `body`.
  void Config(const std::string& body, const std::string& address = "ADDRESS 2:5020/1000\n") const {
    Write("TESSERA.CFG", address + body);
  }
  std::string Dir(const std::string& name) const { return File(name); }
  // Moves TESSERA.CFG an hour back, so that the index files of the next run are newer
  // than it however coarse the file system's clock (a tie counts as not newer).
  void AgeConfig() const {
    platform::SetFileTime(File("TESSERA.CFG"), platform::SecondsSince1970() - 3600);
  }
};

// The texts of a list of char* items.
inline std::vector<std::string> Texts(const TsList* list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < support::ListCount(list); ++i) {
    const char* text = static_cast<const char*>(support::ListItem(list, i));
    texts.push_back(text == nullptr ? "" : text);
  }
  return texts;
}

inline std::string Or(const char* text) { return text == nullptr ? "<null>" : text; }

template <typename T>
T* Item(const TsList* list, int32_t index) {
  return static_cast<T*>(support::ListItem(list, index));
}

}  // namespace tessera::core::testing
