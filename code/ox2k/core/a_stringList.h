// List files: one entry per line, read whole into memory and walked with a cursor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class aStringList {
 public:
  static constexpr size_t MaxLine = 2048;  // longer lines are cut

  aStringList() = default;           // empty, cursor at the end
  explicit aStringList(const std::string& path);  // Load; cursor on the first line

  // Reads the file through the file layer (a missing file gives no lines; the reader logs it) and
  // parses it.
  void Load(const std::string& path);
  // Replaces the list by the lines of the text; the cursor goes to the first line. Any run of CR and
  // LF ends a line; a text that begins with a line break gives one empty first line.
  void Parse(const char* text, size_t length);

  // Cursor to the first line; returns that line (empty when there are none).
  const std::string& First();
  bool IsEnd() const { return m_cursor >= m_lines.size(); }
  // Moves to the next line; no effect at the end.
  void Next();
  // The line under the cursor; empty at the end.
  const std::string& GetLine() const;
  // True when the cursor is on the first line.
  bool IsFirst() const { return m_cursor == 0 && !m_lines.empty(); }
  // Number of lines as a 16-bit value (saturated at 65535).
  uint16_t GetCount() const;
  void Clear();

  // All lines in file order.
  const std::vector<std::string>& lines() const { return m_lines; }
  // For each line of lines(), its 1-based line number in the text, blank lines counted: CR LF, a lone
  // CR and a lone LF each end one line of the text. For readers that tell where a file is wrong.
  const std::vector<int>& lineNumbers() const { return m_lineNumbers; }

 private:
  std::vector<std::string> m_lines;
  std::vector<int> m_lineNumbers;  // as m_lines
  size_t m_cursor = 0;
};
