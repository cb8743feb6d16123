// robot_test_support.h -- fixtures of the robot tests: a node folder whose configuration the
// real CORE.DLL reads, and an in-memory netmail area behind the message-base functions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/library.h"
#include "robot/robot_host.h"
#include "robot/scan.h"
#include "support/list.h"
#include "support/paths.h"
#include "support/test_helpers.h"
#include "support/text.h"
#include "tessera/plugin.h"

namespace tessera::robot::testing {

// One netmail as the fake area holds it, or as a post handed it over.
struct Netmail {
  std::string directory;
  std::string from_name, from_address, to_name, to_address, subject, attributes;
  std::vector<std::string> body;
  bool notice = false;  // both option bytes set
};

// The netmail area behind the message-base functions, and the rest of the host. A post
// right after the kill of the same number writes that message anew (as VELLUM.DLL does);
// every post is also kept in posted(), in order.
class FakeBase : public RobotHost {
 public:
  // The posts addressed to `name`, in order.
  std::vector<Netmail> PostedTo(const std::string& name) const {
    std::vector<Netmail> found;
    for (const Netmail& mail : posted) {
      if (mail.to_name == name) found.push_back(mail);
    }
    return found;
  }

  // The handle is packed: its number is copied (int32_t{...}) before a map binds a
  // reference to it.
  int32_t ReadMessage(TsMessage* handle) override {
    Release(handle);
    last_kill_ = -1;
    auto found = messages.lower_bound(int32_t{handle->number});
    if (found == messages.end()) return 5;
    handle->number = found->first;
    Fill(handle, found->second, true);
    return 0;
  }
  int32_t ReadHeader(TsMessage* handle) override {
    Release(handle);
    last_kill_ = -1;
    if (messages.empty() || handle->number > messages.rbegin()->first) return 5;
    auto found = messages.find(int32_t{handle->number});
    if (found == messages.end()) return 4;
    Fill(handle, found->second, false);
    return 0;
  }
  void KillMessage(TsMessage* handle) override {
    messages.erase(int32_t{handle->number});
    killed.push_back(int32_t{handle->number});
    last_kill_ = handle->number;
  }
  int32_t PostMessage(TsMessage* handle) override {
    Netmail mail;
    mail.directory = support::TextOf(handle->directory);
    mail.from_name = support::TextOf(handle->from_name);
    mail.from_address = support::TextOf(handle->from_address);
    mail.to_name = support::TextOf(handle->to_name);
    mail.to_address = support::TextOf(handle->to_address);
    mail.subject = support::TextOf(handle->subject);
    mail.attributes = support::TextOf(handle->attributes);
    mail.notice = handle->notice == 1 && handle->notice2 == 1;
    for (int32_t i = 0; i < support::ListCount(handle->body); ++i)
      mail.body.push_back(
          support::TextOf(static_cast<const char*>(support::ListItem(handle->body, i))));
    posted.push_back(mail);
    if (last_kill_ == handle->number) messages[int32_t{handle->number}] = mail;
    last_kill_ = -1;
    return post_result;
  }
  void DisposeMessage(TsMessage* handle) override {
    Release(handle);
    last_kill_ = -1;
  }
  void DisableBreak() override { breaks.push_back("disabled"); }
  void RestoreBreak() override { breaks.push_back("restored"); }
  void MessageDone() override {}
  ProgressFunction Progress() const override { return nullptr; }

  std::map<int32_t, Netmail> messages;
  std::vector<Netmail> posted;
  std::vector<int32_t> killed;
  std::vector<std::string> breaks;
  int bodies_read = 0;
  int32_t post_result = 0;

 private:
  // What a read put into one handle, freed by its next read or its dispose.
  struct Given {
    std::vector<void*> texts;
    TsList* body = nullptr;
  };

  char* Give(TsMessage* handle, const std::string& text) {
    char* copy = support::CopyText(text.c_str());
    if (copy != nullptr) given_[handle].texts.push_back(copy);
    return copy;
  }
  void Release(TsMessage* handle) {
    Given& given = given_[handle];
    // The handle is packed: its fields are read and assigned, never reached by pointer.
    auto given_text = [&given](const char* text) {
      return std::find(given.texts.begin(), given.texts.end(), text) != given.texts.end();
    };
    if (given_text(handle->from_name)) handle->from_name = nullptr;
    if (given_text(handle->from_address)) handle->from_address = nullptr;
    if (given_text(handle->to_address)) handle->to_address = nullptr;
    if (given_text(handle->to_name)) handle->to_name = nullptr;
    if (given_text(handle->subject)) handle->subject = nullptr;
    if (given_text(handle->attributes)) handle->attributes = nullptr;
    for (void* text : given.texts) std::free(text);
    if (handle->body == given.body) handle->body = nullptr;
    support::DisposeList(given.body, nullptr);
    given_.erase(handle);
  }
  void Fill(TsMessage* handle, const Netmail& mail, bool with_body) {
    handle->from_name = Give(handle, mail.from_name);
    handle->from_address = Give(handle, mail.from_address);
    handle->to_address = Give(handle, mail.to_address);
    handle->to_name = Give(handle, mail.to_name);
    handle->subject = Give(handle, mail.subject);
    handle->attributes = Give(handle, mail.attributes);
    if (!with_body) return;
    ++bodies_read;
    TsList* body = support::NewList();
    for (const std::string& line : mail.body) {
      char* copy = static_cast<char*>(std::calloc(line.size() + 1, 1));
      line.copy(copy, line.size());
      support::ListAppend(body, copy);
    }
    given_[handle].body = body;
    handle->body = body;
  }

