#include "game/SpyGame/RecordsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/util/a_codepage.h"
#include "platform/folders.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {
constexpr const char* kFileName = "qv_record_table.dat";
constexpr int kNameDots = 34;
}  // namespace

void OneRecord::Serialize(aSerializeUnit& unit) {
  const uint8_t version = aSerialize::serializeVersion(unit, ClassVersion);
  if (version != ClassVersion) throw aSerializeException(aSerialize::ErrBadData);
  aSerialize::serializeStdString(unit, name);
  aSerialize::serializeValue(unit, time);
}

RecordsTableManager::RecordsTableManager() : aSerializeEntity("<qv_record_table>", 0) {}

std::string RecordsTableManager::GetFileName() {
  const aApplication* app = aApplication::get();
  return (app ? app->sharedDataFolder() : std::string()) + kFileName;
}

void RecordsTableManager::Serialize(aSerializeUnit& root) {
  aSerialize::aSerializeUnitPtr unit = beginEntityObject(root);
  if (!unit) return;
  const uint8_t version = aSerialize::serializeVersion(*unit, 0);
  if (version != 0) throw aSerializeException(aSerialize::ErrBadData);
  const bool loading = unit->getMode() == aSerializeUnit::Loading;
  uint32_t count = uint32_t(m_records.size());
  unit->serializeSize(count);
  if (loading) {
    // The count comes from the file: each record is a child of its own, so never more than are stored.
    if (count > unit->childrenLeft()) throw aSerializeException(aSerialize::ErrNoChild);
    m_records.clear();
    m_records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      OneRecord record;
      aSerialize::aSerializeUnitPtr child = unit->beginObject(std::string(), 0);
      record.Serialize(*child);
      child->endOperation();
      m_records.push_back(std::move(record));
    }
  } else {
    for (OneRecord& record : m_records) {
      aSerialize::aSerializeUnitPtr child = unit->beginObject(std::string(), 0);
      if (!child) return;
      record.Serialize(*child);
      child->endOperation();
    }
  }
  unit->endOperation();
}

void RecordsTableManager::Load() {
  aApplication* app = aApplication::get();
  if (!app) return;
  const std::string path = GetFileName();
  if (!app->fileServer().fileExists(path, false)) return;
  m_records.clear();
  aSerialize::aSerializeFile file;
  try {
    file.load(path);
    Serialize(file);
    file.close();
  } catch (const aSerializeException& e) {
    a_log("Error loading records table: %s", e.getMessage().c_str());
    file.resetOperation();
    m_damaged = true;
  }
}

void RecordsTableManager::MoveAsideDamaged() {
  if (!m_damaged) return;
  m_damaged = false;
  aApplication* app = aApplication::get();
  if (!app) return;
  const aFileServer& files = app->fileServer();
  const std::string path = GetFileName();
  if (!files.fileExists(path, false)) return;
  const std::string aside = path + ".bad";
  std::error_code error;
  std::filesystem::rename(plat::diskPath(files.manglePath(path)), plat::diskPathForCreate(files.manglePath(aside)),
                          error);
  if (error)
    a_log("Cannot move the damaged records table aside as %s: %s", aside.c_str(), error.message().c_str());
  else
    a_log("Damaged records table moved aside as %s", aside.c_str());
}

void RecordsTableManager::Save() {
  MoveAsideDamaged();
  aSerialize::aSerializeFile file;
  try {
    file.beginSave(GetFileName(), true);
    Serialize(file);
    file.close();
  } catch (const aSerializeException& e) {
    a_log("Error saving records table: %s", e.getMessage().c_str());
    file.resetOperation();
  }
}

bool RecordsTableManager::AddRecord(const std::string& name, float seconds) {
  m_highlight = false;
  size_t at = 0;
  while (at < m_records.size() && !(m_records[at].time > seconds)) ++at;
  bool placed = at < m_records.size() || m_records.size() < m_capacity;
  if (placed) {
    OneRecord record;
    record.name = name;
    record.time = seconds;
    m_records.insert(m_records.begin() + std::ptrdiff_t(at), std::move(record));
  }
  // A table read from a file may hold more than the window's rows: cut it to the capacity, which may
  // drop the new record too.
  if (m_records.size() > m_capacity) m_records.resize(m_capacity);
  placed = placed && at < m_records.size();
  if (placed) {
    m_highlightRow = int32_t(at);
    m_highlight = true;
  } else {
    m_highlightRow = -1;
  }
  return placed;
}

void RecordsTableManager::Open() {
  Refresh();
  m_highlight = false;
}

void RecordsTableManager::Refresh() {
  const size_t shown = std::min(m_capacity, m_records.size());
  m_rows.clear();
  for (size_t i = 0; i < shown; ++i)
    m_rows.push_back({NameRowText(m_records[i].name), TimeCellText(m_records[i].time)});
  if (!m_highlight) m_highlightRow = -1;
  m_deleteShown = shown > 0;
  Save();
}

void RecordsTableManager::OnDeleteConfirm(bool yes) {
  if (!yes) return;
  MoveAsideDamaged();  // a damaged file is kept even when the player deletes the records
  aApplication* app = aApplication::get();
  if (app) {
    const aFileServer& files = app->fileServer();
    const std::string path = GetFileName();
    if (files.fileExists(path, false)) files.deleteFile(path);
  }
  m_records.clear();
  m_highlight = false;
  a_log("Records deleted");
  Refresh();
}

std::wstring RecordsTableManager::NameRowText(const std::string& name) {
  return string_cp1251ToWide(name + " " + std::string(kNameDots, '.'));
}

std::string RecordsTableManager::TimeCellText(float seconds) {
  // Whole seconds; a time from a damaged file (negative, not a number, beyond any game) shows as 00:00.
  int32_t whole = 0;
  if (seconds >= 0.0f && seconds < 2147483520.0f) whole = int32_t(std::floor(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", int(whole / 60), int(whole % 60));
  return text;
}
