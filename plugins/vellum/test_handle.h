// test_handle.h -- test fixture: a message handle whose texts and body the test owns, as
// the program owns what it puts into a handle.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tessera/plugin.h"

extern "C" {
TsLibraryInfo* TS_CALL id(TsLibraryInfo* info);
void TS_CALL vinit(TsService service);
void TS_CALL beforework(TsSetup* setup, TsList* lines);
int32_t TS_CALL vellum_readheader(TsMessage* message);
int32_t TS_CALL vellum_readmessage(TsMessage* message);
void TS_CALL vellum_killmessage(TsMessage* message);
int32_t TS_CALL vellum_postmessage(TsMessage* message);
void TS_CALL vellum_disposemessage(TsMessage* message);
}

namespace tessera::vellum::testing {

// A field of the packed handle as a value: gtest binds references, which a packed field
// cannot take.
template <typename T>
T Value(T field) {
  return field;
}

class TestHandle {
 public:
  TestHandle(const std::string& path, const char* type) {
    std::memset(&handle_, 0, sizeof handle_);
    handle_.directory = Keep(path);
    handle_.base_type[0] = 2;
    handle_.base_type[1] = static_cast<uint8_t>(type[0]);
    handle_.base_type[2] = static_cast<uint8_t>(type[1]);
    handle_.main_zone = 2;
  }
  TestHandle(const TestHandle&) = delete;
  TestHandle& operator=(const TestHandle&) = delete;
  ~TestHandle() { vellum_disposemessage(&handle_); }

  // Fills the header texts of a post (held by this object).
  TestHandle& Header(const std::string& from_name, const std::string& from_address,
                     const std::string& to_name, const std::string& to_address,
                     const std::string& subject, const std::string& attributes) {
    handle_.from_name = Keep(from_name);
    handle_.from_address = Keep(from_address);
    handle_.to_name = Keep(to_name);
    handle_.to_address = Keep(to_address);
    handle_.subject = Keep(subject);
    handle_.attributes = Keep(attributes);
    return *this;
  }
  TestHandle& Body(const std::vector<std::string>& lines) {
    items_.clear();
    for (const std::string& line : lines) items_.push_back(Keep(line));
    list_.count = static_cast<int32_t>(items_.size());
    list_.capacity = list_.count;
    list_.items = reinterpret_cast<void**>(items_.data());
    handle_.body = &list_;
    return *this;
  }
  char* Keep(const std::string& text) {
    texts_.emplace_back(text.begin(), text.end());
    texts_.back().push_back('\0');
    return texts_.back().data();
  }

  // What the robot does to a request it has read: kills it and posts it again with " RCV"
  // added to its attributes. The status of the post.
  int32_t MarkReceived() {
    vellum_killmessage(&handle_);
    handle_.attributes = Keep(Text(handle_.attributes) + " RCV");
    return vellum_postmessage(&handle_);
  }

  TsMessage* operator->() { return &handle_; }
  TsMessage* get() { return &handle_; }

  static std::string Text(const char* text) { return text == nullptr ? "" : text; }
  std::vector<std::string> BodyLines() const {
    std::vector<std::string> lines;
    if (handle_.body == nullptr) return lines;
    for (int32_t i = 0; i < handle_.body->count; ++i)
      lines.push_back(Text(static_cast<const char*>(handle_.body->items[i])));
    return lines;
  }

 private:
  TsMessage handle_;
  std::deque<std::vector<char>> texts_;
  std::vector<char*> items_;
  TsList list_{};
};

}  // namespace tessera::vellum::testing
