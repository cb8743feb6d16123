// archiver_test_support.h -- archiver records of COMPRESS.CFG for the toss tests.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/list.h"
#include "tessera/plugin.h"

namespace tessera::toss::testing {

// The number of entries in `directory` (an archiver's work directory after a run).
inline int EntryCount(const std::string& directory) {
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    entries += entry.exists();
  return entries;
}

// A list of archiver records as CORE.DLL builds them, freed with the object.
class ArchiverList {
 public:
  ArchiverList() : list_(support::NewList()) {}
  ~ArchiverList() {
    for (int32_t i = 0; i < support::ListCount(list_); ++i) {
      auto* archiver = static_cast<TsArchiver*>(support::ListItem(list_, i));
      std::free(archiver->name);
      std::free(archiver->add);
      std::free(archiver->comment);
      std::free(archiver->extract);
    }
    support::DisposeList(list_, nullptr);
  }
  ArchiverList(const ArchiverList&) = delete;
  ArchiverList& operator=(const ArchiverList&) = delete;

  void Add(std::string_view name, int32_t offset, std::string_view signature,
           std::string_view add = {}, std::string_view comment = {},
           std::string_view extract = {}) {
    auto* archiver = static_cast<TsArchiver*>(std::calloc(1, sizeof(TsArchiver)));
    archiver->name = Copy(name);
    archiver->offset = offset;
    archiver->signature[0] = static_cast<uint8_t>(signature.size());
    std::memcpy(archiver->signature + 1, signature.data(), signature.size());
    archiver->add = Copy(add);
    archiver->comment = Copy(comment);
    archiver->extract = Copy(extract);
    support::ListAppend(list_, archiver);
  }

  TsList* list() const { return list_; }

 private:
  static char* Copy(std::string_view text) {
    return support::CopyText(text.data(), static_cast<int64_t>(text.size()));
  }

  TsList* list_;
};

// The archivers of the sample node's COMPRESS.CFG (examples/node), as CORE.DLL reads them.
inline void AddSampleArchivers(ArchiverList* archivers) {
  archivers->Add("ZIP", 0, "PK\x03\x04", "zip -j -q @ARCHIVE @FILE", "zip -z -q @ARCHIVE < @FILE",
                 "unzip -o -j -qq -C @ARCHIVE @FILE -d @TEMP");
  archivers->Add("ARJ", 0, "\x60\xEA", "arj a -e -y @ARCHIVE @FILE", "arj c @ARCHIVE -y -z@FILE",
                 "arj e -y @ARCHIVE -ht@TEMP @FILE \"$(printf %s @FILE | tr A-Z a-z)\"");
  archivers->Add("7Z", 0, "7z\xBC\xAF\x27\x1C", "7z a -y -bd @ARCHIVE @FILE", "",
                 "7z e -y -bd -ssc- @ARCHIVE -o@TEMP @FILE");
  archivers->Add("LHA", 2, "-lh", "", "",
                 "lha xq2fiw=@TEMP @ARCHIVE @FILE \"$(printf %s @FILE | tr A-Z a-z)\"");
}

// An LHA archive of stored (-lh0-) members with level-0 headers, as MS-DOS archivers wrote
// them; there is no LHA archiver in Debian that writes archives.
inline std::string LhaArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  auto crc16 = [](std::string_view data) {
    uint16_t crc = 0;
    for (unsigned char c : data) {
      crc ^= c;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
  };
  auto le = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  std::string archive;
  for (const auto& [name, data] : members) {
    const uint32_t size = static_cast<uint32_t>(data.size());
    std::string body = "-lh0-" + le(size, 4) + le(size, 4) + le(0x5A8E1000, 4) + "\x20" +
                       std::string(1, '\0') + static_cast<char>(name.size()) + name +
                       le(crc16(data), 2);
    uint8_t sum = 0;
    for (unsigned char c : body) sum = static_cast<uint8_t>(sum + c);
    archive += static_cast<char>(body.size());
    archive += static_cast<char>(sum);
    archive += body + data;
  }
  return archive + std::string(1, '\0');
}

}  // namespace tessera::toss::testing
