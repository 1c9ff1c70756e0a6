/*
 * Parses ini text into an ordered list of sections, each holding its key/value pairs, and answers
 * look-ups through a section cursor and a key cursor. Load and LoadMemory clear everything and
 * then call ParseText at top level. ParseText pushes the file's identity onto the include chain
 * and hands the text to parseLines, which appends sections and pairs. An #include line goes to
 * parseInclude, which refuses any file already on the chain and otherwise recurses through
 * ParseFile, so the included pairs land in whatever section is open. selectSection resets both
 * cursors together, and getters take the first matching key of the current section.
 */
#include "ox2k/core/a_optionsFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_parsers.h"
#include "ox2k/util/a_string.h"
#include "platform/folders.h"

namespace {

// Getters return it by reference when there is no section or key, so it must outlive every caller.
const std::string g_empty;

// Keeps at most MaxText characters: a 1500-character value keeps its first 1023.
void cut(std::string& text) {
  if (text.size() > aOptionsFile::MaxText) text.resize(aOptionsFile::MaxText);
}

// Without a file server the path is used as written.
std::string mangle(const std::string& path) {
  const aFileServer* server = aFileServer::get();
  return server ? server->manglePath(path) : path;
}

// One spelling per file for the include chain: the expanded path (expanded here unless it already is),
// made absolute and normalised with links resolved as far as the path exists. A file on disk keeps the
// letter case it has there, so two files that differ only in case stay apart; a path that is not on
// disk (an archive member, found without regard to case) is lowered.
std::string fileIdentity(const std::string& path, bool expand) {
  // With expand false the caller has already expanded the path. An empty result gives an empty
  // identity, and the chain check never matches an empty identity.
  const std::string p = plat::diskPath(expand ? mangle(path) : path);
  if (p.empty()) return p;
  std::error_code ec;
  // The error_code overload does not throw; on failure the path is only normalised lexically, on
  // the next line.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
  const std::string identity = ec ? std::filesystem::path(p).lexically_normal().string() : canonical.string();
  // is_regular_file gives false on error, so such a path is lowered like an archive member.
  return std::filesystem::is_regular_file(identity, ec) ? identity : string_toLower(identity);
}

}  // namespace

aOptionsFile::aOptionsFile(const std::string& path) { Load(path); }

void aOptionsFile::Load(const std::string& path) {
  // Clear also resets the inside-a-section state; selecting section 0 afterwards leaves no current
  // section when the file has none.
  Clear();
  ParseFile(path, true);
  selectSection(0);
}

void aOptionsFile::LoadMemory(const char* text, size_t length, const std::string& path) {
  Clear();
  ParseText(text, length, path, true);
  selectSection(0);
}

void aOptionsFile::ParseFile(const std::string& path, bool topLevel) {
  aFile file(path);
  // A file that did not load is passed with length 0, so its identity is not looked up.
  ParseText(reinterpret_cast<const char*>(file.data()), file.isLoaded() ? file.size() : 0, path, topLevel);
}

void aOptionsFile::ParseText(const char* text, size_t length, const std::string& path, bool topLevel) {
  // Only the outermost call resets these; an included file keeps the open section, so its pairs
  // before any header join the includer's last section.
  if (topLevel) {
    m_inSection = false;
    m_includeChain.clear();
  }
  // Pops this file's chain entry when ParseText leaves, also when parsing throws, so pushes and
  // pops stay paired.
  struct ChainEntry {
    std::vector<std::string>& chain;
    ~ChainEntry() { chain.pop_back(); }
  };
  // Only a text with lines can include anything; an empty one needs no look-up of its path.
  m_includeChain.push_back(length ? fileIdentity(path, topLevel) : std::string());
  // The guard is built right after the push, so every pushed entry gets its pop.
  ChainEntry entry{m_includeChain};
  parseLines(text, length, path);
}

