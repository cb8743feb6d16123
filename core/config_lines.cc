// config_lines.cc -- the configuration line list seen by keyword: the ways values are taken.
#include "core/config_lines.h"

#include "support/list.h"
#include "support/text.h"

namespace tessera::core {
namespace {

const std::vector<int32_t> kNoLines;

// Start and end of the first blank-separated word of `text`.
std::pair<std::size_t, std::size_t> FirstWordSpan(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {text.size(), text.size()};
  std::size_t end = text.find(' ', start);
  return {start, end == std::string_view::npos ? text.size() : end};
}

}  // namespace

ConfigLines::ConfigLines(const TsList* lines) : lines_(lines) {
  int32_t count = support::ListCount(lines);
  keyword_of_line_.reserve(static_cast<std::size_t>(count));
  // Most lines begin with one of a few spellings ("LINKS", "Links", "DESC"): a spelling met
  // before is looked up as written, and only a new one is upper-cased.
  std::unordered_map<std::string_view, int32_t> id_of_spelling;
  for (int32_t i = 0; i < count; ++i) {
    std::string_view text = Text(i);
    auto [start, end] = FirstWordSpan(text);
    std::string_view spelling = text.substr(start, end - start);
    auto [known, added_spelling] = id_of_spelling.try_emplace(spelling, 0);
    if (added_spelling) {
      auto [it, added] = keyword_ids_.try_emplace(support::Upper(spelling),
                                                  static_cast<int32_t>(lines_of_keyword_.size()));
      if (added) lines_of_keyword_.emplace_back();
      known->second = it->second;
    }
    lines_of_keyword_[static_cast<std::size_t>(known->second)].push_back(i);
    keyword_of_line_.push_back(known->second);
  }
}

std::string_view ConfigLines::Text(int32_t index) const {
  const auto* line = static_cast<const TsConfigLine*>(support::ListItem(lines_, index));
  return line == nullptr || line->text == nullptr ? std::string_view() : std::string_view(line->text);
}

int32_t ConfigLines::KeywordId(std::string_view keyword) const {
  auto found = keyword_ids_.find(std::string(keyword));
  return found == keyword_ids_.end() ? -1 : found->second;
}

const std::vector<int32_t>& ConfigLines::Matching(std::string_view keyword) const {
  auto found = keyword_ids_.find(std::string(keyword));
  return found == keyword_ids_.end() ? kNoLines : lines_of_keyword_[static_cast<std::size_t>(found->second)];
}

std::string ConfigLines::RestOf(int32_t index) const {
  std::string_view text = Text(index);
  return support::TrimRest(text.substr(FirstWordSpan(text).second));
}

std::vector<std::string> ConfigLines::ValuesOf(int32_t index) const {
  std::vector<std::string> values;
  support::Words words(Text(index));
  words.First();
  for (std::string word = words.Next(); !word.empty(); word = words.Next()) values.push_back(std::move(word));
  return values;
}

std::string ConfigLines::First(std::string_view keyword) const {
  std::vector<std::string> values = FirstLine(keyword);
  return values.empty() ? std::string() : values.front();
}

std::vector<std::string> ConfigLines::All(std::string_view keyword) const {
  std::vector<std::string> values;
  bool first_line = true;
  for (int32_t index : Matching(keyword)) {
    std::vector<std::string> line_values = ValuesOf(index);
    if (line_values.empty() && !first_line) break;
    first_line = false;
    values.insert(values.end(), line_values.begin(), line_values.end());
  }
  return values;
}

std::vector<std::string> ConfigLines::FirstLine(std::string_view keyword) const {
  const std::vector<int32_t>& matching = Matching(keyword);
  return matching.empty() ? std::vector<std::string>() : ValuesOf(matching.front());
}

std::string ConfigLines::Rest(std::string_view keyword) const {
  const std::vector<int32_t>& matching = Matching(keyword);
  return matching.empty() ? std::string() : RestOf(matching.front());
}

}  // namespace tessera::core
