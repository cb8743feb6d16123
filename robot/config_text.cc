// config_text.cc -- one configuration file held as its fileecho blocks, for rewriting.
#include "robot/config_text.h"

#include "support/text.h"

namespace tessera::robot {
namespace {

// Splits a configuration file into lines grouped by block, replaces the LINKS lines of chosen
// blocks and joins everything again. The constructor records under each area name the positions of
// its blocks, and ReplaceLinks swaps whole blocks at those positions. Blocks are added only during
// construction, so the positions stay valid.
std::string FirstWord(std::string_view text) {
  return support::Words(support::Cut255(text)).First();
}

bool IsDefinitionLine(const std::string& word) {
  return word == "FECHOAREA" || word == "DESC" || word == "PATH" || word == "FLAGS" ||
         word == "GROUP";
}

}  // namespace

ConfigText::ConfigText(std::string_view contents) {
  blocks_.emplace_back();
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    Line line;
    if (end == std::string_view::npos) {
      line.text = contents.substr(start);
      start = contents.size();
    } else {
      // For "A\r\n" end is 2 and text_end 1, giving the text "A" and the ending "\r\n". The test
      // end > start keeps an empty line from looking at a character before its own start.
      std::size_t text_end = end > start && contents[end - 1] == '\r' ? end - 1 : end;
      line.text = contents.substr(start, text_end - start);
      line.ending = contents.substr(text_end, end + 1 - text_end);
      start = end + 1;
    }
    support::Words words(support::Cut255(line.text));
    if (words.First() == "FECHOAREA") {
      blocks_.emplace_back();
      blocks_by_area_[words.Next()].push_back(blocks_.size() - 1);
    }
    blocks_.back().push_back(std::move(line));
  }
}

bool ConfigText::HasBlock(std::string_view area) const {
  return blocks_by_area_.count(std::string(area)) != 0;
}

void ConfigText::ReplaceLinks(std::string_view area, const std::vector<std::string>& links_lines) {
  auto found = blocks_by_area_.find(std::string(area));
  if (found == blocks_by_area_.end()) return;
  for (std::size_t index : found->second) blocks_[index] = Replaced(blocks_[index], links_lines);
}

std::vector<ConfigText::Line> ConfigText::Replaced(const Block& block,
                                                   const std::vector<std::string>& links) {
  // Blocks listed by area begin with their FECHOAREA line, so front() exists.
  const std::string ending = block.front().ending.empty() ? "\r\n" : block.front().ending;
  std::vector<Line> lines;
  for (const std::string& text : links) lines.push_back({text, ending});

  Block out;
  bool placed = false;
  std::size_t after_definitions = 0;
  for (const Line& line : block) {
    const std::string word = FirstWord(line.text);
    if (word == "LINKS") {
      if (!placed) out.insert(out.end(), lines.begin(), lines.end());
      // Set even when the new list is empty, so the block's LINKS lines simply vanish.
      placed = true;
      continue;
    }
    out.push_back(line);
    if (!placed && IsDefinitionLine(word)) after_definitions = out.size();
  }
  if (!placed && !lines.empty()) {
    // The FECHOAREA line is itself a definition line, so after_definitions is at least 1 here. If
    // the line before the insertion ends the file without a line end, it needs one, or the first
    // new line would be glued to it.
    if (out[after_definitions - 1].ending.empty()) out[after_definitions - 1].ending = ending;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(after_definitions), lines.begin(),
               lines.end());
  }
  return out;
}

std::string ConfigText::Contents() const {
  std::string contents;
  for (const Block& block : blocks_) {
    for (const Line& line : block) {
      contents += line.text;
      contents += line.ending;
    }
  }
  return contents;
}

}  // namespace tessera::robot
