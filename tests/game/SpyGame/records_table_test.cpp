// The records table: insertion order and capacity, the row texts, the file's layout and round trip, a
// damaged file kept and moved aside, deleting the records; the records window driven by the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/RecordsTable.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/gui/a_widgetFactory.h"
#include "support/gui_window_fixture.h"
#include "support/test_support.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeFile;
using aSerialize::aSerializeUnit;
using testing_support::LogCapture;

namespace {

class RecordsTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name goes into the application title, so each test gets its own records file path
    // (FileLivesInTheAllUsersDataFolder shows the title inside the path).
    const std::string title = std::string("Records") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // init must return 0; the ASSERT stops SetUp, so the test body never runs against an
    // application that failed to start.
    ASSERT_EQ(app.init(title, nullptr, "", "TestCo"), 0);
    log = std::make_unique<LogCapture>();
    // Removes the table file and its moved-aside ".bad" copy, so a file left by an earlier run can
    // neither be loaded nor make a ".bad" check pass.
    for (const std::string& p : {path(), path() + ".bad"})
      if (files().fileExists(p, false)) files().deleteFile(p);
  }
  // The reverse of SetUp: the log capture is released before the application shuts down.
  void TearDown() override {
    log.reset();
    app.shutdown();
  }

  aFileServer& files() { return app.fileServer(); }
  // The path comes from the manager itself, so the tests follow wherever it puts the file.
  static std::string path() { return RecordsTableManager::GetFileName(); }
  // Turns the prefixed path ("allappdata:...") into the path on disk, for the plain file reads and
  // writes and std::filesystem calls that bypass the file server.
  std::string diskFile(const std::string& p) { return files().manglePath(p); }

  // A table of the given capacity holding records "p<i>" with the given times.
  static void fill(RecordsTableManager& table, size_t capacity, const std::vector<float>& times) {
    // The capacity is set before any record is added, so the tie and drop rules already apply
    // while filling. Records are named by index: fill with {3725.9, 61} gives "p0" at 3725.9 and
    // "p1" at 61, so names() shows where each one went.
    table.SetCapacity(capacity);
    // A failed ASSERT here returns from this helper only; the calling test goes on running.
    for (size_t i = 0; i < times.size(); ++i) ASSERT_TRUE(table.AddRecord("p" + std::to_string(i), times[i]));
  }
  // Times in table order, so a whole table can be compared in one EXPECT_EQ.
  static std::vector<float> times(const RecordsTableManager& table) {
    std::vector<float> out;
    for (const OneRecord& r : table.GetRecords()) out.push_back(r.time);
    return out;
  }
  static std::vector<std::string> names(const RecordsTableManager& table) {
    std::vector<std::string> out;
    for (const OneRecord& r : table.GetRecords()) out.push_back(r.name);
    return out;
  }

  // Writes the table file by hand: the count stored, then one record child per (version, name, time)
  // entry; a negative version writes a child holding only a version byte of 0.
  struct Raw {
    int version;
    std::string name;
    float time;
  };
  // Writes the same layout that FileRoundTripsFieldByField reads back: object "<qv_record_table>",
  // a version byte 0, the count, then the children. The count is written as given and is not taken
  // from records.size(), so a file can claim more or fewer records than it holds.
  void writeRaw(uint32_t count, const std::vector<Raw>& records) {
    aSerializeFile file;
    file.beginSave(path(), true);
    aSerialize::aSerializeUnitPtr unit = file.beginObject("<qv_record_table>", 0);
    uint8_t version = 0;
    aSerialize::serializeValue(*unit, version);
    unit->serializeSize(count);
    for (Raw r : records) {
      aSerialize::aSerializeUnitPtr child = unit->beginObject("", 0);
      // A negative version still stores a version byte of 0 but no name or time, so a reader runs
      // out of data inside that child (ErrNoData in the damaged-file test).
      uint8_t v = uint8_t(r.version < 0 ? 0 : r.version);
      aSerialize::serializeValue(*child, v);
      if (r.version >= 0) {
        child->serializeString(r.name);
        aSerialize::serializeValue(*child, r.time);
      }
      // Each child is closed before the next one begins; the unit and then the file are closed
      // last, so the file is complete on disk before any Load.
      child->endOperation();
    }
    unit->endOperation();
    file.close();
  }

  aApplication app;
  std::unique_ptr<LogCapture> log;
};

