// handle_memory.cc -- the record of allocations given to message handles.
#include "plugins/vellum/handle_memory.h"

#include <algorithm>
#include <cstdlib>

#include "support/list.h"

namespace tessera::vellum {
namespace {

struct Given {
  TsMessage* handle;
  void* pointer;
  bool is_list;
};

// Single-threaded like its callers; a handful of entries per handle in use.
std::vector<Given>& Record() {
  static std::vector<Given> given;
  return given;
}

}  // namespace

char* GiveText(TsMessage* handle, const std::string& text) {
  char* copy = support::CopyText(text.c_str(), static_cast<int64_t>(text.size()));
  if (copy != nullptr) Record().push_back({handle, copy, false});
  return copy;
}

TsList* GiveBody(TsMessage* handle, const std::vector<std::string>& lines) {
  TsList* list = support::NewList();
  for (const std::string& line : lines) {
    // An empty line is an empty text, which CopyText gives as null; the body list holds
    // a real empty string instead, so that readers can take every item as a text.
    char* copy = static_cast<char*>(std::malloc(line.size() + 1));
    if (copy == nullptr) std::abort();
    std::copy(line.begin(), line.end(), copy);
    copy[line.size()] = '\0';
    support::ListAppend(list, copy);
  }
  Record().push_back({handle, list, true});
  return list;
}

void ReleaseGiven(TsMessage* handle) {
  std::vector<Given>& given = Record();
  for (const Given& entry : given) {
    if (entry.handle != handle) continue;
    // The handle is a packed record: its fields are read and assigned, never addressed.
    auto kept = [&entry](auto* value) { return value == entry.pointer ? nullptr : value; };
    handle->directory = kept(handle->directory);
    handle->from_name = kept(handle->from_name);
    handle->from_address = kept(handle->from_address);
    handle->to_address = kept(handle->to_address);
    handle->to_name = kept(handle->to_name);
    handle->subject = kept(handle->subject);
    handle->attributes = kept(handle->attributes);
    handle->body = kept(handle->body);
    if (entry.is_list)
      support::DisposeList(static_cast<TsList*>(entry.pointer), nullptr);
    else
      std::free(entry.pointer);
  }
  given.erase(std::remove_if(given.begin(), given.end(),
                             [handle](const Given& entry) { return entry.handle == handle; }),
              given.end());
}

}  // namespace tessera::vellum
