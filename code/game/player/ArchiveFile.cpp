#include "game/player/ArchiveFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "platform/folders.h"

bool ArchiveFile::Exists(const std::string& path) {
  aApplication* app = aApplication::get();
  return app && app->fileServer().fileExists(path, false);
}

bool ArchiveFile::Load(const std::string& path, const Routine& serialize) {
  aSerialize::aSerializeFile file;
  try {
    file.load(path);
    serialize(file);
    file.close();
    return true;
  } catch (const aSerialize::aSerializeException& e) {
    a_log("Error loading %s: %s", m_what.c_str(), e.getMessage().c_str());
    file.resetOperation();
    m_damaged = true;
    return false;
  }
}

bool ArchiveFile::Save(const std::string& path, const Routine& serialize) {
  MoveAsideDamaged(path);
  aSerialize::aSerializeFile file;
  try {
    file.beginSave(path, true);
    serialize(file);
    file.close();
    return true;
  } catch (const aSerialize::aSerializeException& e) {
    a_log("Error saving %s: %s", m_what.c_str(), e.getMessage().c_str());
    file.resetOperation();
    m_writeFailed = true;
    return false;
  }
}

bool ArchiveFile::TakeWriteFailure() { return std::exchange(m_writeFailed, false); }

void ArchiveFile::MoveAsideDamaged(const std::string& path) {
  if (!m_damaged) return;
  m_damaged = false;
  if (Exists(path)) MoveAside(path, m_what);
}

bool ArchiveFile::MoveAside(const std::string& path, const std::string& what) {
  const std::string aside = path + ".bad";
  const std::string reason = RenameAside(path);
  if (!reason.empty())
    a_log("Cannot move the damaged %s aside as %s: %s", what.c_str(), aside.c_str(), reason.c_str());
  else
    a_log("Damaged %s moved aside as %s", what.c_str(), aside.c_str());
  return reason.empty();
}

std::string ArchiveFile::RenameAside(const std::string& path) {
  aApplication* app = aApplication::get();
  if (!app) return "no application";
  const aFileServer& files = app->fileServer();
  std::error_code error;
  std::filesystem::rename(plat::diskPath(files.manglePath(path)),
                          plat::diskPathForCreate(files.manglePath(path + ".bad")), error);
  return error ? error.message() : std::string();
}
