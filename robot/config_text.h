// config_text.h -- one configuration file held as its fileecho blocks, for rewriting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessera::robot {

// A configuration file split into the lines before its first fileecho block and one part
// per block (a line whose first word is "FECHOAREA" up to the next such line). Every line
// keeps its bytes and its line end, so that what is not rewritten stays as it was.
class ConfigText {
 public:
  explicit ConfigText(std::string_view contents);

  // Whether a block of `area` (the upper-case second word of its FECHOAREA line) begins here.
  bool HasBlock(std::string_view area) const;

  // In every block of `area`, `links_lines` take the place of the first line whose first
  // word is "LINKS" (any case), and the block's other LINKS lines go. A block without a
  // LINKS line gets them after its last FECHOAREA, DESC, PATH, FLAGS or GROUP line. They
  // end as the block's FECHOAREA line ends (CR LF when it has no line end).
  void ReplaceLinks(std::string_view area, const std::vector<std::string>& links_lines);

  std::string Contents() const;

 private:
  struct Line {
    std::string text;
    std::string ending;  // "\r\n", "\n", or empty for a last line without one
  };
  using Block = std::vector<Line>;

  static std::vector<Line> Replaced(const Block& block, const std::vector<std::string>& links);

  std::vector<Block> blocks_;  // blocks_[0]: the lines before the first block
  std::unordered_map<std::string, std::vector<std::size_t>> blocks_by_area_;
};

}  // namespace tessera::robot
