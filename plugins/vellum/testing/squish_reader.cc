// squish_reader.cc -- reading a Squish base byte by byte and checking how it holds together.
#include "plugins/vellum/testing/squish_reader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace tessera::vellum::squish_reader {
namespace {

constexpr uint32_t kBaseHeaderBytes = 256;
constexpr uint32_t kFrameHeaderBytes = 28;
constexpr uint32_t kMessageHeaderBytes = 238;
constexpr uint32_t kIndexRecordBytes = 12;
constexpr uint32_t kFrameSignature = 0xAFAE4453;

std::string Slurp(const std::string& file, bool* found) {
  std::ifstream in(file, std::ios::binary);
  *found = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian values; out-of-range reads give 0 (the caller checks sizes first).
uint32_t U8(const std::string& bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}
uint32_t U16(const std::string& bytes, std::size_t at) {
  return U8(bytes, at) | U8(bytes, at + 1) << 8;
}
uint32_t U32(const std::string& bytes, std::size_t at) {
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

std::string Text(const std::string& bytes, std::size_t at, std::size_t width) {
  std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

Address AddressAt(const std::string& bytes, std::size_t at) {
  return {static_cast<uint16_t>(U16(bytes, at)), static_cast<uint16_t>(U16(bytes, at + 2)),
          static_cast<uint16_t>(U16(bytes, at + 4)), static_cast<uint16_t>(U16(bytes, at + 6))};
}

// The hash the index keeps of the addressee's name.
uint32_t NameHash(const std::string& name) {
  uint32_t value = 0;
  for (unsigned char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    value = (value << 4) + c;
    if (uint32_t high = value & 0xF0000000u; high != 0) value = value | high | (high >> 24);
  }
  return value & 0x7FFFFFFFu;
}

struct Frame {
  uint32_t next = 0, prev = 0, room = 0, used = 0, control = 0, type = 0;
};

class Reader {
 public:
  Reader(std::string data, Base* base) : data_(std::move(data)), base_(base) {}

  void Problem(const std::string& text) { base_->problems.push_back(text); }

  // Walks a chain from `first`; the frames' offsets in order.
  std::vector<uint32_t> Walk(uint32_t first, uint32_t type, uint32_t last, const char* name) {
    std::vector<uint32_t> order;
    uint32_t prev = 0;
    for (uint32_t at = first; at != 0;) {
      if (!visited_.insert(at).second) {
        Problem(std::string(name) + ": frame " + std::to_string(at) + " met twice");
        break;
      }
      if (at < kBaseHeaderBytes || at + uint64_t{kFrameHeaderBytes} > data_.size()) {
        Problem(std::string(name) + ": link to " + std::to_string(at) + " out of the file");
        break;
      }
      Frame frame = FrameAt(at);
      if (U32(data_, at) != kFrameSignature)
        Problem("frame " + std::to_string(at) + ": no signature");
      if (frame.type != type)
        Problem("frame " + std::to_string(at) + ": type " + std::to_string(frame.type));
      if (frame.prev != prev)
        Problem("frame " + std::to_string(at) + ": back link " + std::to_string(frame.prev));
      if (frame.used > frame.room) Problem("frame " + std::to_string(at) + ": more used than room");
      if (at + uint64_t{kFrameHeaderBytes} + frame.room > data_.size()) {
        Problem("frame " + std::to_string(at) + ": past the end of the file");
        break;
      }
      if (type == 0 && uint64_t{kMessageHeaderBytes} + frame.control > frame.used) {
        Problem("frame " + std::to_string(at) + ": control information past the message");
      }
      sizes_[at] = kFrameHeaderBytes + frame.room;
      order.push_back(at);
      prev = at;
      at = frame.next;
    }
    if (prev != last)
      Problem(std::string(name) + ": ends at " + std::to_string(prev) + ", header says " +
              std::to_string(last));
    return order;
  }

  Frame FrameAt(uint32_t at) const {
    return {U32(data_, at + 4),  U32(data_, at + 8),  U32(data_, at + 12),
            U32(data_, at + 16), U32(data_, at + 20), U16(data_, at + 24)};
  }

  Message MessageAt(uint32_t at) const {
    Frame frame = FrameAt(at);
    const std::size_t start = at + kFrameHeaderBytes;
    Message message;
    message.frame = at;
    message.frame_room = frame.room;
    message.attributes = U32(data_, start);
    message.from = Text(data_, start + 4, 36);
    message.to = Text(data_, start + 40, 36);
    message.subject = Text(data_, start + 76, 72);
    message.origin = AddressAt(data_, start + 148);
    message.destination = AddressAt(data_, start + 156);
    message.header_uid = U32(data_, start + 214);
    message.ftsc_date = Text(data_, start + 218, 20);
    if (frame.used >= kMessageHeaderBytes + frame.control) {
      message.control = data_.substr(start + kMessageHeaderBytes, frame.control);
      message.text = data_.substr(start + kMessageHeaderBytes + frame.control,
                                  frame.used - kMessageHeaderBytes - frame.control);
    }
    return message;
  }

  // The frames of both chains must fill the data file from the header to its end.
  void CheckTiling(uint32_t end) {
    uint64_t expected = kBaseHeaderBytes;
    for (const auto& [at, size] : sizes_) {
      if (at != expected)
        Problem("frame " + std::to_string(at) + " where " + std::to_string(expected) + " was due");
      expected = uint64_t{at} + size;
    }
    if (expected != end)
      Problem("frames end at " + std::to_string(expected) + ", end_frame " + std::to_string(end));
  }

 private:
  std::string data_;
  Base* base_;
  std::set<uint32_t> visited_;
  std::map<uint32_t, uint32_t> sizes_;
};

void CheckMessage(const Message& message, uint32_t hash, Base* base) {
  const std::string which = "message " + std::to_string(message.uid);
  uint32_t expected = NameHash(message.to) | ((message.attributes & 0x4) != 0 ? 0x80000000u : 0);
  if (hash != expected) base->problems.push_back(which + ": index hash differs from the name's");
  if ((message.attributes & 0x20000) != 0 && message.header_uid != message.uid) {
    base->problems.push_back(which + ": header UMSGID " + std::to_string(message.header_uid));
  }
  const std::string& control = message.control;
  if (!control.empty() && (control.front() != '\x01' || control.back() != '\0')) {
    base->problems.push_back(which + ": control information not of kludges ended by a null byte");
  }
  if (message.text.empty() || message.text.back() != '\0') {
    base->problems.push_back(which + ": text not ended by a null byte");
  }
}

}  // namespace

Base ReadBase(const std::string& path) {
  Base base;
  bool found = false;
  std::string data = Slurp(path + ".sqd", &found);
  if (!found || data.size() < kBaseHeaderBytes) {
    base.problems.push_back("no data file with a whole header");
    return base;
  }
  bool has_index = false;
  const std::string index = Slurp(path + ".sqi", &has_index);
  if (!has_index) base.problems.push_back("no index file");
  if (U16(data, 0) != kBaseHeaderBytes)
    base.problems.push_back("header length " + std::to_string(U16(data, 0)));
  if (U16(data, 130) != kFrameHeaderBytes)
    base.problems.push_back("frame header size " + std::to_string(U16(data, 130)));
  base.messages = U32(data, 4);
  base.high_message = U32(data, 8);
  base.high_water = U32(data, 16);
  base.next_uid = U32(data, 20);
  base.end_frame = U32(data, 120);
  if (base.high_message != base.messages)
    base.problems.push_back("high message differs from the count");
  if (base.end_frame != data.size()) base.problems.push_back("end_frame is not the file's size");

  Reader reader(data, &base);
  std::vector<uint32_t> chain = reader.Walk(U32(data, 104), 0, U32(data, 108), "message chain");
  base.free_chain = reader.Walk(U32(data, 112), 1, U32(data, 116), "free chain");
  reader.CheckTiling(base.end_frame);
  if (chain.size() != base.messages)
    base.problems.push_back("chain of " + std::to_string(chain.size()) +
                            " messages, header counts " + std::to_string(base.messages));
  if (index.size() % kIndexRecordBytes != 0) base.problems.push_back("index not of whole records");
  const std::size_t records = index.size() / kIndexRecordBytes;
  if (records != chain.size())
    base.problems.push_back("index of " + std::to_string(records) + " records, chain of " +
                            std::to_string(chain.size()));
  uint32_t previous_uid = 0;
  for (std::size_t i = 0; i < chain.size() && i < records; ++i) {
    const std::size_t at = i * kIndexRecordBytes;
    Message message = reader.MessageAt(chain[i]);
    message.uid = U32(index, at + 4);
    if (U32(index, at) != chain[i])
      base.problems.push_back("index record " + std::to_string(i + 1) +
                              " points elsewhere than the chain");
    if (message.uid <= previous_uid || message.uid >= base.next_uid) {
      base.problems.push_back("index record " + std::to_string(i + 1) + ": UMSGID " +
                              std::to_string(message.uid) + " out of order");
    }
    previous_uid = message.uid;
    CheckMessage(message, U32(index, at + 8), &base);
    base.chain.push_back(std::move(message));
  }
  return base;
}

std::string Problems(const Base& base) {
  std::string all;
  for (const std::string& problem : base.problems) all += problem + "\n";
  return all;
}

}  // namespace tessera::vellum::squish_reader
