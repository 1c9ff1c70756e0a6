/*
 * Reads block scripts line by line and reports them to a derived loader through virtual hooks.
 * ParseScript reads one file and ParseLines walks its lines. An #include recurses into ParseScript
 * without reset, so macros, the block stack and the pending line carry across files. Each line is
 * macro-substituted and then classified; a key line is held as pending with its tokens and
 * delivered only when the next line shows it was not a block header. The open blocks are kept as
 * two parallel stacks of ids and places. Errors are logged and appended to m_errors, and
 * LoadScript closes a run by handling leftover blocks.
 */
#include "ox2k/gui/a_scriptLoader.h"

#include <algorithm>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_stringList.h"

namespace {

// Includes nest at most this deep (a cycle through differently spelt paths ends here).
constexpr size_t kMaxIncludeDepth = 32;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A control character other than the tab: no script line holds one, a file of other data does.
bool isText(const std::string& line) {
  // Any control character other than tab, or DEL, marks the line as not text.
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
  });
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The text between the first double quote at or after from and the last one of the line; false when
// there are fewer than two.
bool quoted(const std::string& line, size_t from, std::string& out) {
  if (from > line.size()) return false;
  // Takes the outermost pair of quotes: for `#define a "x" "y"` the text is `x" "y`.
  const size_t first = line.find('"', from);
  const size_t last = line.rfind('"');
  if (first == std::string::npos || last == first || last < first) return false;
  out = line.substr(first + 1, last - first - 1);
  return true;
}

}  // namespace

aScriptLoader::~aScriptLoader() = default;

void aScriptLoader::LoadScript(const std::string& path) {
  OnScriptBegin(path);
  ParseScript(path, true);
  // With blocks still open, the last pending line is dropped along with the abandoned blocks
  // rather than delivered.
  if (m_blocks.empty()) {
    DeliverPending();  // a last line outside any block
  } else {
    AbandonOpenBlocks(path);
  }
  m_pending.clear();
  m_tokens.clear();
  OnScriptEnd(path);
}

void aScriptLoader::Error(const std::string& path, int line, const std::string& what) {
  if (what.empty())
    a_log("Error in script \"%s\", line %i", path.c_str(), line);
  else
    a_log("Error in script \"%s\", line %i: %s", path.c_str(), line, what.c_str());
  m_errors.push_back({path, line, what});
}

void aScriptLoader::AbandonOpenBlocks(const std::string& path) {
  // Blocks are pushed in nesting order, so the front is the outermost one still open.
  const Place& outermost = m_blockPlaces.front();
  Error(outermost.path, outermost.line, "block not closed by the end of \"" + path + "\"");
  while (!m_blocks.empty()) {
    const int32_t id = m_blocks.back();
    m_blocks.pop_back();
    m_blockPlaces.pop_back();
    // Id 0 blocks were never created by the derived loader, so they are not reported to it.
    if (id != 0) OnBlockAbandoned(id);
  }
}

void aScriptLoader::ParseScript(const std::string& path, bool reset) {
  // Includes pass reset false so that their blocks and macros join the including file's state.
  if (reset) {
    m_tokens.clear();
    m_pending.clear();
    m_blocks.clear();
    m_blockPlaces.clear();
    m_macros.clear();
  }
  aStringList list(path);
  // m_reading brackets the parse, so the include check sees exactly the chain of files in
  // progress.
  m_reading.push_back(path);
  ParseLines(list, path);
  m_reading.pop_back();
}

bool aScriptLoader::SubstituteMacros(const std::string& line, std::string& out) const {
  out.clear();
  size_t pos = 0;  // the part of the line before pos is in out
  // Every append is checked against MaxLine, so a macro defined through itself cannot grow a line
  // without limit.
  auto append = [&out](const std::string& text, size_t from, size_t count) {
    if (out.size() + count > aStringList::MaxLine) return false;
    out.append(text, from, count);
    return true;
  };
  size_t search = 0;
  for (;;) {
    // Trace with macro w = "10": the line "x $w$ $q$ y" becomes "x 10 $q$ y". The unknown "q" is
    // left as written.
    const size_t open = line.find('$', search);
    if (open == std::string::npos) break;
    const size_t close = line.find('$', open + 1);
    if (close == std::string::npos) break;
    const auto it = m_macros.find(line.substr(open + 1, close - open - 1));
    if (it != m_macros.end()) {
      if (!append(line, pos, open - pos) || !append(it->second, 0, it->second.size())) return false;
      // The inserted value is skipped past, so it is never searched for further macros.
      pos = search = close + 1;
    } else {
      // The closing "$" of an unknown name may open the next one: in "$a$b$" with only b known,
      // the result is "$a" followed by b's value.
      search = close;
    }
  }
  return append(line, pos, line.size() - pos);
}