void aOptionsFile::parseLines(const char* text, size_t length, const std::string& path) {
  aStringList lines;
  lines.Parse(text, length);
  // Lines outside any section make the file incorrect: said once per file read, not once per line.
  bool toldIncorrect = false;
  for (const std::string& line : lines.lines()) {
    // Only spaces are skipped, not tabs, so a line starting with a tab is read as a key.
    size_t p = 0;
    while (p < line.size() && line[p] == ' ') ++p;
    // Blank lines and lines whose first non-space is ';' add nothing.
    if (p == line.size() || line[p] == ';') continue;

    // A '#' line that is not "#include" falls through and is read as a key/value pair.
    if (line[p] == '#' && line.compare(p, 8, "#include") == 0) {
      parseInclude(line, p + 8, path);
      continue;
    }
    if (line[p] == '[') {
      // Without ']' the rest of the line is the name: "[ab" gives "ab"; "[ab]x" gives "ab" (close
      // 3, length 3 - 0 - 1 = 2).
      const size_t close = line.find(']', p + 1);
      Section section;
      section.name = line.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
      cut(section.name);
      m_sections.push_back(std::move(section));
      // Stays true for the rest of the top-level parse, across included files.
      m_inSection = true;
      continue;
    }
    // Logged once per parseLines call, so each included file with stray lines logs once on its
    // own.
    if (!m_inSection || m_sections.empty()) {
      if (!toldIncorrect) a_log("aOptionsFile. Incorrect file: %s", path.c_str());
      toldIncorrect = true;
      continue;
    }
    // The key runs to the first space or '='; then any run of spaces and '=' is skipped, and the
    // value runs to the first ';'. "speed = 5 ; fast" gives key "speed" and value "5 " with its
    // trailing space; "a==b" gives "a" and "b"; "key" alone gives an empty value.
    size_t k = p;
    while (k < line.size() && line[k] != ' ' && line[k] != '=') ++k;
    std::string key = line.substr(p, k - p);
    while (k < line.size() && (line[k] == ' ' || line[k] == '=')) ++k;
    const size_t comment = line.find(';', k);
    std::string value = line.substr(k, comment == std::string::npos ? std::string::npos : comment - k);
    cut(key);
    cut(value);
    // Repeated keys are all kept; look-ups see only the first.
    m_sections.back().pairs.emplace_back(std::move(key), std::move(value));
  }
}

void aOptionsFile::parseInclude(const std::string& line, size_t pos, const std::string& path) {
  std::string name;
  // The name lies between the first two quotes after "#include"; without a closing quote it is
  // empty.
  const size_t open = line.find('"', pos);
  const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
  if (close != std::string::npos) name = line.substr(open + 1, close - open - 1);
  cut(name);
  const std::string expanded = mangle(name);
  // A name whose expansion has no slash or backslash is taken from the including file's folder,
  // using the name as written; otherwise the expanded path is used.
  const std::string target =
      expanded.find_first_of("\\/") == std::string::npos ? file_getPath(path) + name : expanded;
  // A file already being parsed on this include chain would include itself for ever.
  const std::string identity = fileIdentity(target, false);
  // Only files still open on the chain count: A including B including A is stopped at the second
  // A, but a file included twice in a row is parsed both times because its entry was popped.
  for (const std::string& open_ : m_includeChain) {
    if (!open_.empty() && open_ == identity) {
      a_log("aOptionsFile. Recursive include skipped: %s", target.c_str());
      return;
    }
  }
  ParseFile(target, false);
}

void aOptionsFile::selectSection(size_t index) {
  // An index past the end leaves no current section; the key cursor is reset, so FirstKey is
  // needed after every section change.
  m_current = index < m_sections.size() ? index : npos;
  m_key = npos;
}

const std::string& aOptionsFile::First() {
  selectSection(0);
  return GetSectionName();
}

void aOptionsFile::Next() {
  // Stepping past the last section leaves no current section, so IsEnd becomes true; at the end it
  // does nothing.
  if (!IsEnd()) selectSection(m_current + 1);
}

const std::string& aOptionsFile::GetSectionName() const {
  const Section* s = current();
  return s ? s->name : g_empty;
}

bool aOptionsFile::SetSection(const std::string& name) {
  for (size_t i = 0; i < m_sections.size(); ++i) {
    if (m_sections[i].name == name) {
      selectSection(i);
      return true;
    }
  }
  return false;
}

