// toss_pipeline_test_support.h -- fixtures of the toss run's tests: a node folder with the
// toss's directories, links with passwords and flags, fileechos with subscriptions, and a
// host that records what the toss asks of the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/address.h"
#include "support/crc32.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"
#include "toss/toss_host.h"
#include "toss/toss_test_support.h"

namespace tessera::toss::testing {

// Records hooks and mailer calls as text lines: "hook <name> <tic name>", "N <link> <path>",
// "K <link> <path>", "dir <link>", "receive-only".
class FakeTossHost : public TossHost {
 public:
  void CallTossHook(const char* name, TsTossStatus* status) override {
    if (before_call) before_call();
    calls.push_back(std::string("hook ") + name + " " +
                    (status->tic_name != nullptr ? status->tic_name : ""));
    if (on_hook) on_hook(name, status);
  }
  bool ReceiveOnly() const override { return receive_only; }
  bool OutboundFull() const override { return outbound_full; }
  void SwitchToReceiveOnly() override {
    receive_only = outbound_full = true;
    calls.push_back("receive-only");
  }
  std::string TicWriterDirectory(const TsAddress& /*from*/, const TsShortAddress& link) override {
    if (before_call) before_call();
    TsShortAddress short_link = link;
    calls.push_back("dir " + support::PrintAddress(short_link));
    return tic_directory;
  }
  void AddToQueue(const TsAddress& /*from*/, const TsLinkCopy& link, char action,
                  std::string_view path) override {
    if (before_call) before_call();
    TsShortAddress address{link.zone, link.net, link.node, link.point};
    calls.push_back(std::string(1, action) + " " + support::PrintAddress(address) + " " +
                    std::string(path));
  }
  int64_t FreeKilobytes(const char* /*directory*/) override { return free_kilobytes; }

  // The calls that start with `prefix`.
  std::vector<std::string> Calls(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
      if (call.starts_with(prefix)) found.push_back(call);
    }
    return found;
  }

  std::vector<std::string> calls;
  bool receive_only = false;
  bool outbound_full = false;
  int64_t free_kilobytes = 1 << 30;
  std::string tic_directory;
  std::function<void(const char* hook, TsTossStatus* status)> on_hook;
  // Called first by every hook and mailer call, before it is recorded.
  std::function<void()> before_call;
};

inline std::string CrcOf(std::string_view contents) {
  return support::Hex8(support::TextCrc32(contents));
}

// TossFixture with the directories of a toss (BAD, DUPE, ANNOUNCE, OUT, TPL in the node
// folder, the node folder as home), a password "PW58" and "+R" for link 9:999/58, a third
// link 9:999/59, and the fileecho FIDO.FILES in FIDO with the three links subscribed.
class PipelineFixture : public TossFixture {
 protected:
  PipelineFixture() {
    home_ = dir_.path();
    bad_ = dir_ / "BAD";
    announce_ = dir_ / "ANNOUNCE";
    outbound_ = dir_ / "OUT";
    templates_ = dir_ / "TPL";
    bad_log_ = dir_ / "LOG/BADTICS.LOG";
    new_log_ = dir_ / "LOG/NEWFECHO.LOG";
    setup_.home = home_.data();
    setup_.bad_dir = bad_.data();
    setup_.announce_dir = announce_.data();
    setup_.outbound = outbound_.data();
    setup_.template_dir = templates_.data();
    setup_.bad_log = bad_log_.data();
    setup_.new_fileecho_log = new_log_.data();
    setup_.sure_swap = 1;
    setup_.rename = 1;
    setup_.fileechos = support::NewList();
    host_.tic_directory = outbound_;
    std::filesystem::create_directories(dir_ / "LOG");  // CORE.DLL creates the log directory
    support::SetConsoleSink([](std::string_view) {});
    AddLink("9:999/59");
    TsLink* sender = Link("9:999/58");
    sender->password = support::CopyText("PW58");
    sender->flags.r = 1;
    fido_ = AddFileecho("FIDO.FILES", dir_ / "FIDO", {"9:999/58", "9:999/1", "9:999/59"});
  }
  ~PipelineFixture() override {
    support::SetConsoleSink(nullptr);
    for (int32_t i = 0; i < support::ListCount(setup_.fileechos); ++i) {
      auto* fileecho = static_cast<TsFileecho*>(support::ListItem(setup_.fileechos, i));
      std::free(fileecho->name);
      std::free(fileecho->path);
      for (int32_t j = 0; j < support::ListCount(fileecho->subscriptions); ++j) {
        auto* subscription =
            static_cast<TsSubscription*>(support::ListItem(fileecho->subscriptions, j));
        support::DisposeAddress(subscription->address);
      }
      support::DisposeList(fileecho->subscriptions, nullptr);
    }
    support::DisposeList(setup_.fileechos, nullptr);
    for (int32_t i = 0; i < support::ListCount(setup_.links); ++i) {
      auto* link = static_cast<TsLink*>(support::ListItem(setup_.links, i));
      std::free(link->password);
      link->password = nullptr;
    }
  }

