// Helpers shared by the test suites.
#pragma once
#include <string>

namespace testing_support {

// A fresh folder removed with its contents at destruction; path() ends with '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + name; }

 private:
  std::string m_path;
};

// A folder that takes no change while this lives: no file can be made, renamed or removed in it (its
// files can still be read). Permission bits do not stop root, so for root the folder is made immutable;
// active() is false where neither holds (the test then cannot run its case). The folder is given back
// as it was at destruction.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& path);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool active() const { return m_active; }

 private:
  std::string m_path;
  bool m_immutable = false;    // the folder's immutable flag was set here
  unsigned m_mode = 0;         // its permission bits before (0: not changed)
  bool m_active = false;
};

std::string readFile(const std::string& path);
// Writes bytes, making the parent folders first.
void writeFile(const std::string& path, const std::string& bytes);
// The folder of the shared test fixtures, ending with '/'.
std::string dataDir();
// The demo game's data folder (the program's home), ending with '/'.
std::string demoDataDir();
// A game save at path (a virtual path of the file server) as the game object writes it: the header
// "<SpyMain>" naming the investigation, with score 10, hints 2, bonus symbols 1 and 5 s of play; with a
// body, an investigation object of a few bytes that no investigation reads.
void writeGameSave(const std::string& path, const std::string& investigation, bool withBody);

// Opens the engine log into a temporary file for the test's lifetime; text() reads what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string text() const;
  // True when some logged line's message (the text after the time prefix and tab) equals line.
  bool hasLine(const std::string& line) const;
  bool contains(const std::string& fragment) const;
  // How many logged lines' messages equal line.
  size_t countLines(const std::string& line) const;

 private:
  TempDir m_dir;
};

}  // namespace testing_support
