// announce_test_support.h -- fixtures of the announcer tests: a node folder with its
// announce, template and fileecho directories, a setup record over it, and a host that
// keeps every message posted.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "announce/announce_host.h"
#include "support/address.h"
#include "support/list.h"
#include "support/test_helpers.h"
#include "toss/toss_test_support.h"

namespace tessera::announce::testing {

using support::testing::LogCapture;
using support::testing::TempDir;
using toss::testing::Address;

// A message as the host saw it at the post.
struct PostedMessage {
  std::string directory, type, from_name, from_address, to_address, to_name, subject, attributes;
  int16_t main_zone = 0;
  std::vector<std::string> body;
};

inline std::string Text(const char* text) { return text == nullptr ? "" : text; }

class FakeHost : public AnnounceHost {
 public:
  int32_t PostMessage(TsMessage* message) override {
    PostedMessage posted{
        Text(message->directory),
        std::string(reinterpret_cast<const char*>(message->base_type + 1), message->base_type[0]),
        Text(message->from_name),
        Text(message->from_address),
        Text(message->to_address),
        Text(message->to_name),
        Text(message->subject),
        Text(message->attributes),
        message->main_zone,
        {}};
    for (int32_t i = 0; i < support::ListCount(message->body); ++i) {
      posted.body.push_back(static_cast<const char*>(support::ListItem(message->body, i)));
    }
    events.push_back("post " + posted.directory + (break_off ? " (break off)" : ""));
    if (on_post) on_post(posted);
    posts.push_back(posted);
    const auto failing = failures.find(posted.directory);
    return failing == failures.end() ? 0 : failing->second;
  }
  void DisposeMessage(TsMessage*) override { events.push_back("dispose"); }
  void DisableBreak() override {
    break_off = true;
    events.push_back("break off");
  }
  void RestoreBreak() override {
    break_off = false;
    events.push_back("break on");
  }
  void StatusMark(std::string_view word, Outcome) override {
    events.push_back("mark " + std::string(word));
  }
  ProgressFunction Progress() const override {
    return [] {};
  }

  std::vector<PostedMessage> posts;
  std::vector<std::string> events;
  std::map<std::string, int32_t> failures;  // message area -> post status
  void (*on_post)(const PostedMessage&) = nullptr;
  bool break_off = false;
};

// A node folder: IN (inbound), ANNOUNCE, TPL (templates, with ANNOUNCE.TPL listing one line
// per file) and the fileechos that tests add, with a setup record over them.
class AnnounceFixture : public ::testing::Test {
 protected:
  AnnounceFixture() {
    inbound_ = dir_ / "IN";
    announce_dir_ = dir_ / "ANNOUNCE";
    template_dir_ = dir_ / "TPL";
    dir_.Write("IN/.keep", "");
    dir_.Write("ANNOUNCE/.keep", "");
    WriteTemplate("@headNew files\n@item@area@ @file@ @size@ @filedesc@\n@footEnd, @akatouse@\n");
    setup_.inbound = inbound_.data();
    setup_.announce_dir = announce_dir_.data();
    setup_.template_dir = template_dir_.data();
    setup_.home = dir_path_.data();
    setup_.ldesc_margin = 45;
    setup_.main_zone = 2;
    setup_.fileechos = support::NewList();
    setup_.announces = support::NewList();
  }
  ~AnnounceFixture() override {
    for (int32_t i = 0; i < support::ListCount(setup_.fileechos); ++i) {
      auto* fileecho = static_cast<TsFileecho*>(support::ListItem(setup_.fileechos, i));
      std::free(fileecho->name);
      std::free(fileecho->path);
      std::free(fileecho->group);
    }
    support::DisposeList(setup_.fileechos, nullptr);
    for (int32_t i = 0; i < support::ListCount(setup_.announces); ++i) {
      auto* definition = static_cast<TsAnnounce*>(support::ListItem(setup_.announces, i));
      std::free(definition->base_path);
      std::free(definition->groups);
      support::DisposeAddress(definition->from);
      support::DisposeAddress(definition->destination);
    }
    support::DisposeList(setup_.announces, nullptr);
  }

  void WriteTemplate(std::string_view text) { dir_.Write("TPL/ANNOUNCE.TPL", text); }

  // A fileecho whose directory is FILES/<name>.
  void AddFileecho(std::string_view name, std::string_view group) {
    auto* fileecho = static_cast<TsFileecho*>(std::calloc(1, sizeof(TsFileecho)));
    fileecho->name = support::CopyText(std::string(name).c_str());
    fileecho->path = support::CopyText((dir_ / ("FILES/" + std::string(name))).c_str());
    fileecho->group = support::CopyText(std::string(group).c_str());
    support::ListAppend(setup_.fileechos, fileecho);
  }
  // A file stored in the fileecho's directory.
  void Store(std::string_view area, std::string_view file, std::string_view contents) {
    dir_.Write("FILES/" + std::string(area) + "/" + std::string(file), contents);
  }

  // An announce definition; `destination` empty for echomail. A null `path` makes the
  // definition without a message area.
  TsAnnounce* AddDefinition(uint8_t format, const char* path, std::string_view groups = "*",
                            std::string_view destination = "") {
    auto* definition = static_cast<TsAnnounce*>(std::calloc(1, sizeof(TsAnnounce)));
    definition->base_format = format;
    definition->base_path = path == nullptr ? nullptr : support::CopyText(path);
    definition->from = support::NewAddress(Address("2:5020/999"));
    definition->groups = support::CopyText(std::string(groups).c_str());
    if (!destination.empty()) definition->destination = support::NewAddress(Address(destination));
    support::ListAppend(setup_.announces, definition);
    return definition;
  }

  // A kept TIC in the announce directory: Area, File and `more` lines.
  std::string KeepTic(std::string_view name, std::string_view area, std::string_view file,
                      std::string_view more = "") {
    return dir_.Write(
        "ANNOUNCE/" + std::string(name),
        "Area " + std::string(area) + "\r\nFile " + std::string(file) + "\r\n" + std::string(more));
  }

  // The item lines of the posted message `index` (between its head and foot lines).
  std::vector<std::string> ItemLines(std::size_t index) const {
    std::vector<std::string> body = host_.posts.at(index).body;
    if (body.size() < 2) return {};
    return std::vector<std::string>(body.begin() + 1, body.end() - 1);
  }

  TempDir dir_;
  LogCapture log_;
  FakeHost host_;
  std::string dir_path_ = dir_.path();
  std::string inbound_, announce_dir_, template_dir_;
  TsSetup setup_{};
};

}  // namespace tessera::announce::testing
