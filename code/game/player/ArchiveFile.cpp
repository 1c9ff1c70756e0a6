#include "game/player/ArchiveFile.h"

#include <filesystem>
#include <system_error>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "platform/folders.h"

bool ArchiveFile::Exists(const std::string& path) {
  aApplication* app = aApplication::get();
  return app && app->fileServer().fileExists(path, false);
}

void ArchiveFile::Load(const std::string& path, const Routine& serialize) {
  aSerialize::aSerializeFile file;
  try {
    file.load(path);
    serialize(file);
    file.close();
  } catch (const aSerialize::aSerializeException& e) {
    a_log("Error loading %s: %s", m_what.c_str(), e.getMessage().c_str());
    file.resetOperation();
    m_damaged = true;
  }
}

void ArchiveFile::Save(const std::string& path, const Routine& serialize) {
  MoveAsideDamaged(path);
  aSerialize::aSerializeFile file;
  try {
    file.beginSave(path, true);
    serialize(file);
    file.close();
  } catch (const aSerialize::aSerializeException& e) {
    a_log("Error saving %s: %s", m_what.c_str(), e.getMessage().c_str());
    file.resetOperation();
  }
}

void ArchiveFile::MoveAsideDamaged(const std::string& path) {
  if (!m_damaged) return;
  m_damaged = false;
  aApplication* app = aApplication::get();
  if (!app || !Exists(path)) return;
  const aFileServer& files = app->fileServer();
  const std::string aside = path + ".bad";
  std::error_code error;
  std::filesystem::rename(plat::diskPath(files.manglePath(path)), plat::diskPathForCreate(files.manglePath(aside)),
                          error);
  if (error)
    a_log("Cannot move the damaged %s aside as %s: %s", m_what.c_str(), aside.c_str(), error.message().c_str());
  else
    a_log("Damaged %s moved aside as %s", m_what.c_str(), aside.c_str());
}
