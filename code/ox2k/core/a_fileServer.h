// Virtual paths: assign names standing for folders, expanded into real paths.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "ox2k/util/a_caseless.h"

class aFileServer {
 public:
  aFileServer();  // defines the standard assigns; sets the process-wide pointer
  ~aFileServer();  // deletes extracted copies and their folder; clears the pointer
  aFileServer(const aFileServer&) = delete;
  aFileServer& operator=(const aFileServer&) = delete;

  static aFileServer* get();

  std::string manglePath(const std::string& path) const;
  void setAssign(const std::string& name, const std::string& path);
  bool fileExists(const std::string& path, bool withArchives) const;
  bool dirExists(const std::string& path, bool withArchives) const;
  bool makeDir(const std::string& path) const;
  bool deleteFile(const std::string& path) const;
  // A real file on disk holding the virtual file's bytes (extracted from its archive when needed);
  // empty when the file cannot be read. Each virtual path is copied once per run, into a new file of
  // its own in the extraction folder (tempFolder + title + "/"), named by a number and the file's
  // name; a copy is always written fresh, so overwrite has nothing left to decide.
  std::string getRealFile(const std::string& path, bool overwrite);
  // Deletes the copies getRealFile wrote, and their folder when nothing else is left in it; a later
  // getRealFile copies anew. Files that cannot be deleted stay. Destruction does the same.
  void removeCopies();

  // The real folders of the built-in assigns: the archive search never cuts into them.
  const std::vector<std::string>& systemFolders() const { return m_systemFolders; }
  // Title used to name the extraction folder (the application's title).
  void setTitle(const std::string& title) { m_title = title; }

 private:
  std::map<std::string, std::string, ox2k::CaselessLess> m_assigns;
  std::map<std::string, std::string, ox2k::CaselessLess> m_extracted;
  std::string m_extractFolder;
  unsigned m_extractSerial = 0;
  std::string m_title = "Unnamed";
  std::vector<std::string> m_systemFolders;
};