aScriptLoader::Tokens aScriptLoader::Tokenize(const std::string& line) {
  Tokens tokens;
  size_t p = 0;
  while (p < line.size() && isBlank(line[p])) ++p;
  while (p < line.size()) {
    size_t next;
    // An unclosed quote ends tokenizing and drops the rest of the line. `Text "a b" c` gives Text,
    // "a b" and c.
    if (line[p] == '"') {
      const size_t close = line.find('"', p + 1);
      if (close == std::string::npos) break;
      tokens.push_back(line.substr(p + 1, close - p - 1));
      next = close + 1;
    } else {
      size_t end = p;
      while (end < line.size() && !isBlank(line[end])) ++end;
      tokens.push_back(line.substr(p, end - p));
      next = end;
    }
    p = next;
    while (p < line.size() && isBlank(line[p])) ++p;
  }
  return tokens;
}

std::string aScriptLoader::JoinValueTokens(const Tokens& tokens) {
  std::string value;
  // Token 0 is the key; {Text, "a b", c} joins to "a b c", so blanks inside a quoted token
  // survive.
  for (size_t i = 1; i < tokens.size(); ++i) {
    if (i > 1) value += ' ';
    value += tokens[i];
  }
  return value;
}

void aScriptLoader::DeliverPending() {
  if (m_pending.empty()) return;
  // A pending line inside an ignored block (id 0) is dropped without an error.
  if (m_blocks.empty())
    Error(m_pendingPlace.path, m_pendingPlace.line, "a line outside any block");
  else if (m_blocks.back() != 0)
    OnBlockLine(m_blocks.back(), m_tokens);
}

void aScriptLoader::ParseLines(const aStringList& list, const std::string& path) {
  const std::vector<std::string>& lines = list.lines();
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string& raw = lines[index];
    // The numbers come from the string list, not from the index, so they match the file even with
    // lines it left out.
    const int lineNo = list.lineNumbers()[index];
    auto error = [&] { Error(path, lineNo); };
    if (!isText(raw)) {
      Error(path, lineNo, "not text, the rest of the file is skipped");
      return;
    }
    std::string line;
    if (!SubstituteMacros(raw, line)) {
      error();  // longer than a line may be (a macro defined through itself doubles with each use)
      continue;
    }
    size_t f = 0;
    while (f < line.size() && isBlank(line[f])) ++f;
    if (f >= line.size()) continue;
    // Blank and comment lines do not touch the pending line, so a header may be followed by them
    // before its "{".
    if (line[f] == ';') continue;
    if (line.compare(f, 7, "#define") == 0) {
      // The name starts after the seven letters and at least one character more, so `#define W
      // "10"` names W with value 10.
      size_t p = f + 8;
      while (p < line.size() && isBlank(line[p])) ++p;
      size_t end = p;
      while (end < line.size() && !isBlank(line[end])) ++end;
      // A name running to the end of the line leaves no room for the quoted value.
      if (p >= line.size() || end >= line.size()) {
        error();
        continue;
      }
      const std::string name = line.substr(p, end - p);
      std::string& value = m_macros[name];
      std::string text;
      if (!quoted(line, end, text)) {
        error();
        continue;
      }
      value = text;
      continue;
    }
    if (line.compare(f, 8, "#include") == 0) {
      std::string included;
      if (!quoted(line, f + 9, included)) {
        error();
        continue;
      }
      // Stopping at the depth limit or at a file already in the chain prevents endless recursion
      // through includes.
      if (m_reading.size() >= kMaxIncludeDepth ||
          std::find(m_reading.begin(), m_reading.end(), included) != m_reading.end()) {
        error();  // already being read: reading it again would never end
        continue;
      }
      ParseScript(included, false);
      continue;
    }
    const std::string trimmed = trim(line);
    if (trimmed == "{") {
      if (m_pending.empty()) {
        error();
        continue;
      }
      int32_t id = 0;
      // The pending line becomes the header without being delivered as a key line. Inside an
      // ignored block the id stays 0 without calling the hook, so the whole subtree is skipped.
      if (m_blocks.empty() || m_blocks.back() != 0) id = OnBlockBegin(m_blocks.empty() ? 0 : m_blocks.back(), m_tokens);
      m_blocks.push_back(id);
      m_blockPlaces.push_back(m_pendingPlace);
      m_pending.clear();
      m_tokens.clear();
      continue;
    }
    if (trimmed == "}") {
      if (m_blocks.empty()) {
        error();
        continue;
      }
      const int32_t id = m_blocks.back();
      if (id != 0) {
        // The last key line of a real block is delivered before its end, because it was still
        // pending.
        DeliverPending();
        OnBlockEnd(id);
      }
      m_blocks.pop_back();
      m_blockPlaces.pop_back();
      m_pending.clear();
      m_tokens.clear();
      continue;
    }
    DeliverPending();
    // The line is stored trimmed, and its tokens are kept for the later delivery or header.
    m_pending = trimmed;
    m_pendingPlace = {path, lineNo};
    m_tokens = Tokenize(trimmed);
  }
}
