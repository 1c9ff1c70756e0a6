/*
 * Splits a text file into lines, keeps each line's source line number, and walks the lines with a
 * cursor that yields a shared empty string past the end.
 */
#include "ox2k/core/a_stringList.h"

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"

namespace {
// Lives for the whole program because GetLine hands out a reference to it.
const std::string g_empty;
}  // namespace

aStringList::aStringList(const std::string& path) { Load(path); }

void aStringList::Load(const std::string& path) {
  aFile file(path);
  // A file that did not load is parsed with length 0 and so gives an empty list.
  Parse(reinterpret_cast<const char*>(file.data()), file.isLoaded() ? file.size() : 0);
}

void aStringList::Parse(const char* text, size_t length) {
  Clear();
  if (!text) length = 0;
  std::string line;
  int lineNo = 1;  // the text's line the collected line began on
  auto append = [&] {
    if (line.size() > MaxLine) {
      line.resize(MaxLine);
      a_log("aStringList. Long string");
    }
    // line is cleared after the move so the next line starts empty.
    m_lines.push_back(std::move(line));
    m_lineNumbers.push_back(lineNo);
    line.clear();
  };
  size_t i = 0;
  while (i < length) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      append();
      // A whole run of breaks is consumed at once, so blank lines give no entries but still
      // advance lineNo. Example: "a\r\n\r\nb" gives lines a and b with numbers 1 and 3.
      while (i < length && (text[i] == '\r' || text[i] == '\n')) {
        // CR LF is one line break; any other CR or LF is one of its own.
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
        ++i;
        ++lineNo;
      }
      continue;
    }
    line.push_back(c);
    ++i;
  }
  // A text ending in a break adds no empty last line.
  if (!line.empty()) append();
  m_cursor = 0;
}

const std::string& aStringList::First() {
  m_cursor = 0;
  return GetLine();
}

void aStringList::Next() {
  if (!IsEnd()) ++m_cursor;
}

const std::string& aStringList::GetLine() const { return IsEnd() ? g_empty : m_lines[m_cursor]; }

uint16_t aStringList::GetCount() const { return m_lines.size() > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(m_lines.size()); }

void aStringList::Clear() {
  m_lines.clear();
  m_lineNumbers.clear();
  m_cursor = 0;
}
