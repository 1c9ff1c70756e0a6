// The records table: the best times of finished Timed games on this computer, for all users, fastest
// first, as player name and total game time. The application object holds one manager by value; it owns
// the records, their file "qv_record_table.dat" in the application's all-users data folder (an archive
// holding the object "<qv_record_table>": version, record count, one anonymous child per record), and
// the records window "RecordsTableList": name rows and time cells, the "selection" highlight, the
// "del_list" button, the "records_empty" note (what enters the table, shown while it is empty) and the
// "confirm_delete_list" question, found by name under the GUI root by
// InitWindow (the GUI tree owns them and is deleted before the manager).
// The table holds at most as many records as the window has name rows (its capacity; 0 until the window
// gives it, so nothing enters before). The manager also keeps what the window shows as values: the name
// row texts, the time cell texts, the highlighted row and whether the delete button shows.
// Failure: a file that fails to load keeps the records read before the error; it is moved aside as
// "<file>.bad" (numbered when one is there) before the next write replaces it. A missing window stops
// the game (InitWindow logs it and notes it with the GUI server); a missing widget inside it is logged
// and what needs it does nothing. Errors are logged, never thrown. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/player/ArchiveFile.h"
#include "ox2k/core/a_serialize.h"

namespace GUI {
class Widget;
struct EventArgs;
}  // namespace GUI

// One entry of the table.
class OneRecord : public aSerialize::aClassVersion<OneRecord, 0> {
 public:
  std::string name = "Player";  // bytes in the Windows-1251 code page
  float time = 0.0f;            // seconds

  // The record's content in its own unit: version, name, time. Throws the archive's errors.
  void Serialize(aSerialize::aSerializeUnit& unit);
};

// What one shown row of the window holds.
struct RecordRow {
  std::wstring name;  // the name, a blank and 34 full stops (the row clips the text)
  std::string time;   // "mm:ss"
};

class RecordsTableManager : public aSerialize::aSerializeEntity {
 public:
  RecordsTableManager();

  // The table file: the application's all-users data folder + "qv_record_table.dat".
  static std::string GetFileName();

  // When the file exists: empties the records and reads the file. A failure is logged with the
  // archive's message; the records read before it stay and the file is moved aside before the next write.
  void Load();
  // Writes the file (replaced whole through a temporary file). A failure is logged; the old file stays
  // and TakeSaveFailure is true.
  void Save();
  // Whether writing the file failed since the last call (the game flow tells the player).
  bool TakeSaveFailure() { return m_file.TakeWriteFailure(); }

  // Binds the window under root: its name rows (the "clip" children with Tag 1, Tags set to 0) give the
  // capacity, its time cells (the "records_list" children with Tag 2, Tags renumbered 0, 1, ...) the
  // times; the highlight flag is cleared. A missing widget is logged as
  // "RecordsTableManager: window '<name>' not found"; the missing window itself is also noted with the
  // GUI server, which stops the game.
  void InitWindow(GUI::Widget* root);
  // True while the window is not shown (always without a window).
  bool IsClosed() const;

  // Offers a finished game's time. Returns whether the record entered the table: it goes before the
  // first slower record (after equal times), or at the end while the table has room; the table is then
  // cut to its capacity. The new record's row is highlighted; otherwise the highlight hides. Not written
  // here: the next Refresh writes.
  bool AddRecord(const std::string& name, float seconds);
  // Shows the window and the table: Refresh, then the highlight flag is cleared (a highlight set by AddRecord stays
  // visible for this opening).
  void Open();
  // Remakes the shown rows (min(capacity, records) of them; the others hidden), hides the highlight
  // unless the flag is set, shows the delete button only with rows and the empty note only without,
  // then writes the file.
  void Refresh();
  // The answer to the delete question: with yes the file is deleted, the records emptied, "Records
  // deleted" logged and Refresh writes an empty table. With no nothing changes. The question hides.
  void OnDeleteConfirm(bool yes);

  // The number of name rows of the window: the table's capacity (InitWindow sets it).
  void SetCapacity(size_t rows) { m_capacity = rows; }
  size_t GetCapacity() const { return m_capacity; }

  const std::vector<OneRecord>& GetRecords() const { return m_records; }
  const std::vector<RecordRow>& GetRows() const { return m_rows; }
  // The highlighted name row; -1 when the highlight is hidden.
  int32_t GetHighlightRow() const { return m_highlightRow; }
  bool IsHighlightSet() const { return m_highlight; }
  bool IsDeleteShown() const { return m_deleteShown; }

  // The texts of a row: the name widened from Windows-1251 with a blank and 34 full stops; the whole
  // seconds as "%02d:%02d" minutes and seconds (negative or unreadable times show as 00:00).
  static std::wstring NameRowText(const std::string& name);
  static std::string TimeCellText(float seconds);

  // The table's object under root: version, count, records. Loading keeps each record as it is read and
  // refuses a count larger than the stored records. Throws the archive's errors.
  void Serialize(aSerialize::aSerializeUnit& root);

 private:
  // Window handlers; each reports the event as handled.
  bool OnClose(GUI::EventArgs& args);
  bool OnDeleteList(GUI::EventArgs& args);
  bool OnDeleteButton(GUI::EventArgs& args);
  // Places the highlight on name row `row` and shows it, or hides it for -1.
  void ShowHighlight(int32_t row);

  std::vector<OneRecord> m_records;  // fastest first
  std::vector<RecordRow> m_rows;
  size_t m_capacity = 0;
  int32_t m_highlightRow = -1;
  bool m_highlight = false;
  bool m_deleteShown = false;
  ArchiveFile m_file{"records table"};
  GUI::Widget* m_window = nullptr;     // "RecordsTableList"
  GUI::Widget* m_list = nullptr;       // "records_list"
  GUI::Widget* m_deleteList = nullptr; // "del_list"
  GUI::Widget* m_selection = nullptr;  // "selection"
  GUI::Widget* m_emptyNote = nullptr;  // "records_empty"
  GUI::Widget* m_confirm = nullptr;    // "confirm_delete_list"
  std::vector<GUI::Widget*> m_nameRows;
  std::vector<GUI::Widget*> m_timeCells;
};
