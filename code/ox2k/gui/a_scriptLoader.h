// The block-script reader behind .agui files: a line parser with macros, includes, comments and nested
// blocks, reporting blocks and key lines to the derived loader through its hooks.
//
// Format, line by line: "$name$" is replaced by a macro's value first; ";" starts a comment;
// "#define name "value"" defines a macro; "#include "path"" reads another file at once with the same
// state; "{" alone opens a block whose header is the pending line; "}" alone closes it; any other line
// first delivers the pending line to the innermost block (so key lines arrive one line late) and then
// becomes the pending line, split into tokens (quoted tokens keep their blanks). Empty lines are skipped.
// Block id 0 is an ignored block: everything inside it is skipped.
// Failure: each error logs "Error in script \"%s\", line %i" with the file's own line number (blank
// lines counted) and parsing goes on with the next line. An include of a file that is being read
// already is such an error, and so is a line whose macros would make it longer than a script line may
// be (aStringList::MaxLine), which is then skipped whole. A damaged file is told where it fails, with
// what went wrong after the line number: a line holding control characters ("not text") ends the
// reading of that file; a line outside any block that no "{" follows is dropped; blocks still open when
// the top-level script ends are reported at the line that opened the outermost of them and handed to
// OnBlockAbandoned, innermost first. Every error is also kept (GetErrors) for the caller to name the
// damaged places.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class aStringList;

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

  // Where a script failed: the file as the loader was given it, the file's line (as in the messages)
  // and, for the kinds that say it, what was wrong there.
  struct ScriptError {
    std::string path;
    int line = 0;
    std::string what;
  };
  // Every error of every script this loader has read, in order.
  const std::vector<ScriptError>& GetErrors() const { return m_errors; }

 protected:
  virtual void OnScriptBegin(const std::string& path) {}
  virtual void OnScriptEnd(const std::string& path) {}
  // The id of a new block (0 ignores it) under the parent block (0 at the top level).
  virtual int32_t OnBlockBegin(int32_t parentId, const Tokens& header) = 0;
  virtual void OnBlockEnd(int32_t id) = 0;
  virtual void OnBlockLine(int32_t id, const Tokens& tokens) = 0;
  // A block (id not 0) still open when the top-level script ended; it is never ended. Default: nothing.
  virtual void OnBlockAbandoned(int32_t id) {}

 private:
  // Where a block or the pending line came from: a block may close, and a pending line may be taken as
  // a header, in another file than the one it was read in.
  struct Place {
    std::string path;
    int line = 0;
  };
  void ParseLines(const aStringList& list, const std::string& path);
  void DeliverPending();
  void Error(const std::string& path, int line, const std::string& what = std::string());
  void AbandonOpenBlocks(const std::string& path);

  std::string m_pending;
  Tokens m_tokens;
  Place m_pendingPlace;
  std::vector<int32_t> m_blocks;
  std::vector<Place> m_blockPlaces;  // where each open block was opened, as m_blocks
  std::map<std::string, std::string> m_macros;
  std::vector<std::string> m_reading;  // files being read, outermost first
  std::vector<ScriptError> m_errors;
};
