// archiver_test_support.h -- archiver records of COMPRESS.CFG for the toss tests.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace tessera::toss::testing
