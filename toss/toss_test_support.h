// toss_test_support.h -- fixtures of the toss tests: a node folder with an inbound, a
// setup record with links, own addresses and fileecho descriptions, and TIC records.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/address.h"
#include "support/language.h"
#include "support/list.h"
#include "support/test_helpers.h"
#include "toss/tic_record.h"

namespace tessera::toss::testing {

using support::testing::LogCapture;
using support::testing::TempDir;

inline TsStoredAddress Address(std::string_view text) {
  TsStoredAddress address{};
  EXPECT_TRUE(support::ParseAddress(text, &address)) << text;
  return address;
}

// A setup record over a temporary node folder: INBOUND in it, own addresses 9:999/10
// and 2:5020/10.5, links 9:999/58 and 9:999/1, a description for FIDO.FILES.
class TossFixture : public ::testing::Test {
 protected:
  TossFixture() {
    inbound_ = dir_ / "IN";
    dupe_dir_ = dir_ / "DUPE";
    setup_.inbound = inbound_.data();
    setup_.dupe_dir = dupe_dir_.data();
    setup_.addresses = support::NewList();
    support::ListAppend(setup_.addresses, support::NewAddress(Address("9:999/10")));
    support::ListAppend(setup_.addresses, support::NewAddress(Address("2:5020/10.5")));
    setup_.links = support::NewList();
    for (const char* link : {"9:999/58", "9:999/1"}) {
      auto* record = static_cast<TsLink*>(std::calloc(1, sizeof(TsLink)));
      record->address = support::NewAddress(Address(link));
      support::ListAppend(setup_.links, record);
    }
    setup_.descriptions = support::NewList();
    auto* description = static_cast<TsDescription*>(std::calloc(1, sizeof(TsDescription)));
    description->name = support::CopyText("FIDO.FILES");
    description->description = support::CopyText("Fido files");
    support::ListAppend(setup_.descriptions, description);
    // Partial addresses that do not expand log a message of the language file.
    dir_.Write("TESSERA.LNG", std::string(163, '\n') + "Bad address\n");
    support::SetLanguageHome(dir_.path());
    dir_.Write("IN/.keep", "");
    dir_.Write("DUPE/.keep", "");
  }
  ~TossFixture() override {
    support::DisposeList(setup_.addresses, support::DisposeAddress);
    for (int32_t i = 0; i < support::ListCount(setup_.links); ++i) {
      auto* link = static_cast<TsLink*>(support::ListItem(setup_.links, i));
      support::DisposeAddress(link->address);
    }
    support::DisposeList(setup_.links, nullptr);
    for (int32_t i = 0; i < support::ListCount(setup_.descriptions); ++i) {
      auto* description = static_cast<TsDescription*>(support::ListItem(setup_.descriptions, i));
      std::free(description->name);
      std::free(description->description);
    }
    support::DisposeList(setup_.descriptions, nullptr);
  }

  // Puts a file into the inbound.
  void Inbound(std::string_view name, std::string_view contents) {
    dir_.Write("IN/" + std::string(name), contents);
  }

  TempDir dir_;
  LogCapture log_;
  std::string inbound_, dupe_dir_;
  TsSetup setup_{};
};

// A TIC record with these values (texts empty when not given).
inline TicPtr MakeTic(std::string_view file, std::string_view area, std::string_view crc,
                      std::string_view from = "") {
  TicPtr tic = NewTicRecord();
  tic->file = ReplaceText(tic->file, file);
  tic->area = ReplaceText(tic->area, area);
  SetCrcText(tic.get(), crc);
  if (!from.empty()) tic->from = ReplaceAddress(tic->from, Address(from));
  return tic;
}

}  // namespace tessera::toss::testing
