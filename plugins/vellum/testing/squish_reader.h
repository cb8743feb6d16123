// squish_reader.h -- an independent reader of Squish message bases, for tests only.
//
// Written from the description of the file format alone and sharing no code with the
// plug-in, it reads a base back and says everything in it that does not hold together:
// the base header and its counters, both frame chains link by link, the frames filling
// the data file without gap or overlap, and each index record against its frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera::vellum::squish_reader {

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const Address&) const = default;
};

struct Message {
  uint32_t uid = 0;  // from the index
  uint32_t frame = 0;
  uint32_t frame_room = 0;  // frame length
  uint32_t attributes = 0;
  std::string from, to, subject;
  Address origin, destination;
  uint32_t header_uid = 0;
  std::string ftsc_date;
  std::string control;  // the control information as stored
  std::string text;     // the text as stored
};

struct Base {
  uint32_t messages = 0, high_message = 0, high_water = 0, next_uid = 0;
  uint32_t end_frame = 0;
  std::vector<Message> chain;         // the message chain in order
  std::vector<uint32_t> free_chain;   // offsets of the free frames in order
  std::vector<std::string> problems;  // empty for a sound base
};

// Reads the base `path` (without extension: `path`.sqd and `path`.sqi).
Base ReadBase(const std::string& path);

// The problems joined into one text, for test failure messages.
std::string Problems(const Base& base);

}  // namespace tessera::vellum::squish_reader
