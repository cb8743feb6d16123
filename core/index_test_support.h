// index_test_support.h -- fixtures of the index tests: a scratch home, hand-built records, raw
// bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/library_state.h"
#include "core/link_flags.h"
#include "core/messages.h"
#include "core/records.h"
#include "platform/fs.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "tessera/plugin.h"

namespace tessera::core::testing {

// A fresh home directory for one test, removed at the end.
class ScratchHome {
 public:
  ScratchHome()
      : path_((std::filesystem::temp_directory_path() /
               ("tessera_index_" + std::to_string(std::random_device()()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this))))
                  .string()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchHome() { std::filesystem::remove_all(path_); }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& path() const { return path_; }
  // `name` may hold "/" (a file in a subdirectory): the path has the platform's separators.
  std::string File(const std::string& name) const {
    return support::JoinPath(path_, std::filesystem::path(name).make_preferred().string());
  }
  bool Exists(const std::string& name) const { return platform::FileExists(File(name)); }
  std::string Bytes(const std::string& name) const {
    std::string contents;
    platform::ReadWholeFile(File(name), &contents);
    return contents;
  }
  void Write(const std::string& name, const std::string& contents) const {
    platform::WriteFileAtomically(File(name), contents);
  }

 private:
  std::string path_;
};

// Captures what the library sends through its service entry while it lives.
class ServiceRecorder {
 public:
  // Support code logs through the service entry too, as once vinit has run.
  ServiceRecorder() {
    calls().clear();
    State().service = &Record;
    InstallSupportSinks();
  }
  ~ServiceRecorder() {
    State().service = nullptr;
    support::SetLogSink(nullptr);
    support::SetConsoleSink(nullptr);
  }
  // (code, text2) of every call, in order.
  static std::vector<std::pair<int32_t, std::string>>& calls() {
    static std::vector<std::pair<int32_t, std::string>> recorded;
    return recorded;
  }
  // The texts sent with `code`.
  static std::vector<std::string> Texts(int32_t code) {
    std::vector<std::string> texts;
    for (const auto& [call_code, text] : calls()) {
      if (call_code == code) texts.push_back(text);
    }
    return texts;
  }

 private:
  static int32_t TS_CALL Record(const char*, const char* text2, int32_t, int32_t, int32_t code) {
    calls().emplace_back(code, text2 == nullptr ? "" : text2);
    return 0;
  }
};

inline TsAddress* NewAddress(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                             const char* domain = nullptr, uint8_t flag = 1) {
  TsStoredAddress stored{};
  stored.zone = zone;
  stored.net = net;
  stored.node = node;
  stored.point = point;
  if (domain != nullptr) {
    stored.domain[0] = static_cast<uint8_t>(std::strlen(domain));
    std::memcpy(stored.domain + 1, domain, stored.domain[0]);
  }
  stored.flag = flag;
  return support::NewAddress(stored);
}

inline char* Text(const char* text) { return support::CopyText(text); }

inline TsList* ListOf(std::initializer_list<void*> items) {
  TsList* list = support::NewList();
  for (void* item : items) support::ListAppend(list, item);
  return list;
}

inline TsDescription* NewDescription(const char* name, const char* description) {
  auto* entry = NewRecord<TsDescription>();
  entry->name = Text(name);
  entry->description = Text(description);
  return entry;
}

inline TsAnnounce* NewAnnounce(uint8_t format, const char* path, TsAddress* from,
                               const char* groups, TsAddress* destination) {
  auto* announce = NewRecord<TsAnnounce>();
  announce->base_format = format;
  announce->base_path = Text(path);
  announce->from = from;
  announce->groups = Text(groups);
  announce->destination = destination;
  return announce;
}

// A link with the built-in default flags.
inline TsLink* NewLink(TsAddress* address, const char* name, const char* password,
                       const char* groups, char flavour) {
  auto* link = NewRecord<TsLink>();
  link->address = address;
  link->name = Text(name);
  link->password = Text(password);
  link->flags = BuiltInLinkFlags();
  link->groups = Text(groups);
  link->route_flavour = flavour;
  return link;
}

inline TsSubscription* NewSubscription(TsAddress* address, char mode) {
  auto* subscription = NewRecord<TsSubscription>();
  subscription->address = address;
  subscription->mode = mode;
  return subscription;
}

// A setup record whose lists are released with the library's disposal routines.
class OwnedSetup {
 public:
  OwnedSetup() { std::memset(&setup_, 0, sizeof(setup_)); }
  ~OwnedSetup() {
    support::DisposeList(setup_.addresses, support::DisposeAddress);
    support::DisposeList(setup_.add_file, nullptr);
    support::DisposeList(setup_.file_desc, nullptr);
    support::DisposeList(setup_.files_bbs, nullptr);
    support::DisposeList(setup_.descriptions, DisposeDescription);
    support::DisposeList(setup_.announces, DisposeAnnounce);
    support::DisposeList(setup_.new_area_groups, DisposeNewAreaGroup);
    support::DisposeList(setup_.links, DisposeLink);
    support::DisposeList(setup_.fileechos, DisposeFileecho);
    for (char** text :
         {&setup_.inbound, &setup_.netmail, &setup_.netmail_reply, &setup_.outbound,
          &setup_.outtics, &setup_.bad_dir, &setup_.dupe_dir, &setup_.work_dir, &setup_.log_dir,
          &setup_.fileecho_dir, &setup_.announce_dir, &setup_.plugins_dir, &setup_.template_dir,
          &setup_.bad_log, &setup_.new_fileecho_log, &setup_.mailer_mode, &setup_.comment_file,
          &setup_.announce_sort, &setup_.format_files_bbs}) {
      std::free(*text);
    }
  }
  OwnedSetup(const OwnedSetup&) = delete;
  OwnedSetup& operator=(const OwnedSetup&) = delete;

  TsSetup& operator*() { return setup_; }
  TsSetup* operator->() { return &setup_; }

 private:
  TsSetup setup_;
};

// Little-endian fields of a raw file image.
inline uint32_t Unsigned(const std::string& bytes, std::size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(bytes.at(offset + i));
  return value;
}
inline uint16_t U16(const std::string& bytes, std::size_t offset) {
  return static_cast<uint16_t>(Unsigned(bytes, offset, 2));
}
inline int32_t I32(const std::string& bytes, std::size_t offset) {
  return static_cast<int32_t>(Unsigned(bytes, offset, 4));
}
// The short address at `offset` as "zone:net/node.point".
inline std::string ShortAt(const std::string& bytes, std::size_t offset) {
  return std::to_string(U16(bytes, offset)) + ":" + std::to_string(U16(bytes, offset + 2)) + "/" +
         std::to_string(U16(bytes, offset + 4)) + "." + std::to_string(U16(bytes, offset + 6));
}
// The string[capacity] at `offset`, or "<bad padding>" when an unused byte is not zero.
inline std::string StringAt(const std::string& bytes, std::size_t offset, std::size_t capacity) {
  const std::size_t length = static_cast<uint8_t>(bytes.at(offset));
  if (length > capacity) return "<bad length>";
  for (std::size_t i = offset + 1 + length; i <= offset + capacity; ++i) {
    if (bytes.at(i) != 0) return "<bad padding>";
  }
  return bytes.substr(offset + 1, length);
}
// True when `count` bytes from `offset` are all zero.
inline bool ZeroAt(const std::string& bytes, std::size_t offset, std::size_t count) {
  for (std::size_t i = offset; i < offset + count; ++i) {
    if (bytes.at(i) != 0) return false;
  }
  return true;
}

}  // namespace tessera::core::testing