TEST_F(RecordsTable, FileLivesInTheAllUsersDataFolder) {
  // The path is "allappdata:", then the fourth init argument, then "Records" followed by the test
  // name, then the file name.
  EXPECT_EQ(path(), "allappdata:TestCo/RecordsFileLivesInTheAllUsersDataFolder/qv_record_table.dat");
}

TEST_F(RecordsTable, EqualTimeToTheLastOfAFullTableIsNotEntered) {
  RecordsTableManager table;
  fill(table, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
  // A full table takes only a time strictly faster than its last row; 100 equals the slowest time,
  // so nothing changes and no row is highlighted.
  EXPECT_FALSE(table.AddRecord("late", 100));
  EXPECT_EQ(table.GetRecords().size(), 10u);
  EXPECT_EQ(table.GetHighlightRow(), -1);
  EXPECT_FALSE(table.IsHighlightSet());

  // Equal times: the new record goes after the existing one; the slowest drops out.
  EXPECT_TRUE(table.AddRecord("tie", 50));
  // 50 goes after the existing 50 ("p4" at index 4), so the new record is at index 5; the ten rows
  // are kept by dropping 100.
  EXPECT_EQ(times(table), (std::vector<float>{10, 20, 30, 40, 50, 50, 60, 70, 80, 90}));
  EXPECT_EQ(table.GetRecords()[4].name, "p4");
  EXPECT_EQ(table.GetRecords()[5].name, "tie");
  // The highlight row is the index of the record just entered.
  EXPECT_EQ(table.GetHighlightRow(), 5);
  EXPECT_TRUE(table.IsHighlightSet());
}

TEST_F(RecordsTable, CapacityIsTheNumberOfNameRows) {
  struct Case {
    size_t capacity;
    std::vector<float> before;
    float time;
    bool entered;
    int32_t row;
    std::vector<float> after;
  };
  // Trace of {2, {10, 20}, 5}: 5 comes before 10, so it takes row 0; {5, 10, 20} is cut to two
  // rows, giving {5, 10}. In the last case a time of 0 is valid and enters at the top.
  const Case cases[] = {
      {0, {}, 1.0f, false, -1, {}},                     // no name rows: nothing ever enters
      {3, {}, 500.0f, true, 0, {500}},                  // the first finished game always enters
      {3, {10, 20}, 30.0f, true, 2, {10, 20, 30}},       // room left: appended
      {2, {10, 20}, 30.0f, false, -1, {10, 20}},         // full and slower
      {2, {10, 20}, 5.0f, true, 0, {5, 10}},             // full and faster: the slowest drops
      {3, {10, 20, 30}, 0.0f, true, 0, {0, 10, 20}},
  };
  for (const Case& c : cases) {
    // Any failure is tagged with the case's capacity and time.
    SCOPED_TRACE(::testing::Message() << "capacity " << c.capacity << " time " << c.time);
    // A fresh table for each case, so no records or highlight carry over.
    RecordsTableManager table;
    fill(table, c.capacity, c.before);
    EXPECT_EQ(table.AddRecord("new", c.time), c.entered);
    EXPECT_EQ(table.GetHighlightRow(), c.row);
    EXPECT_EQ(times(table), c.after);
  }
}

TEST_F(RecordsTable, TableLoadedLargerThanTheWindowIsCutToItsRows) {
  writeRaw(4, {{0, "a", 10}, {0, "b", 20}, {0, "c", 30}, {0, "d", 40}});
  RecordsTableManager table;
  table.Load();
  // Load does not cut the table to the capacity: all four stored records are kept.
  ASSERT_EQ(table.GetRecords().size(), 4u);
  table.SetCapacity(2);
  // The new time fits only below the rows: it does not enter and takes no row.
  EXPECT_FALSE(table.AddRecord("new", 35));
  EXPECT_EQ(table.GetHighlightRow(), -1);
  // The refused add still leaves only as many records as there are rows.
  EXPECT_EQ(names(table), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RecordsTable, RowTexts) {
  // Minutes and seconds, with the seconds truncated: 3725.9 s is 62 min 5.9 s, giving "62:05", and
  // 59.99 gives "00:59". Minutes are not capped (6000 s gives "100:00"), and negative, NaN and
  // infinite times all show "00:00".
  const std::pair<float, const char*> cells[] = {
      {3725.9f, "62:05"}, {0.0f, "00:00"}, {59.99f, "00:59"}, {60.0f, "01:00"}, {6000.0f, "100:00"},
      {-5.0f, "00:00"},   {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {std::numeric_limits<float>::infinity(), "00:00"},
  };
  for (const auto& [seconds, text] : cells) EXPECT_EQ(RecordsTableManager::TimeCellText(seconds), text) << seconds;
  // A name row is the name as a wide string, followed by a space and 34 dots.
  EXPECT_EQ(RecordsTableManager::NameRowText("\xC0\xED\xFF"),
            L"\u0410\u043D\u044F " + std::wstring(34, L'.'));
}

TEST_F(RecordsTable, RefreshShowsTheRowsAndWritesTheFile) {
  RecordsTableManager table;
  table.SetCapacity(3);
  // An empty table shows no rows and no delete button, yet Refresh still writes the file.
  table.Refresh();
  EXPECT_TRUE(table.GetRows().empty());
  EXPECT_FALSE(table.IsDeleteShown());
  EXPECT_TRUE(files().fileExists(path(), false));

  fill(table, 3, {3725.9f, 61.0f});
  // Two adds at capacity 3: 61 is faster, so it took row 0 above "p0".
  ASSERT_EQ(table.GetHighlightRow(), 0);  // 61 went above 3725.9
  // Open builds one row per record, each with a time cell text and a name row text.
  table.Open();
  ASSERT_EQ(table.GetRows().size(), 2u);
  EXPECT_EQ(table.GetRows()[0].time, "01:01");
  EXPECT_EQ(table.GetRows()[1].time, "62:05");
  EXPECT_EQ(table.GetRows()[1].name, L"p0 " + std::wstring(34, L'.'));
  EXPECT_TRUE(table.IsDeleteShown());
  // The highlight stays for this opening; the next refresh hides it.
  EXPECT_EQ(table.GetHighlightRow(), 0);
  EXPECT_FALSE(table.IsHighlightSet());
  table.Refresh();
  EXPECT_EQ(table.GetHighlightRow(), -1);

  RecordsTableManager again;
  // A second manager reads back the file written by Open and Refresh, in the same order.
  again.Load();
  EXPECT_EQ(names(again), (std::vector<std::string>{"p1", "p0"}));
}

TEST_F(RecordsTable, FileRoundTripsFieldByField) {
  RecordsTableManager table;
  fill(table, 10, {0.125f, 3725.9f, 1e6f});
  // The length-3 constructor keeps the embedded zero byte, so the stored name must keep all three
  // bytes. With capacity 10 all four records fit, ordered 0.125, 2.5, 3725.9, 1e6.
  table.AddRecord(std::string("\xC0\x00z", 3), 2.5f);
  table.Save();

  // The stored layout, read by hand.
  aSerializeFile file;
  file.load(path());
  // The read follows the same order of calls that writeRaw writes.
  aSerialize::aSerializeUnitPtr unit = file.beginObject("<qv_record_table>", 0);
  EXPECT_EQ(unit->getFlag(), 0);
  // Preset to 9, so a read that writes nothing leaves a non-zero value and fails the check.
  uint8_t version = 9;
  aSerialize::serializeValue(*unit, version);
  EXPECT_EQ(version, 0);
  uint32_t count = 0;
  unit->serializeSize(count);
  EXPECT_EQ(count, 4u);
  // One child per record and nothing else in the unit.
  EXPECT_EQ(unit->childrenLeft(), 4u);
  aSerialize::aSerializeUnitPtr first = unit->beginObject("", 0);
  EXPECT_EQ(first->getFlag(), 0);
  uint8_t recordVersion = 9;
  std::string name;
  float time = 0;
  aSerialize::serializeValue(*first, recordVersion);
  first->serializeString(name);
  aSerialize::serializeValue(*first, time);
  EXPECT_EQ(recordVersion, 0);
  EXPECT_EQ(name, "p0");
  EXPECT_EQ(time, 0.125f);
  // A record holds exactly a version byte, the name and the time.
  EXPECT_EQ(first->dataLeft(), 0u);
  file.resetOperation();

  RecordsTableManager loaded;
  loaded.Load();
  ASSERT_EQ(loaded.GetRecords().size(), 4u);
  // Compared index by index: the loaded order equals the saved order.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(loaded.GetRecords()[i].name, table.GetRecords()[i].name);
    EXPECT_EQ(loaded.GetRecords()[i].time, table.GetRecords()[i].time);
  }
  EXPECT_FALSE(log->contains("Error"));
}

TEST_F(RecordsTable, LoadWithoutFileKeepsTheRecords) {
  RecordsTableManager table;
  fill(table, 5, {1, 2});
  // SetUp removed the file, so Load finds none and leaves the records in memory as they were.
  table.Load();
  EXPECT_EQ(times(table), (std::vector<float>{1, 2}));
}

TEST_F(RecordsTable, DamagedFileKeepsWhatWasReadAndIsMovedAsideBeforeTheNextWrite) {
  // The third record holds a version byte only.
  writeRaw(3, {{0, "a", 10}, {0, "b", 20}, {-1, "", 0}});
  // The damaged bytes are kept, so the ".bad" copy can be compared byte for byte.
  const std::string damaged = testing_support::readFile(diskFile(path()));
  RecordsTableManager table;
  table.SetCapacity(5);
  table.Load();
  EXPECT_TRUE(log->hasLine("Error loading records table: " + aSerializeException(aSerialize::ErrNoData).getMessage()));
  // The records read before the error ("a", "b") are kept.
  EXPECT_EQ(names(table), (std::vector<std::string>{"a", "b"}));

  // Refresh writes the file, and the damaged one is moved aside as ".bad" before the good file
  // replaces it.
  table.Refresh();
  EXPECT_TRUE(log->hasLine("Damaged records table moved aside as " + path() + ".bad"));
  EXPECT_EQ(testing_support::readFile(diskFile(path() + ".bad")), damaged);
  RecordsTableManager again;
  again.Load();
  EXPECT_EQ(names(again), (std::vector<std::string>{"a", "b"}));
  // Moved once: the next write simply replaces the good file.
  table.Save();
  // The damaged file is moved aside only once; a later Save just overwrites the good file, so the
  // log line still appears once.
  EXPECT_EQ(log->countLines("Damaged records table moved aside as " + path() + ".bad"), 1u);
}

TEST_F(RecordsTable, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    uint32_t count;
    std::vector<Raw> records;
    int code;
  };
  // Count 1000000 with one child runs out of children (ErrNoChild); version 7 is refused
  // (ErrBadData); a count of 1 with two children leaves one unread (ErrChildLeft).
  const Case cases[] = {
      {"count beyond the stored records", 1000000, {{0, "a", 1}}, aSerialize::ErrNoChild},
      {"unknown record version", 1, {{7, "a", 1}}, aSerialize::ErrBadData},
      {"records left unread", 1, {{0, "a", 1}, {0, "b", 2}}, aSerialize::ErrChildLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the previous case's file. The log is not cleared between cases, so each
    // check looks for its own error code's line.
    writeRaw(c.count, c.records);
    RecordsTableManager table;
    table.Load();
    EXPECT_TRUE(log->hasLine("Error loading records table: " + aSerializeException(c.code).getMessage()));
    // Depending on where the error is found, the one good record may or may not be kept.
    EXPECT_LE(table.GetRecords().size(), 1u);
  }
}

TEST_F(RecordsTable, GarbageFileIsLoggedAndMovedAside) {
  testing_support::writeFile(diskFile(path()), "garbage bytes");
  RecordsTableManager table;
  // Bytes that are not a serialized file at all give a load error and an empty table.
  table.Load();
  EXPECT_TRUE(log->contains("Error loading records table: "));
  EXPECT_TRUE(table.GetRecords().empty());
  table.Save();
  // The next write moves the unreadable file aside unchanged before writing.
  EXPECT_EQ(testing_support::readFile(diskFile(path() + ".bad")), "garbage bytes");
  RecordsTableManager again;
  again.Load();
  EXPECT_TRUE(again.GetRecords().empty());
  EXPECT_EQ(log->countLines("Damaged records table moved aside as " + path() + ".bad"), 1u);
}

TEST_F(RecordsTable, DeletingKeepsADamagedFileAside) {
  // The count claims two records but only one child is written, so the file is damaged.
  writeRaw(2, {{0, "a", 10}});
  RecordsTableManager table;
  table.Load();
  // Confirming the deletion writes the empty table, so the damaged file is first moved aside.
  table.OnDeleteConfirm(true);
  EXPECT_TRUE(log->hasLine("Damaged records table moved aside as " + path() + ".bad"));
  EXPECT_TRUE(files().fileExists(path() + ".bad", false));
  EXPECT_TRUE(files().fileExists(path(), false));
}

TEST_F(RecordsTable, SaveFailureIsLogged) {
  // A folder in the file's place cannot be replaced.
  files().makeDir(path());
  RecordsTableManager table;
  table.Save();
  EXPECT_TRUE(log->contains("Error saving records table: "));
  // Removes the folder so that later tests do not meet it.
  std::filesystem::remove(diskFile(path()));
}

TEST_F(RecordsTable, DeletingLeavesAnEmptyFile) {
  RecordsTableManager table;
  fill(table, 5, {1, 2});
  table.Refresh();
  // A "no" answer keeps the records and logs nothing.
  table.OnDeleteConfirm(false);
  EXPECT_EQ(table.GetRecords().size(), 2u);
  EXPECT_FALSE(log->hasLine("Records deleted"));

  // A "yes" answer clears the records, hides the delete button, drops the highlight and rewrites
  // the file as an empty table.
  table.OnDeleteConfirm(true);
  EXPECT_TRUE(log->hasLine("Records deleted"));
  EXPECT_TRUE(table.GetRecords().empty());
  EXPECT_FALSE(table.IsDeleteShown());
  EXPECT_FALSE(table.IsHighlightSet());
  ASSERT_TRUE(files().fileExists(path(), false));
  RecordsTableManager again;
  // Load replaces the in-memory record 7 with the file's empty contents; compare
  // LoadWithoutFileKeepsTheRecords, where no file leaves the records as they were.
  fill(again, 5, {7});
  again.Load();
  EXPECT_TRUE(again.GetRecords().empty());
}

// The window as the game's script lays it out: three name rows (Tag 1) in the clipping "clip", three time
// cells (Tag 2), the highlight, the close and delete buttons, the note of an empty table, and the delete
// question.
const char* const kWindow = R"(
widget RecordsTableList
{
  AreaRect 0 0 1024 768
  Visible 0
  widget records_list
  {
    AreaRect 100 100 600 500
    Visible 0
    widget clip
    {
      AreaRect 10 10 300 300
      widget name_a
      {
        AreaRect 0 0 300 30
        Tag 1
      }
      widget picture
      {
        AreaRect 0 200 10 10
        Tag 2
      }
      widget name_b
      {
        AreaRect 0 40 300 30
        Tag 1
      }
      widget name_c
      {
        AreaRect 0 80 300 30
        Tag 1
      }
    }
    widget time_a
    {
      AreaRect 320 10 80 30
      Tag 2
    }
    widget time_b
    {
      AreaRect 320 50 80 30
      Tag 2
    }
    widget label
    {
      AreaRect 320 200 80 30
      Tag 1
    }
    widget time_c
    {
      AreaRect 320 90 80 30
      Tag 2
    }
    widget selection
    {
      AreaRect 5 0 400 30
      Static 1
    }
    widget close
    {
      AreaRect 10 400 80 30
    }
    widget del_list
    {
      AreaRect 100 400 80 30
    }
    widget records_empty
    {
      AreaRect 10 10 400 60
    }
  }
}
widget confirm_delete_list
{
  AreaRect 300 300 400 200
  Visible 0
  widget btn_yes
  {
    AreaRect 10 100 80 30
    Tag 1
  }
  widget btn_no
  {
    AreaRect 100 100 80 30
  }
}
)";

// Fixture: the window layout is loaded under the root supplied by GuiWindowTest, and the manager
// is wired to it.
class RecordsWindow : public testing_support::GuiWindowTest {
 protected:
  void SetUp() override {
    GuiWindowTest::SetUp();
    // The same file cleanup as in the RecordsTable fixture.
    for (const std::string& p : {path(), path() + ".bad"})
      if (app.fileServer().fileExists(p, false)) app.fileServer().deleteFile(p);
    loadAgui(kWindow);
    // InitWindow runs after the layout is loaded, because it looks up the windows and counts the
    // name rows under the root.
    table.InitWindow(root);
  }
  static std::string path() { return RecordsTableManager::GetFileName(); }
  bool shown(const std::string& name) { return find(name)->IsVisible(); }
  std::wstring text(const std::string& name) { return find(name)->GetText(); }

  RecordsTableManager table;
};

TEST_F(RecordsWindow, NameRowsGiveTheCapacityAndTimeCellsAreNumbered) {
  // Capacity 3 is the count of Tag 1 widgets inside "clip".
  EXPECT_EQ(table.GetCapacity(), 3u);
  // InitWindow retags the widgets: name rows get 0, and the Tag 2 direct children of the list are
  // numbered 0, 1, 2 in layout order. "label" lies between time_b and time_c, yet time_c still
  // gets 2.
  for (const char* row : {"name_a", "name_b", "name_c"}) EXPECT_EQ(find(row)->GetTag(), 0) << row;
  EXPECT_EQ(find("time_a")->GetTag(), 0);
  EXPECT_EQ(find("time_b")->GetTag(), 1);
  EXPECT_EQ(find("time_c")->GetTag(), 2);
  EXPECT_EQ(find("picture")->GetTag(), 2);  // not a direct child of the list
  EXPECT_EQ(find("label")->GetTag(), 1);    // not a child of "clip"
  // The window starts closed, and every named widget exists, so nothing is logged as not found.
  EXPECT_TRUE(table.IsClosed());
  EXPECT_FALSE(log->contains("not found"));
}

TEST_F(RecordsWindow, OpenShowsTheRowsAndTheNewRecordsHighlightOnce) {
  EXPECT_TRUE(table.AddRecord("Ann", 3725.9f));
  EXPECT_TRUE(table.AddRecord("\xC1\xEE\xE1", 61.0f));
  // The highlight takes the new record's name row y and keeps its x (the window is still closed).
  EXPECT_TRUE(find("selection")->IsVisible(true));
  EXPECT_EQ(find("selection")->GetAreaRect().y, 0);
  EXPECT_TRUE(table.AddRecord("Cy", 100.0f));
  // "Cy" at 100 lands in row 1, so the highlight takes name_b's y of 40; its x of 5 from the
  // layout stays.
  EXPECT_EQ(find("selection")->GetAreaRect().y, 40);
  EXPECT_EQ(find("selection")->GetAreaRect().x, 5);

  // Rows after the three adds: 61, 100, 3725.9, so time_c shows "62:05".
  table.Open();
  EXPECT_FALSE(table.IsClosed());
  EXPECT_TRUE(shown("records_list"));
  EXPECT_EQ(text("name_a"), L"\u0411\u043E\u0431 " + std::wstring(34, L'.'));
  EXPECT_EQ(text("time_a"), L"01:01");
  EXPECT_EQ(text("name_b"), L"Cy " + std::wstring(34, L'.'));
  EXPECT_EQ(text("time_c"), L"62:05");
  EXPECT_TRUE(shown("name_c"));
  EXPECT_TRUE(shown("del_list"));
  EXPECT_TRUE(shown("selection"));  // for this opening
  // After the opening, a Refresh hides the highlight.
  table.Refresh();
  EXPECT_FALSE(shown("selection"));

  // A time not entered hides the highlight.
  EXPECT_TRUE(table.AddRecord("Dan", 1.0f));
  EXPECT_TRUE(shown("selection"));
  // 5000 is slower than every row, so it is refused and the highlight is hidden.
  EXPECT_FALSE(table.AddRecord("Eve", 5000.0f));
  EXPECT_FALSE(shown("selection"));

  click(find("close"));
  EXPECT_TRUE(table.IsClosed());
}

TEST_F(RecordsWindow, RowsBeyondTheRecordsAreHidden) {
  table.AddRecord("Ann", 10.0f);
  table.Open();
  EXPECT_TRUE(shown("name_a"));
  EXPECT_TRUE(shown("time_a"));
  // With one record, both the name row and the time cell of rows 1 and 2 are hidden.
  for (const char* hidden : {"name_b", "name_c", "time_b", "time_c"}) EXPECT_FALSE(shown(hidden)) << hidden;
}

// An empty table says what enters it in place of the rows; the note goes with the first record and comes
// back when the records are erased.
TEST_F(RecordsWindow, TheEmptyNoteShowsWhileNoRecordIsKept) {
  // With no records, the note shows in place of the rows.
  table.Open();
  EXPECT_TRUE(shown("records_empty"));
  EXPECT_FALSE(shown("name_a"));
  table.AddRecord("Ann", 10.0f);
  table.Refresh();
  EXPECT_FALSE(shown("records_empty"));
  EXPECT_TRUE(shown("name_a"));
  // Deleting through the confirm handler brings the note back without a separate Refresh.
  table.OnDeleteConfirm(true);
  EXPECT_TRUE(shown("records_empty"));
}

TEST_F(RecordsWindow, TheDeleteQuestionEmptiesTheTable) {
  table.AddRecord("Ann", 10.0f);
  table.AddRecord("Bob", 20.0f);
  table.Open();
  // The delete button only opens the question; nothing is deleted until an answer comes.
  click(find("del_list"));
  EXPECT_TRUE(shown("confirm_delete_list"));
  click(find("btn_no"));
  EXPECT_FALSE(shown("confirm_delete_list"));
  EXPECT_EQ(table.GetRecords().size(), 2u);
  EXPECT_FALSE(log->hasLine("Records deleted"));

  click(find("del_list"));
  // "Yes" deletes the records and closes the question; the records window itself stays open.
  click(find("btn_yes"));
  EXPECT_FALSE(shown("confirm_delete_list"));
  EXPECT_TRUE(log->hasLine("Records deleted"));
  EXPECT_TRUE(table.GetRecords().empty());
  EXPECT_FALSE(shown("del_list"));
  EXPECT_FALSE(shown("name_a"));
  EXPECT_FALSE(table.IsClosed());
  // The file is there again, empty.
  ASSERT_TRUE(app.fileServer().fileExists(path(), false));
  RecordsTableManager again;
  again.SetCapacity(3);
  again.AddRecord("x", 1.0f);
  // Load replaces the "x" record with the empty table on disk.
  again.Load();
  EXPECT_TRUE(again.GetRecords().empty());
  // The first finished game of an empty table enters.
  EXPECT_TRUE(table.AddRecord("Cy", 9999.0f));
}

TEST_F(RecordsWindow, AWindowWithoutItsWidgetsTakesNoRecords) {
  RecordsTableManager bare;
  GUI::Widget* empty = GUI::WidgetFactory::Instance().NewWidget("Widget", "empty");
  // The widget has neither window, so both lookups fail and are logged.
  bare.InitWindow(empty);
  EXPECT_TRUE(log->hasLine("RecordsTableManager: window 'RecordsTableList' not found"));
  EXPECT_TRUE(log->hasLine("RecordsTableManager: window 'confirm_delete_list' not found"));
  // No name rows were found, so the capacity is 0 and no record can enter.
  EXPECT_EQ(bare.GetCapacity(), 0u);
  EXPECT_FALSE(bare.AddRecord("Ann", 1.0f));
  bare.Open();
  EXPECT_TRUE(bare.IsClosed());
  // Deletion still clears the records and logs without a window.
  bare.OnDeleteConfirm(true);
  EXPECT_TRUE(log->hasLine("Records deleted"));
  // The test owns the widget created by NewWidget and frees it.
  delete empty;
}

}  // namespace
