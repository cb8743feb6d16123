// fileecho_definitions.cc -- the FECHOAREA blocks of the configuration into fileecho records.
#include <cstring>
#include <memory>
#include <string>

#include "core/config_directory.h"
#include "core/definitions.h"
#include "core/fileecho_builder.h"
#include "core/index_files.h"
#include "core/library_state.h"
#include "core/messages.h"
#include "core/pascal_string.h"
#include "core/records.h"
#include "support/address.h"
#include "support/list.h"
#include "support/text.h"

namespace tessera::core {
namespace {

constexpr std::size_t kDescriptionStart = 4;  // the text after "DESC"

int CompareNames(const void* a, const void* b) {
  const char* left = static_cast<const TsDescription*>(a)->name;
  const char* right = static_cast<const TsDescription*>(b)->name;
  return std::strcmp(left == nullptr ? "" : left, right == nullptr ? "" : right);
}

std::string Description(std::string_view line) {
  std::string text = support::Trim(line.size() > kDescriptionStart ? line.substr(kDescriptionStart) : "");
  std::size_t quote = text.find('"');
  if (quote != std::string::npos) text = text.size() >= 2 ? text.substr(quote + 1, text.size() - 2) : std::string();
  return text;
}

// Reads one FECHOAREA block (its lines after the FECHOAREA line, up to `end`) into
// `block`. False when the fileecho is dropped.
class BlockReader {
 public:
  BlockReader(const ConfigLines& lines, const LinkIndex& links)
      : lines_(lines), links_(links), desc_(lines.KeywordId("DESC")), path_(lines.KeywordId("PATH")),
        flags_(lines.KeywordId("FLAGS")), group_(lines.KeywordId("GROUP")), links_id_(lines.KeywordId("LINKS")) {}

  // Starts a new block at link place 1.
  void Reset() { place_ = 0; }

  bool Read(int32_t begin, int32_t end, FileechoBlock* block) {
    for (int32_t i = begin; i < end; ++i) {
      int32_t id = lines_.KeywordIdOf(i);
      if (id < 0) continue;
      if (id == desc_) {
        AssignPascal(&block->description, Description(lines_.Text(i)));
      } else if (id == path_) {
        std::string stored;
        std::vector<std::string> values = lines_.ValuesOf(i);
        if (values.empty() || !CreateConfiguredDirectory(values[0], &stored)) {
          Log('!', "CORE.DLL: Unable create directory: " + std::string(lines_.Text(i)));
          return false;
        }
        AssignPascal(&block->path, stored);
      } else if (id == flags_) {
        AssignPascal(&block->flags, support::Upper(lines_.RestOf(i)));
      } else if (id == group_) {
        ReadGroup(i, block);
      } else if (id == links_id_) {
        ReadLinks(i, block);
      }
    }
    return true;
  }

 private:
  void ReadGroup(int32_t index, FileechoBlock* block) {
    std::vector<std::string> values = lines_.ValuesOf(index);
    if (!values.empty()) {
      AssignPascal(&block->group, values[0]);
      return;
    }
    Log('!', "CORE.DLL: Unknown group, default loaded ...");
    char group = State().default_link_flags.default_group;
    AssignPascal(&block->group, group == 0 ? std::string() : std::string(1, group));
  }

  void ReadLinks(int32_t index, FileechoBlock* block) {
    for (const std::string& word : lines_.ValuesOf(index)) {
      std::string expanded = support::ExpandAddress(word);
      TsStoredAddress address{};
      if (!support::ParseAddress(expanded, &address) || address.zone == 0) {
        Log('!', "CORE.DLL: Address of link: " + expanded + " is bad (" + std::string(PascalText(block->name)) + ")");
        continue;
      }
      if (links_.Find(address.zone, address.net, address.node, address.point) == nullptr) {
        Log('!', "CORE.DLL: Link " + expanded + " not found in Node records, skipped!");
        continue;
      }
      // The 512th and every later link share the last place.
      LinkEntry& entry = block->links[place_ < kMaxFileechoLinks ? place_ : kMaxFileechoLinks - 1];
      entry = LinkEntry{};
      entry.zone = address.zone;
      entry.net = address.net;
      entry.node = address.node;
      entry.point = address.point;
      entry.active = word[0] == '-' ? 0 : 1;
      entry.mode = '-';
      if (place_ < kMaxFileechoLinks) ++place_;
    }
  }

  const ConfigLines& lines_;
  const LinkIndex& links_;
  int32_t desc_, path_, flags_, group_, links_id_;
  int place_ = 0;
};

void AppendFileecho(ParseContext& context, const FileechoBlock& block, const LinkIndex& links) {
  support::ListAppend(context.setup->fileechos,
                      BuildFileecho(block, links, MainAddress(*context.setup), State().arena));
}

}  // namespace

void InsertDescription(TsList* list, std::string_view name, std::string_view description) {
  RecordArena& arena = State().arena;
  auto* entry = arena.New<TsDescription>();
  entry->name = arena.CopyText(name);
  entry->description = arena.CopyText(description);
  support::ListInsertSorted(list, entry, CompareNames);  // a refused entry stays in the arena
}

void ReadFileechos(ParseContext& context, const LinkIndex& links) {
  Log('*', "CORE.DLL: Reading FECHOAREA definition ...");
  context.setup->fileechos = support::NewList();
  if (context.setup->descriptions == nullptr) context.setup->descriptions = support::NewList();
  int count = 0;
  if (State().index_mode &&
      ReadFileechoIndex(context.home, [&](const FileechoBlock& block) {
        AppendFileecho(context, block, links);
        ++count;
      })) {
    Log('I', "CORE.DLL: " + std::to_string(count) + " fileechos sucessfully reading.");
    return;
  }
  const ConfigLines& lines = context.lines;
  const std::vector<int32_t>& starts = lines.Matching("FECHOAREA");
  BlockReader reader(lines, links);
  auto block = std::make_unique<FileechoBlock>();
  for (std::size_t s = 0; s < starts.size(); ++s) {
    int32_t end = s + 1 < starts.size() ? starts[s + 1] : lines.Count();
    std::vector<std::string> values = lines.ValuesOf(starts[s]);
    if (values.empty()) {
      Log('!', "CORE.DLL: Fechoarea name is missed, area skipped!");
      continue;
    }
    std::memset(block.get(), 0, sizeof(FileechoBlock));
    AssignPascal(&block->name, values[0]);
    reader.Reset();
    if (!reader.Read(starts[s] + 1, end, block.get())) continue;
    AppendFileecho(context, *block, links);
    InsertDescription(context.setup->descriptions, PascalText(block->name),
                      PascalText(block->description));
    ++count;
  }
  Log('I', "CORE.DLL: " + std::to_string(count) + " fileechos sucessfully reading.");
}

}  // namespace tessera::core
