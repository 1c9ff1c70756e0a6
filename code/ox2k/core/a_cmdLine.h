// The program's command line split into words. Word 0 is "invalid"; at most 64 words are kept.
#pragma once
#include <memory>
#include <string>
#include <vector>

class aCmdLine {
 public:
  static constexpr int MaxArgs = 64;  // word 0 included

  // From the command-line text of the application object; without one logs
  // "aCmdLine. Error, aApplication object not created!" and holds no words (count 0).
  aCmdLine();
  // From one command-line text, split at blanks and tabs; "a b" in double quotes is one word.
  explicit aCmdLine(const std::string& text);
  // From words already split (argv[1..argc-1] of main, for example).
  explicit aCmdLine(const std::vector<std::string>& words);
  aCmdLine(const aCmdLine&) = delete;
  aCmdLine& operator=(const aCmdLine&) = delete;

  int getCount() const { return m_count; }
  // Word i; null when i is not below getCount().
  const char* getArg(int i) const { return i >= 0 && i < m_count ? m_args[i] : nullptr; }

 private:
  void setText(const char* text);
  void split();
  void setWords(const std::vector<std::string>& words);

  std::unique_ptr<char[]> m_copy;  // the text, or the words one after another, with terminators
  size_t m_length = 0;
  const char* m_args[MaxArgs] = {};
  int m_count = 0;
};
