// Text tables: wide texts looked up by key within a group, loaded from UTF-8 table files.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class aStringList;

class aLocaleServer {
 public:
  aLocaleServer();   // sets the process-wide pointer
  ~aLocaleServer();  // clears the process-wide pointer
  aLocaleServer(const aLocaleServer&) = delete;
  aLocaleServer& operator=(const aLocaleServer&) = delete;

  static aLocaleServer* get();

  // Loads a text table under a group, once per (file, group) pair; a missing file gives no texts. A
  // line that cannot be read is skipped with "aLocaleServer. Error in file %s, line %i", the number
  // being the file's own line (blank lines counted; CR LF, a lone CR and a lone LF each end one).
  void loadFile(const std::string& file, const std::string& group = std::string());
  // Erases the full key of every keyed line of the file (read again) and forgets the pair; false when
  // the pair was not loaded.
  bool unloadFile(const std::string& file, const std::string& group = std::string());
  // The text stored under the full key, or null; no log line.
  const std::wstring* findString(const std::string& key, const std::string& group = std::string()) const;
  // A copy of the text; a missing key logs and gives an empty text.
  std::wstring getString(const std::string& key, const std::string& group = std::string()) const;

  // Parses text-table bytes into the map under group without recording a loaded file. path names the
  // text in error messages and gives the folder of values read from files.
  void loadText(const char* data, size_t size, const std::string& path, const std::string& group);

  // group + ":" + key, or the key alone with an empty group.
  static std::string fullKey(const std::string& key, const std::string& group);
  bool isLoaded(const std::string& file, const std::string& group) const;
  size_t stringCount() const { return m_texts.size(); }

 private:
  void loadLines(const aStringList& lines, const std::string& path, const std::string& group);

  std::map<std::string, std::wstring> m_texts;
  std::vector<std::pair<std::string, std::string>> m_files;  // (file, group) in load order
};
