// toss_node.h -- a node for the toss's end-to-end tests: links, a fileecho, BINKLEY.DLL.
//
// The node 2:5020/999 has the links 2:5020/58 (password PW58, may replace files), 2:5020/1
// and 2:5020/59 (PW59), all subscribed to FIDO.FILES in files/fido, and its bad, dupe,
// announce and template directories in the node folder (as CORE.DLL creates them: BAD,
// DUPE, ANNOUNCE, TPL). BINKLEY.DLL writes the outbound.
#pragma once

#include <string>
#include <vector>

#include "tests/test_node.h"

namespace tessera::tests {

class TossNode {
 public:
  TossNode();

  TestNode& node() { return node_; }
  // TESSERA.CFG with the node's links, FIDO.FILES, MAILER_MODE binkley (unless
  // `receive_only`) and then `extra`.
  void Config(const std::vector<std::string>& extra = {}, bool receive_only = false);
  // A TIC `name` in the inbound for `file` holding `contents`, in FIDO.FILES from 2:5020/58
  // with its password; each line of `replace` whose keyword the TIC has takes that line's
  // place, the others are added. The file itself is written unless `contents` is empty.
  void Tic(const std::string& name, const std::string& file, const std::string& contents,
           const std::vector<std::string>& replace = {});
  RunResult Toss() const { return node_.Run({"TOSS"}); }

  // The flow file of 2:5020/<node> ("" when there is none), and its lines.
  std::string Flow(int node) const;
  std::vector<std::string> FlowLines(int node) const;
  // True when `relative` names an entry, its letter case not counting (as tessera sees it).
  bool Has(const std::string& relative) const;
  // The contents of the file at `path` (any letter case); empty when there is none.
  static std::string ReadPath(const std::string& path);
  // The names of the entries of `relative` (sorted; empty for a missing folder).
  std::vector<std::string> Names(const std::string& relative) const;

  static std::string Crc(const std::string& contents);
  // The CR LF lines of `text`.
  static std::vector<std::string> Lines(const std::string& text);

 private:
  TestNode node_;
};

}  // namespace tessera::tests
