/*
 * Keeps the best-times table: records sorted fastest first, the file they are saved in, and the
 * records window's widgets. InitWindow binds the widgets and takes the capacity from the count of
 * name rows. AddRecord inserts a time and sets the highlight, and Refresh fills the widgets from
 * the first records and then writes the file, so every change reaches disk through Refresh.
 * Deleting goes from del_list to the confirm question to OnDeleteButton, where a nonzero tag on
 * the pressed button means yes.
 */
#include "game/SpyGame/RecordsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_codepage.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {
constexpr const char* kFileName = "qv_record_table.dat";
constexpr int kNameDots = 34;
// Layout tags that mark name rows and time cells; InitWindow overwrites them once it has collected
// the widgets.
constexpr int32_t kNameRowTag = 1;
constexpr int32_t kTimeCellTag = 2;

GUI::Widget* bind(GUI::Widget* parent, const std::string& name, bool recursive) {
  return FindNamedWidget(parent, name, recursive, "RecordsTableManager");
}

void setVisible(GUI::Widget* widget, bool visible) {
  if (widget) widget->SetVisible(visible);
}
}  // namespace

void OneRecord::Serialize(aSerializeUnit& unit) {
  const uint8_t version = aSerialize::serializeVersion(unit, ClassVersion);
  // Only version 0 is read; any other throws ErrBadData, and the records read before it stay.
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
  // OneRecord() serves as the template for each record read.
  serializeChildList(*unit, m_records, OneRecord());
  unit->endOperation();
}

void RecordsTableManager::Load() {
  const std::string path = GetFileName();
  // A missing file, as on a first run, leaves the records as they are.
  if (!ArchiveFile::Exists(path)) return;
  // Cleared first so that a file replaces the records instead of adding to them.
  m_records.clear();
  m_file.Load(path, [this](aSerializeUnit& root) { Serialize(root); });
}

void RecordsTableManager::Save() {
  m_file.Save(GetFileName(), [this](aSerializeUnit& root) { Serialize(root); });
}

bool RecordsTableManager::AddRecord(const std::string& name, float seconds) {
  m_highlight = false;
  size_t at = 0;
  while (at < m_records.size() && !(m_records[at].time > seconds)) ++at;
  // The record enters before a slower one or at the end while there is room; with capacity 0 and
  // an empty table it does not enter.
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
  // After the cut, an index past the end means the new record was dropped. With capacity 3 and a
  // file of 10, 20, 30, 40, 50, a new 35 goes in at 3 and is cut away.
  placed = placed && at < m_records.size();
  m_highlight = placed;
  // Record index and row index match because Refresh shows records from the first one.
  ShowHighlight(placed ? int32_t(at) : -1);
  return placed;
}

void RecordsTableManager::ShowHighlight(int32_t row) {
  m_highlightRow = row;
  if (!m_selection) return;
  if (row >= 0 && size_t(row) < m_nameRows.size())
    m_selection->SetPosition(m_selection->GetAreaRect().x, m_nameRows[size_t(row)]->GetAreaRect().y);
  m_selection->SetVisible(row >= 0);
}

void RecordsTableManager::InitWindow(GUI::Widget* root) {
  // Every binding is reset, so a new root or a null root leaves nothing from an earlier window.
  m_window = m_list = m_deleteList = m_selection = m_emptyNote = m_confirm = nullptr;
  m_nameRows.clear();
  m_timeCells.clear();
  m_highlight = false;
  if (root) {
    m_window = bind(root, "RecordsTableList", false);
    m_list = bind(m_window, "records_list", false);
    GUI::Widget* close = bind(m_list, "close", true);
    if (close) close->SubscribeEvent("Click", GUI::MemberBinder(this, &RecordsTableManager::OnClose));
    m_deleteList = bind(m_list, "del_list", true);
    if (m_deleteList)
      m_deleteList->SubscribeEvent("Click", GUI::MemberBinder(this, &RecordsTableManager::OnDeleteList));
    m_selection = bind(m_list, "selection", true);
    m_emptyNote = bind(m_list, "records_empty", true);
    if (m_list) {
      for (GUI::Widget* child : m_list->GetChildren()) {
        if (child->GetTag() != kTimeCellTag) continue;
        // Time cells are numbered by their order among the list's children; Refresh pairs cell i
        // with record i only through this order.
        child->SetTag(int32_t(m_timeCells.size()));
        m_timeCells.push_back(child);
      }
    }
    if (GUI::Widget* clip = bind(m_list, "clip", true)) {
      for (GUI::Widget* child : clip->GetChildren()) {
        if (child->GetTag() != kNameRowTag) continue;
        // The name rows' order among the clip's children gives their row order.
        child->SetTag(0);
        m_nameRows.push_back(child);
      }
    }
    m_confirm = bind(root, "confirm_delete_list", false);
    // Both buttons share one handler, and their tags tell yes from no.
    for (const char* name : {"btn_yes", "btn_no"})
      if (GUI::Widget* button = bind(m_confirm, name, true))
        button->SubscribeEvent("Click", GUI::MemberBinder(this, &RecordsTableManager::OnDeleteButton));
  }
  // With a null root this is 0, so AddRecord admits nothing until a window is bound.
  m_capacity = m_nameRows.size();
}