  TsLink* AddLink(std::string_view address) {
    auto* record = static_cast<TsLink*>(std::calloc(1, sizeof(TsLink)));
    record->address = support::NewAddress(Address(address));
    support::ListAppend(setup_.links, record);
    return record;
  }
  TsLink* Link(std::string_view address) {
    for (int32_t i = 0; i < support::ListCount(setup_.links); ++i) {
      auto* link = static_cast<TsLink*>(support::ListItem(setup_.links, i));
      if (support::PrintAddress(*link->address) == support::PrintAddress(Address(address))) {
        return link;
      }
    }
    return nullptr;
  }
  // A fileecho; a link written with a leading "-" is paused.
  TsFileecho* AddFileecho(std::string_view name, const std::string& path,
                          const std::vector<std::string>& links) {
    auto* fileecho = static_cast<TsFileecho*>(std::calloc(1, sizeof(TsFileecho)));
    fileecho->name = support::CopyText(std::string(name).c_str());
    fileecho->path = support::CopyText(path.c_str());
    fileecho->subscriptions = support::NewList();
    for (const std::string& link : links) Subscribe(fileecho, link);
    support::ListAppend(setup_.fileechos, fileecho);
    return fileecho;
  }
  static void Subscribe(TsFileecho* fileecho, std::string_view link) {
    const bool paused = link.starts_with("-");
    auto* subscription = static_cast<TsSubscription*>(std::calloc(1, sizeof(TsSubscription)));
    subscription->address = support::NewAddress(Address(paused ? link.substr(1) : link));
    subscription->address->flag = paused ? 0 : 1;
    subscription->mode = '&';
    support::ListAppend(fileecho->subscriptions, subscription);
  }

  // A TIC for FILE.ZIP ("hello") in FIDO.FILES from 9:999/58 with its password, plus
  // `extra` lines.
  void GoodTic(std::string_view tic_name = "GOOD.TIC", std::string_view extra = "") {
    Inbound("FILE.ZIP", "hello");
    Inbound(tic_name,
            "Area FIDO.FILES\r\nOrigin 9:999/58\r\nFrom 9:999/58\r\nFile FILE.ZIP\r\n"
            "Size 5\r\nCrc " +
                CrcOf("hello") + "\r\nDesc A file\r\nPw pw58\r\n" + std::string(extra));
  }

  std::string Read(std::string_view relative) const { return TempDir::Read(dir_ / relative); }
  bool Exists(std::string_view relative) const { return std::filesystem::exists(dir_ / relative); }

  std::string home_, bad_, announce_, outbound_, templates_, bad_log_, new_log_;
  FakeTossHost host_;
  TsFileecho* fido_ = nullptr;
};

}  // namespace tessera::toss::testing