const aOptionsFile::Section* aOptionsFile::findSection(const std::string& name) const {
  for (const Section& s : m_sections)
    if (s.name == name) return &s;
  return nullptr;
}

// Linear search in file order; the first pair with that key wins.
const std::string* aOptionsFile::findKey(const Section& section, const std::string& key) {
  for (const auto& pair : section.pairs)
    if (pair.first == key) return &pair.second;
  return nullptr;
}

const std::string* aOptionsFile::currentValue(const std::string& key) const {
  const Section* s = current();
  return s ? findKey(*s, key) : nullptr;
}

bool aOptionsFile::HasKey(const std::string& key) const { return currentValue(key) != nullptr; }

bool aOptionsFile::HasSectionKey(const std::string& section, const std::string& key) const {
  for (const Section& s : m_sections)
    if (s.name == section && findKey(s, key)) return true;
  return false;
}

std::string aOptionsFile::GetValue(const std::string& key) const {
  const Section* s = current();
  if (!s) {
    // A missing section and a missing key give different log lines; both return an empty text.
    a_log("aOptionsFile. Error get key \"%s\" from unspecified current section!", key.c_str());
    return std::string();
  }
  const std::string* value = findKey(*s, key);
  if (!value) {
    a_log("aOptionsFile. Cannot find key \"%s\" in current section!", key.c_str());
    return std::string();
  }
  return *value;
}

std::string aOptionsFile::GetSectionValue(const std::string& section, const std::string& key) const {
  const Section* s = findSection(section);
  if (!s) {
    a_log("aOptionsFile. Cannot find section: [%s]", section.c_str());
    return std::string();
  }
  const std::string* value = findKey(*s, key);
  if (!value) {
    a_log("aOptionsFile. Cannot find key: [%s].%s", section.c_str(), key.c_str());
    return std::string();
  }
  return *value;
}

std::string aOptionsFile::GetString(const std::string& key, const std::string& def) const {
  const std::string* value = currentValue(key);
  return value ? *value : def;
}

const char* aOptionsFile::GetStringC(const std::string& key, const char* def) const {
  const std::string* value = currentValue(key);
  return value ? value->c_str() : def;
}

int32_t aOptionsFile::GetInt(const std::string& key, int32_t def) const {
  const std::string* value = currentValue(key);
  return value ? a_atoi(value->c_str()) : def;
}

uint32_t aOptionsFile::GetUInt(const std::string& key, uint32_t def) const {
  const std::string* value = currentValue(key);
  return value ? a_strtoul(value->c_str()) : def;
}

bool aOptionsFile::GetBool(const std::string& key, bool def) const {
  const std::string* value = currentValue(key);
  return value ? a_atoi(value->c_str()) != 0 : def;
}

float aOptionsFile::GetFloat(const std::string& key, float def) const {
  const std::string* value = currentValue(key);
  return value ? float(a_atof(value->c_str())) : def;
}

aRect aOptionsFile::GetRect(const std::string& key, const aRect& def) const {
  const std::string* value = currentValue(key);
  return value ? string_toRect(*value, def) : def;
}

std::pair<float, float> aOptionsFile::GetVector2(const std::string& key, std::pair<float, float> def) const {
  const std::string* value = currentValue(key);
  return value ? string_toVector2(*value, def) : def;
}

std::pair<int32_t, int32_t> aOptionsFile::GetIntPair(const std::string& key, std::pair<int32_t, int32_t> def) const {
  const std::string* value = currentValue(key);
  return value ? string_toIntPair(*value, def) : def;
}

bool aOptionsFile::GetSectionBool(const std::string& section, const std::string& key, bool def) const {
  const Section* s = findSection(section);
  const std::string* value = s ? findKey(*s, key) : nullptr;
  return value ? a_atoi(value->c_str()) != 0 : def;
}

// A missing key logs and converts the empty text.
int32_t aOptionsFile::GetValueInt(const std::string& key) const { return a_atoi(GetValue(key).c_str()); }