bool RecordsTableManager::IsClosed() const { return !m_window || !m_window->IsVisible(); }

void RecordsTableManager::Open() {
  if (m_window) {
    m_window->MoveToFront();
    m_window->SetVisible(true);
  }
  setVisible(m_list, true);
  Refresh();
  // Cleared after Refresh, so a highlight set by AddRecord shows for this opening only; the next
  // Refresh hides it.
  m_highlight = false;
}

void RecordsTableManager::Refresh() {
  const size_t shown = std::min(m_capacity, m_records.size());
  m_rows.clear();
  for (size_t i = 0; i < shown; ++i)
    m_rows.push_back({NameRowText(m_records[i].name), TimeCellText(m_records[i].time)});
  for (size_t i = 0; i < m_nameRows.size(); ++i) {
    if (i < shown) m_nameRows[i]->SetText(m_rows[i].name);
    m_nameRows[i]->SetVisible(i < shown);
  }
  for (size_t i = 0; i < m_timeCells.size(); ++i) {
    // m_rows keeps the time narrow; the widget gets it widened from Windows-1251.
    if (i < shown) m_timeCells[i]->SetText(string_cp1251ToWide(m_rows[i].time));
    m_timeCells[i]->SetVisible(i < shown);
  }
  if (!m_highlight) ShowHighlight(-1);
  m_deleteShown = shown > 0;
  setVisible(m_deleteList, m_deleteShown);
  setVisible(m_emptyNote, shown == 0);
  // Every Refresh writes the file, Open included.
  Save();
}

void RecordsTableManager::OnDeleteConfirm(bool yes) {
  setVisible(m_confirm, false);
  if (!yes) return;
  m_file.MoveAsideDamaged(GetFileName());  // a damaged file is kept even when the player deletes the records
  aApplication* app = aApplication::get();
  if (app) {
    const aFileServer& files = app->fileServer();
    const std::string path = GetFileName();
    // Goes through the application's file server and deletes only a file that is there.
    if (files.fileExists(path, false)) files.deleteFile(path);
  }
  m_records.clear();
  m_highlight = false;
  a_log("Records deleted");
  // Refresh writes an empty table, so the file exists again afterwards.
  Refresh();
}

bool RecordsTableManager::OnClose(GUI::EventArgs&) {
  setVisible(m_window, false);
  return true;
}

bool RecordsTableManager::OnDeleteList(GUI::EventArgs&) {
  if (m_confirm) {
    m_confirm->MoveToFront();
    m_confirm->SetVisible(true);
  }
  return true;
}

bool RecordsTableManager::OnDeleteButton(GUI::EventArgs& args) {
  auto* event = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  // A non-widget event or a tag of 0 counts as no.
  OnDeleteConfirm(event && event->widget && event->widget->GetTag() != 0);
  return true;
}

std::wstring RecordsTableManager::NameRowText(const std::string& name) {
  // The name's bytes are read as Windows-1251 before the dots are appended.
  return string_cp1251ToWide(name + " " + std::string(kNameDots, '.'));
}

std::string RecordsTableManager::TimeCellText(float seconds) {
  // Whole seconds; a time from a damaged file (negative, not a number, beyond any game) shows as 00:00.
  int32_t whole = 0;
  // The upper bound keeps the floor within int32_t, and a NaN fails both tests. Example: 125.7
  // floors to 125, which prints as "02:05".
  if (seconds >= 0.0f && seconds < 2147483520.0f) whole = int32_t(std::floor(seconds));
  char text[32];
  // Minutes are not capped: 6000 seconds print as "100:00".
  std::snprintf(text, sizeof text, "%02d:%02d", int(whole / 60), int(whole % 60));
  return text;
}
