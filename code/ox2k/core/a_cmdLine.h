// The program's command line split into words. Word 0 is "invalid"; at most 64 words are kept.
//
// The application object hands the program's arguments over once at start-up with
// aCmdLine::setApplicationArguments (argv[1..]) and withdraws them at shutdown with
// clearApplicationArguments; an aCmdLine made with the default constructor reads them.
#pragma once
#include <memory>
#include <string>
#include <vector>

class aCmdLine {
 public:
  static constexpr int MaxArgs = 64;  // word 0 included

  // From the application's arguments; without them logs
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

  // The application's arguments (the program's words after its path); set by the application at
  // start-up, cleared at its shutdown.
  static void setApplicationArguments(const std::vector<std::string>& words);
  static void clearApplicationArguments();

 private:
  void split();
  void setWords(const std::vector<std::string>& words);

  std::unique_ptr<char[]> m_copy;  // the text, or the words one after another, with terminators
  size_t m_length = 0;
  const char* m_args[MaxArgs] = {};
  int m_count = 0;
};
