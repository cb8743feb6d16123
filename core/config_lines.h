// config_lines.h -- the configuration line list seen by keyword: the ways values are taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::core {

// An index over a configuration line list (TsConfigLine items) by the upper-cased first
// word of each line, built once in one pass. Keywords are given in upper case. The list
// must outlive the index and must not change while it is used.
class ConfigLines {
 public:
  explicit ConfigLines(const TsList* lines);

  int32_t Count() const { return static_cast<int32_t>(keyword_of_line_.size()); }
  // The line as read (case kept); empty for a null text.
  std::string_view Text(int32_t index) const;
  // A number standing for `keyword` (-1 when no line starts with it), and the number of
  // line `index`'s first word, for walks that test many lines against a few keywords.
  int32_t KeywordId(std::string_view keyword) const;
  int32_t KeywordIdOf(int32_t index) const { return keyword_of_line_[static_cast<std::size_t>(index)]; }
  // The indexes of the lines whose first word is `keyword`, in list order.
  const std::vector<int32_t>& Matching(std::string_view keyword) const;

  // The text after the first word of line `index`, blanks removed at both ends; a rest of
  // at most 2 characters with a blank in it is empty (support::TrimRest).
  std::string RestOf(int32_t index) const;
  // The words after the first word of line `index`, upper case.
  std::vector<std::string> ValuesOf(int32_t index) const;

  // "first": the first value of the first matching line; empty when missing.
  std::string First(std::string_view keyword) const;
  // "all": every value of every matching line; a line without values after the first
  // matching line ends the reading.
  std::vector<std::string> All(std::string_view keyword) const;
  // "first line": every value of the first matching line.
  std::vector<std::string> FirstLine(std::string_view keyword) const;
  // "present": at least one matching line.
  bool Present(std::string_view keyword) const { return !Matching(keyword).empty(); }
  // "rest": RestOf the first matching line; empty when missing.
  std::string Rest(std::string_view keyword) const;

 private:
  const TsList* lines_;
  std::vector<int32_t> keyword_of_line_;
  std::unordered_map<std::string, int32_t> keyword_ids_;
  std::vector<std::vector<int32_t>> lines_of_keyword_;
};

}  // namespace tessera::core
