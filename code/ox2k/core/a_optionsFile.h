// Ini files: sections of key/value pairs, both kept in file order with repeats allowed. Names and keys
// compare exactly; the first match in file order wins unless a method says otherwise. The getters
// work on the current section; setters change the copy in memory only.
//
// Format: "[name]" opens a section; "key = value ; comment" or "key=value" adds a pair to the last
// section; a line starting with ";" is a comment; '#include "file"' parses another file in place
// (a name without a folder is taken from the including file's folder).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ox2k/util/a_rect.h"

class aOptionsFile {
 public:
  static constexpr size_t MaxText = 1023;  // longest key, value, section name and include name

  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> pairs;
  };

  aOptionsFile() = default;
  explicit aOptionsFile(const std::string& path);  // Load

  // Removes all sections, parses the file at top level and makes the first section current.
  void Load(const std::string& path);
  // The same for a text in memory; path names it in log lines and is the folder of its includes.
  void LoadMemory(const char* text, size_t length, const std::string& path = std::string());
  // Appends the file's sections and pairs. At top level the inside-a-section state starts cleared;
  // an included file shares it with the file that includes it.
  void ParseFile(const std::string& path, bool topLevel);
  // The same for a text in memory.
  void ParseText(const char* text, size_t length, const std::string& path, bool topLevel);

  // Section walk in file order; the cursor is the current section, so each section in turn is the
  // one the getters read. First returns the name of the first section (empty when there are none).
  const std::string& First();
  bool IsEnd() const { return m_current >= m_sections.size(); }  // no current section
  void Next();
  // The current section's name; empty when there is none.
  const std::string& GetSectionName() const;
  // Makes the first section of that name current; false and no change when there is none.
  bool SetSection(const std::string& name);

  bool HasKey(const std::string& key) const;
  // True when some section of that name holds the key; the current section does not change.
  bool HasSectionKey(const std::string& section, const std::string& key) const;

  // Value of the key in the current section; logs and gives an empty text when it is missing.
  std::string GetValue(const std::string& key) const;
  // Value of the key in the first section of that name; logs and gives an empty text when missing.
  std::string GetSectionValue(const std::string& section, const std::string& key) const;

  // Getters with a default: no log line; the default when the current section lacks the key or
  // there is no current section.
  std::string GetString(const std::string& key, const std::string& def) const;
  // Points into this file's data (or is def); valid until the file changes.
  const char* GetStringC(const std::string& key, const char* def) const;
  int32_t GetInt(const std::string& key, int32_t def) const;
  uint32_t GetUInt(const std::string& key, uint32_t def) const;
  bool GetBool(const std::string& key, bool def) const;
  float GetFloat(const std::string& key, float def) const;
  // "x y width height"; fields that cannot be read keep those of def.
  aRect GetRect(const std::string& key, const aRect& def) const;
  // "a b"; values that cannot be read keep those of def.
  std::pair<float, float> GetVector2(const std::string& key, std::pair<float, float> def) const;
  // "a b" as two 32-bit integers ("%li %li"); values that cannot be read keep those of def.
  std::pair<int32_t, int32_t> GetIntPair(const std::string& key, std::pair<int32_t, int32_t> def) const;
  // Non-zero integer value of the key in the first section of that name, else def; no log line.
  bool GetSectionBool(const std::string& section, const std::string& key, bool def) const;

  // Getters without a default: they log through GetValue / GetSectionValue when the key is missing.
  int32_t GetValueInt(const std::string& key) const;
  int32_t GetSectionValueInt(const std::string& section, const std::string& key) const;
  // Append the value's items (see SplitList) to list.
  void GetList(const std::string& key, std::vector<std::string>& list) const;
  void GetSectionList(const std::string& section, const std::string& key, std::vector<std::string>& list) const;
  void GetIntList(const std::string& key, std::vector<int32_t>& list) const;
  void GetSectionIntList(const std::string& section, const std::string& key, std::vector<int32_t>& list) const;

  // Splits at commas and blanks (any run of them separates items; no empty items) and appends the
  // items to list, which is not cleared first.
  static void SplitList(const std::string& value, std::vector<std::string>& list);
  // The same, appending atoi of each item.
  static void SplitIntList(const std::string& value, std::vector<int32_t>& list);

  // Key cursor over the current section.
  bool FirstKey();            // false without a current section
  bool IsKeysEnd() const;     // true past the last pair or without a current section
  bool NextKey();             // false (no effect) when already at the end
  const std::string& GetKeyName() const;   // empty at the end
  const std::string& GetKeyValue() const;  // empty at the end

  // Setters (memory only).
  // Replaces the value of the current section's first pair with that key, or appends the pair.
  void SetValue(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  // The same in every section of that name.
  void SetSectionValue(const std::string& section, const std::string& key, const std::string& value);
  // Appends an empty section, also when one of that name exists.
  void AddSection(const std::string& name);
  // Appends a copy of the section with its pairs in their order, also when one of that name exists.
  void AddSection(const Section& section);
  // Removes all sections; no current section.
  void Clear();

  const std::vector<Section>& sections() const { return m_sections; }
  // The value of the section's first pair with that key; null when there is none.
  static const std::string* findKey(const Section& section, const std::string& key);
  // Replaces the value of the section's first pair with that key, or appends the pair.
  static void setIn(Section& section, const std::string& key, const std::string& value);

 private:
  void parseLines(const char* text, size_t length, const std::string& path);
  void parseInclude(const std::string& line, size_t pos, const std::string& path);
  void selectSection(size_t index);
  const Section* current() const { return IsEnd() ? nullptr : &m_sections[m_current]; }
  const Section* findSection(const std::string& name) const;
  const std::string* currentValue(const std::string& key) const;

  static constexpr size_t npos = static_cast<size_t>(-1);

  std::vector<Section> m_sections;
  size_t m_current = npos;  // index of the current section; npos when there is none
  size_t m_key = npos;      // key cursor in the current section; npos at the end
  // Parse state shared by a file and the files it includes.
  bool m_inSection = false;
  std::vector<std::string> m_includeChain;  // files being parsed, outermost first
};