int32_t aOptionsFile::GetSectionValueInt(const std::string& section, const std::string& key) const {
  return a_atoi(GetSectionValue(section, key).c_str());
}

void aOptionsFile::GetList(const std::string& key, std::vector<std::string>& list) const {
  SplitList(GetValue(key), list);
}

void aOptionsFile::GetSectionList(const std::string& section, const std::string& key,
                                  std::vector<std::string>& list) const {
  SplitList(GetSectionValue(section, key), list);
}

void aOptionsFile::GetIntList(const std::string& key, std::vector<int32_t>& list) const {
  SplitIntList(GetValue(key), list);
}

void aOptionsFile::GetSectionIntList(const std::string& section, const std::string& key,
                                     std::vector<int32_t>& list) const {
  SplitIntList(GetSectionValue(section, key), list);
}

void aOptionsFile::SplitList(const std::string& value, std::vector<std::string>& list) {
  string_split(value, ", ", list);
}

void aOptionsFile::SplitIntList(const std::string& value, std::vector<int32_t>& list) {
  std::vector<std::string> items;
  SplitList(value, items);
  // Appends to list without clearing it.
  for (const std::string& item : items) list.push_back(a_atoi(item.c_str()));
}

bool aOptionsFile::FirstKey() {
  if (IsEnd()) {
    m_key = npos;
    return false;
  }
  // A section with no pairs still starts at 0; IsKeysEnd is then true because 0 >= 0.
  m_key = 0;
  return true;
}

bool aOptionsFile::IsKeysEnd() const {
  const Section* s = current();
  return !s || m_key >= s->pairs.size();
}

bool aOptionsFile::NextKey() {
  if (IsKeysEnd()) return false;
  // Reaching the end still returns true: with 2 pairs, m_key 1 becomes 2 >= 2, so npos, true, and
  // IsKeysEnd is true afterwards. IsKeysEnd being false ensures m_current is valid here.
  if (++m_key >= m_sections[m_current].pairs.size()) m_key = npos;
  return true;
}

const std::string& aOptionsFile::GetKeyName() const {
  // The end check guards the index into pairs.
  return IsKeysEnd() ? g_empty : m_sections[m_current].pairs[m_key].first;
}

const std::string& aOptionsFile::GetKeyValue() const {
  return IsKeysEnd() ? g_empty : m_sections[m_current].pairs[m_key].second;
}

void aOptionsFile::setIn(Section& section, const std::string& key, const std::string& value) {
  // Only the first pair with the key is updated; later duplicates keep their old values.
  for (auto& pair : section.pairs) {
    if (pair.first == key) {
      pair.second = value;
      return;
    }
  }
  section.pairs.emplace_back(key, value);
}

void aOptionsFile::SetValue(const std::string& key, const std::string& value) {
  if (IsEnd()) {
    a_log("aOptionsFile. Error set key \"%s\" to unspecified current section!", key.c_str());
    return;
  }
  setIn(m_sections[m_current], key, value);
}

void aOptionsFile::SetInt(const std::string& key, int32_t value) {
  char text[16];
  // 16 bytes hold the longest int32_t text, "-2147483648", with its terminator.
  std::snprintf(text, sizeof text, "%d", int(value));
  SetValue(key, text);
}

void aOptionsFile::SetSectionValue(const std::string& section, const std::string& key, const std::string& value) {
  bool found = false;
  // Unlike the getters, every section of that name is updated, not only the first.
  for (Section& s : m_sections) {
    if (s.name == section) {
      setIn(s, key, value);
      found = true;
    }
  }
  if (!found) a_log("aOptionsFile. Cannot find section for set: %s", section.c_str());
}

void aOptionsFile::AddSection(const std::string& name) {
  Section section;
  section.name = name;
  // The current section is kept by index, so appending leaves the cursor on the same section.
  m_sections.push_back(std::move(section));
}

void aOptionsFile::AddSection(const Section& section) { m_sections.push_back(section); }

void aOptionsFile::Clear() {
  m_sections.clear();
  m_current = npos;
  m_key = npos;
  m_inSection = false;
}
