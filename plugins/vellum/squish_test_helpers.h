// squish_test_helpers.h -- test fixture: posting to, killing in and scanning a Squish base
// through the exports, and checking it with the independent reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vellum/test_handle.h"
#include "plugins/vellum/testing/squish_reader.h"

namespace tessera::vellum::testing {

struct SquishPost {
  std::string subject = "Hello";
  std::vector<std::string> body = {"Hello"};
  std::string to_name = "Sysop";
  std::string to_address = "2:5020/2.7";
  std::string attributes = "PVT";
  std::string from_address = "2:5020/1";
};

inline int32_t PostSquish(const std::string& base, const char* type, const SquishPost& post) {
  TestHandle handle(base, type);
  handle
      .Header("Tessera", post.from_address, post.to_name, post.to_address, post.subject,
              post.attributes)
      .Body(post.body);
  return vellum_postmessage(handle.get());
}

inline void KillSquish(const std::string& base, const char* type, int32_t number) {
  TestHandle handle(base, type);
  handle->number = number;
  vellum_killmessage(handle.get());
}

// The numbers the robot's scan loop meets: readmessage from 0, readheader over gaps.
inline std::vector<int32_t> ScanSquish(const std::string& base, const char* type) {
  std::vector<int32_t> numbers;
  TestHandle scan(base, type);
  for (int32_t status = vellum_readmessage(scan.get()); status != 5;
       status = vellum_readmessage(scan.get())) {
    numbers.push_back(Value(scan->number));
    scan->number = scan->number + 1;
    while ((status = vellum_readheader(scan.get())) == 4) scan->number = scan->number + 1;
    if (status == 5) break;
  }
  return numbers;
}

// The base as the independent reader finds it, which must find nothing wrong.
inline squish_reader::Base SoundSquish(const std::string& base) {
  squish_reader::Base read = squish_reader::ReadBase(base);
  EXPECT_TRUE(read.problems.empty()) << squish_reader::Problems(read);
  return read;
}

}  // namespace tessera::vellum::testing
