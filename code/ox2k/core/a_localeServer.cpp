/*
 * Parses text tables line by line into a map from full key (group:key) to wide text. loadFile and
 * loadText both feed loadLines. It runs parseLine on each line and takes the value from the quoted
 * text with \n turned into a newline, or from a named file. It then decodes the value from UTF-8
 * and stores it; a later line with the same full key replaces an earlier one. m_files records
 * (file, group) pairs so each pair loads once, and unloadFile parses the file again to learn which
 * keys to erase.
 */
#include "ox2k/core/a_localeServer.h"

#include <algorithm>
#include <string_view>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_codepage.h"

namespace {

// Set by the constructor and returned by get(). The destructor clears it only if it still points
// at that instance.
aLocaleServer* g_localeServer = nullptr;

// UTF-8 byte order mark, skipped only at the start of a table's first line or of a value file.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

struct TableLine {
  enum Kind { Nothing, Error, Keyed } kind = Nothing;
  bool hasKey = false;
  bool fromFile = false;  // the quoted text names a file holding the value
  std::string key;
  std::string quoted;     // text between the first quote after the key and the last quote
};

// Trace: `greeting = "Say "hi""` gives key `greeting` and quoted text `Say "hi"`, because the text
// runs from the first quote after the key to the last quote on the line.
TableLine parseLine(std::string_view line, bool first) {
  TableLine r;
  if (first && line.substr(0, Bom.size()) == Bom) line.remove_prefix(Bom.size());
  const size_t start = line.find_first_not_of(" \t");
  // Blank lines and lines whose first non-blank character is ';' are ignored silently.
  if (start == std::string_view::npos || line[start] == ';') return r;
  const size_t keyEnd = line.find_first_of(" =\t", start);
  r.kind = TableLine::Error;
  // A key running to the end of the line is an error.
  if (keyEnd == std::string_view::npos) return r;
  r.hasKey = true;
  r.key = line.substr(start, keyEnd - start);
  const size_t open = line.find('"', keyEnd);
  const size_t close = line.rfind('"');
  // A line with only one quote after the key is an error but keeps hasKey, so unloadFile still
  // erases that key.
  if (open == std::string_view::npos || close == open) return r;
  r.kind = TableLine::Keyed;
  // The marker counts only between the key and the opening quote, e.g. `logo file,"logo.txt"`.
  r.fromFile = line.substr(keyEnd, open - keyEnd).find("file,") != std::string_view::npos;
  r.quoted = line.substr(open + 1, close - open - 1);
  return r;
}

std::string unescapeNewlines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only backslash-n is translated. Every other backslash, including a trailing one, stays as
    // written.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The whole value file: a leading BOM skipped, every CR removed.
std::string readValueFile(const std::string& tablePath, const std::string& name) {
  const std::string path =
      name.find_first_of("/\\") == std::string::npos ? file_getPath(tablePath) + name : name;
  aFile file(path);
  // An unreadable file gives an empty value, which is still stored, with no log line.
  if (!file.isLoaded()) return {};
  std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  if (bytes.substr(0, Bom.size()) == Bom) bytes.remove_prefix(Bom.size());
  std::string value;
  value.reserve(bytes.size());
  for (const char ch : bytes)
    if (ch != '\r') value += ch;
  return value;
}

}  // namespace

aLocaleServer::aLocaleServer() { g_localeServer = this; }

aLocaleServer::~aLocaleServer() {
  if (g_localeServer == this) g_localeServer = nullptr;
}

aLocaleServer* aLocaleServer::get() { return g_localeServer; }

std::string aLocaleServer::fullKey(const std::string& key, const std::string& group) {
  return group.empty() ? key : group + ":" + key;
}

bool aLocaleServer::isLoaded(const std::string& file, const std::string& group) const {
  return std::find(m_files.begin(), m_files.end(), std::make_pair(file, group)) != m_files.end();
}

void aLocaleServer::loadFile(const std::string& file, const std::string& group) {
  if (isLoaded(file, group)) return;
  // The pair is recorded before reading, so a missing file still counts as loaded and is not
  // retried.
  m_files.emplace_back(file, group);
  loadLines(aStringList(file), file, group);
}

void aLocaleServer::loadText(const char* data, size_t size, const std::string& path, const std::string& group) {
  aStringList lines;
  lines.Parse(data, size);
  // Nothing is recorded, so calling again re-parses and overwrites the same keys.
  loadLines(lines, path, group);
}

void aLocaleServer::loadLines(const aStringList& lines, const std::string& path, const std::string& group) {
  for (size_t i = 0; i < lines.lines().size(); ++i) {
    const TableLine parsed = parseLine(lines.lines()[i], i == 0);
    if (parsed.kind == TableLine::Nothing) continue;
    if (parsed.kind == TableLine::Error) {
      // The file's own line, blank lines counted, so that an editor's line number finds it.
      a_log("aLocaleServer. Error in file %s, line %i", path.c_str(), lines.lineNumbers()[i]);
      continue;
    }
    const std::string value = parsed.fromFile ? readValueFile(path, parsed.quoted) : unescapeNewlines(parsed.quoted);
    // Keys are joined without escaping. Key "a:b" with no group and key "b" in group "a" share one
    // entry.
    m_texts[fullKey(parsed.key, group)] = string_decodeUtf8(value.data(), value.size());
  }
}

bool aLocaleServer::unloadFile(const std::string& file, const std::string& group) {
  const auto it = std::find(m_files.begin(), m_files.end(), std::make_pair(file, group));
  if (it == m_files.end()) return false;
  m_files.erase(it);
  const aStringList lines(file);
  for (size_t i = 0; i < lines.lines().size(); ++i) {
    const TableLine parsed = parseLine(lines.lines()[i], i == 0);
    // Erasing goes by full key alone, so a text with the same full key from another file or from
    // loadText is removed too.
    if (parsed.hasKey) m_texts.erase(fullKey(parsed.key, group));
  }
  return true;
}

const std::wstring* aLocaleServer::findString(const std::string& key, const std::string& group) const {
  const auto it = m_texts.find(fullKey(key, group));
  return it == m_texts.end() ? nullptr : &it->second;
}

std::wstring aLocaleServer::getString(const std::string& key, const std::string& group) const {
  const std::string full = fullKey(key, group);
  const auto it = m_texts.find(full);
  if (it == m_texts.end()) {
    a_log("aLocaleServer. String [%s] not found", full.c_str());
    return {};
  }
  return it->second;
}
