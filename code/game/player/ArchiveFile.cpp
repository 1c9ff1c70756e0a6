/*
 * Loads and saves whole archive files through the caller's serialize routine, and protects a file
 * that failed to load from being overwritten. Load catches the archive's exception, logs it and
 * marks the file damaged. Save calls MoveAsideDamaged before writing, so a failed Load followed by
 * a Save renames the old file aside first. RenameAside looks on disk for the first free
 * "<path>.bad" name and renames the file to it.
 */
#include "game/player/ArchiveFile.h"

#include <filesystem>
#include <string>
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
    // The open operation is reset inside the handler, before the file object leaves scope.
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

bool ArchiveFile::MoveAsideDamaged(const std::string& path) {
  if (!m_damaged) return true;
  // The mark is cleared before the rename is tried, so a failed rename is not tried again and the
  // next write replaces the file.
  m_damaged = false;
  // A file that no longer exists needs no move and counts as success.
  return !Exists(path) || MoveAside(path, m_what);
}

bool ArchiveFile::MoveAside(const std::string& path, const std::string& what) {
  const Aside aside = RenameAside(path);
  if (!aside.error.empty())
    a_log("Cannot move the damaged %s aside as %s: %s", what.c_str(), aside.name.c_str(), aside.error.c_str());
  else
    a_log("Damaged %s moved aside as %s", what.c_str(), aside.name.c_str());
  return aside.error.empty();
}

ArchiveFile::Aside ArchiveFile::RenameAside(const std::string& path) {
  Aside aside{path + ".bad", std::string()};
  aApplication* app = aApplication::get();
  if (!app) {
    aside.error = "no application";
    return aside;
  }
  const aFileServer& files = app->fileServer();
  std::error_code error;
  // The first free name: a name taken on disk, in any case of its letters, holds an earlier damaged file.
  for (uint32_t n = 0; n < MaxAsideNames; ++n) {
    // n = 0 gives "<path>.bad" and n = 3 gives "<path>.bad3", so up to MaxAsideNames names are
    // probed in order.
    const std::string name = path + ".bad" + (n ? std::to_string(n) : std::string());
    // diskPathForCreate maps a name that may not exist yet to its real disk path.
    const std::string target = plat::diskPathForCreate(files.manglePath(name));
    // symlink_status counts a dangling link as taken, and a missing name reads as not existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) continue;
    aside.name = name;
    std::filesystem::rename(plat::diskPath(files.manglePath(path)), target, error);
    if (error) aside.error = error.message();
    return aside;
  }
  // Reached only when all 100 names, ".bad" to ".bad99", exist; the file stays where it is.
  aside.error = "every name up to " + path + ".bad" + std::to_string(MaxAsideNames - 1) + " is taken";
  return aside;
}