  std::map<TsMessage*, Given> given_;
  int32_t last_kill_ = -1;
};

// The configuration of a folder as CORE.DLL ($TESSERA_BIN_DIR/CORE.DLL) reads it, released
// again by the destructor.
class LoadedConfig {
 public:
  explicit LoadedConfig(const std::string& home) {
    static platform::LibraryHandle library = [] {
      const char* bin = std::getenv("TESSERA_BIN_DIR");
      return platform::LoadLibrary(support::JoinPath(bin == nullptr ? "." : bin, "CORE.DLL"));
    }();
    if (library == nullptr) {
      ADD_FAILURE() << "CORE.DLL not loaded: " << platform::LibraryError();
      return;
    }
    auto vinit = reinterpret_cast<TsVinitFunction>(platform::FindSymbol(library, "vinit"));
    auto read = reinterpret_cast<TsReadConfigFunction>(platform::FindSymbol(library, "readconfig"));
    auto parse =
        reinterpret_cast<TsParseConfigFunction>(platform::FindSymbol(library, "parseconfig"));
    dispose_ =
        reinterpret_cast<TsDisposeConfigFunction>(platform::FindSymbol(library, "disposeconfig"));
    vinit(Service);
    home_ = support::CopyText(home.c_str());
    setup_.home = home_;
    read(&setup_, &lines_);
    parse(&setup_, lines_);
  }
  ~LoadedConfig() {
    if (dispose_ != nullptr) dispose_(&setup_);
    std::free(home_);
  }
  LoadedConfig(const LoadedConfig&) = delete;
  LoadedConfig& operator=(const LoadedConfig&) = delete;

  TsSetup& setup() { return setup_; }
  TsList* lines() { return lines_; }
  // Log lines of CORE.DLL ("<mark>CORE.DLL: ..."), kept for failure messages.
  static std::vector<std::string>& CoreLog() {
    static std::vector<std::string> lines;
    return lines;
  }

 private:
  static int32_t TS_CALL Service(const char*, const char* text2, int32_t, int32_t, int32_t code) {
    if (code == TS_SERVICE_LOG && text2 != nullptr) CoreLog().push_back(text2);
    return 0;
  }

  TsSetup setup_{};
  TsList* lines_ = nullptr;
  char* home_ = nullptr;
  TsDisposeConfigFunction dispose_ = nullptr;
};

// A node folder with the language file CORE.DLL needs; tests write its configuration.
class NodeFolder : public support::testing::TempDir {
 public:
  NodeFolder() {
    std::string language;
    for (int i = 1; i <= 200; ++i) language += "Message " + std::to_string(i) + "\n";
    Write("TESSERA.LNG", language);
  }
  // Names are looked up case-insensitively, as the program does.
  std::string Read(const std::string& name) const {
    std::string contents;
    platform::ReadWholeFile(*this / name, &contents);
    return contents;
  }
  bool Exists(const std::string& name) const {
    platform::DirEntry entry;
    return platform::Stat(*this / name, &entry);
  }
};

// A node 2:5020/1000 (with the point 2:5020/1000.1) whose netmail area is the fake base:
// tests write its configuration and templates, queue requests and scan.
class RobotTest : public ::testing::Test {
 protected:
  // TESSERA.CFG: the addresses and directories, then `body` (lines separated by "\n").
  void Config(const std::string& body) {
    std::string config = "ADDRESS 2:5020/1000 2:5020/1000.1\r\nNETMAIL " + node_ / "netmail" + " " +
                         node_ / "reply" + "\r\nTEMP " + node_ / "temp" + "\r\nTEMPLATEDIR " +
                         template_dir_ + "\r\n";
    node_.Write("TESSERA.CFG", config + CrLf(body));
  }
  static std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
  void Template(const std::string& name, const std::string& lines) {
    node_.Write("template/" + name, lines);
  }
  // A netmail to the robot under the next free number (from 2).
  int32_t Request(const std::string& from, const std::string& subject,
                  const std::vector<std::string>& body, const std::string& to_name = "Tessera",
                  const std::string& to = "2:5020/1000.0", const std::string& attributes = "PVT") {
    const int32_t number = base_.messages.empty() ? 2 : base_.messages.rbegin()->first + 1;
    Netmail mail;
    mail.from_name = "Some Sysop";
    mail.from_address = from;
    mail.to_name = to_name;
    mail.to_address = to;
    mail.subject = subject;
    mail.attributes = attributes;
    mail.body = body;
    base_.messages[number] = mail;
    return number;
  }
  // Reads the configuration (once per test unless Reload) and runs SCAN.
  void Scan() {
    if (config_ == nullptr) config_ = std::make_unique<LoadedConfig>(node_.path());
    ScanNetmail(config_->setup(), config_->lines(), base_);
  }
  // CORE.DLL holds one configuration at a time: the old one goes first.
  void Reload() {
    config_.reset();
    config_ = std::make_unique<LoadedConfig>(node_.path());
  }
  TsSetup& setup() { return config_->setup(); }

  // The replies to `name` (posts with the robot's reply subject), their body lines without
  // the first (the FLAGS kludge).
  std::vector<std::vector<std::string>> Replies(const std::string& name = "Some Link") const {
    std::vector<std::vector<std::string>> replies;
    for (const Netmail& mail : base_.PostedTo(name)) {
      if (mail.subject != "Answer on your request ...") continue;
      replies.emplace_back(mail.body.begin() + (mail.body.empty() ? 0 : 1), mail.body.end());
    }
    return replies;
  }
  bool Logged(const std::string& line) const { return log_.Has(line); }
  std::string Log() const { return log_.All(); }

  NodeFolder node_;
  std::string template_dir_ = node_ / "template";  // TEMPLATEDIR
  FakeBase base_;
  support::testing::LogCapture log_;
  std::unique_ptr<LoadedConfig> config_;
};

}  // namespace tessera::robot::testing
