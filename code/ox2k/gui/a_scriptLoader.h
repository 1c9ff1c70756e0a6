// The block-script reader behind .agui files: a line parser with macros, includes, comments and nested
// blocks, reporting blocks and key lines to the derived loader through its hooks.
//
// Format, line by line (empty lines are not counted): "$name$" is replaced by a macro's value first;
// ";" starts a comment; "#define name "value"" defines a macro; "#include "path"" reads another file at
// once with the same state; "{" alone opens a block whose header is the pending line; "}" alone closes
// it; any other line first delivers the pending line to the innermost block (so key lines arrive one
// line late) and then becomes the pending line, split into tokens (quoted tokens keep their blanks).
// Block id 0 is an ignored block: everything inside it is skipped.
// Failure: each error logs "Error in script \"%s\", line %i" and parsing goes on with the next line. An
// include of a file that is being read already is such an error, and so is a line whose macros would
// make it longer than a script line may be (aStringList::MaxLine), which is then skipped whole.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class aScriptLoader {
 public:
  using Tokens = std::vector<std::string>;

  aScriptLoader() = default;
  virtual ~aScriptLoader();
  aScriptLoader(const aScriptLoader&) = delete;
  aScriptLoader& operator=(const aScriptLoader&) = delete;

  // OnScriptBegin, ParseScript with reset, OnScriptEnd.
  void LoadScript(const std::string& path);
  // Parses a file; with reset the tokens, pending line, block stack and macros are emptied first. A
  // missing file gives no lines (the file layer logs it).
  void ParseScript(const std::string& path, bool reset);

  // The tokens of a line (see the header).
  static Tokens Tokenize(const std::string& line);
  // The tokens from the second on, joined with single blanks; empty with fewer than two.
  static std::string JoinValueTokens(const Tokens& tokens);
  // Replaces "$name$" by the values of known macros (values are not substituted again) into out; false
  // when the result would be longer than a script line may be (aStringList::MaxLine), out then partial.
  bool SubstituteMacros(const std::string& line, std::string& out) const;

  const std::map<std::string, std::string>& GetMacros() const { return m_macros; }

 protected:
  virtual void OnScriptBegin(const std::string& path) {}
  virtual void OnScriptEnd(const std::string& path) {}
  // The id of a new block (0 ignores it) under the parent block (0 at the top level).
  virtual int32_t OnBlockBegin(int32_t parentId, const Tokens& header) = 0;
  virtual void OnBlockEnd(int32_t id) = 0;
  virtual void OnBlockLine(int32_t id, const Tokens& tokens) = 0;

 private:
  void ParseLines(const std::vector<std::string>& lines, const std::string& path);
  void DeliverPending();

  std::string m_pending;
  Tokens m_tokens;
  std::vector<int32_t> m_blocks;
  std::map<std::string, std::string> m_macros;
  std::vector<std::string> m_reading;  // files being read, outermost first
};
