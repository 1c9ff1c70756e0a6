// A banquet organizer room on a 12 × 9 grid of 20-pixel cells: the outer ring and two cells of column
// 5 (rows 3 and 4) are wall. Drevik starts on (1, 1); guest 1 waits on (4, 6), guest 2 sits on (9, 6);
// two bad guys patrol routes (the second one asleep until the first task is done); every unit has 8
// animation items of one cell. The instructions window, the in-game dialogs and an input server fed by
// the test are there; a personage "Ann" is current.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/pathmap_support.h"
#include "ox2k/gui/a_guiServer.h"
#include "puzzle_fixture.h"
#include "support/input_events.h"
#include "support/test_support.h"

namespace organizer_test {

// Ini text built section by section; later writes replace a key, erase removes one or a section.
struct Ini {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;

  Ini& set(const std::string& section, const std::string& key, const std::string& value) {
    for (auto& [name, keys] : sections) {
      if (name != section) continue;
      for (auto& [k, v] : keys)
        if (k == key) {
          v = value;
          return *this;
        }
      keys.emplace_back(key, value);
      return *this;
    }
    sections.push_back({section, {{key, value}}});
    return *this;
  }
  Ini& erase(const std::string& section, const std::string& key = std::string()) {
    for (auto it = sections.begin(); it != sections.end(); ++it) {
      if (it->first != section) continue;
      if (key.empty()) {
        sections.erase(it);
      } else {
        std::erase_if(it->second, [&](const auto& pair) { return pair.first == key; });
      }
      return *this;
    }
    return *this;
  }
  std::string text() const {
    std::string out;
    for (const auto& [name, keys] : sections) {
      out += "[" + name + "]\n";
      for (const auto& [k, v] : keys) out += k + " = " + v + "\n";
    }
    return out;
  }
};

inline std::string aniList(const std::string& prefix) {
  std::string list;
  for (int i = 0; i < 8; ++i) list += (i ? ", " : "") + prefix + std::to_string(i);
  return list;
}

// The room's files, changed by the tests before the room is opened.
struct Banquet {
  Ini room;
  Ini ext;
  std::vector<std::string> map = {"############", "#..........#", "#..........#", "#....#.....#", "#....#.....#",
                                  "#..........#", "#..........#", "#..........#", "############"};
  std::vector<std::pair<std::string, std::pair<int, int>>> pictures;  // name → size
  std::map<std::string, std::pair<int, int>> places;                  // name → position
  std::map<std::string, uint32_t> colours;                            // name → ARGB; grey when missing

  Banquet() {
    room.set("Room", "RoomSize", "256 192");
    room.set("Path", "MapSize", "12 9").set("Path", "CellSize", "20").set("Path", "MapEditorRect", "0 0 240 180");
    room.set("Drevik", "Ani", aniList("D")).set("Drevik", "Speed", "200").set("Drevik", "Zoom", "1");
    room.set("Guest", "Speed", "200").set("Guest", "Zoom", "1");
    room.set("BadGuy", "Speed", "100").set("BadGuy", "Zoom", "1");
    room.set("BadGuy1", "Speed", "100").set("BadGuy2", "Speed", "100");
    room.set("Catch", "width", "3").set("Catch", "hight", "3");
    room.set("BadGuyRoute1", "WayPoints", "2").set("BadGuyRoute1", "WP0", "10 1").set("BadGuyRoute1", "WS0", "1");
    room.set("BadGuyRoute1", "WP1", "10 2").set("BadGuyRoute1", "WS1", "0");
    room.set("BadGuyRoute2", "WayPoints", "1").set("BadGuyRoute2", "WP0", "10 7").set("BadGuyRoute2", "WS0", "0");
    ext.set("Units", "BadGuys", "2").set("Units", "Guests", "2").set("Units", "ManAway", "0");
    ext.set("Drevik", "StartPos", "1 1");
    ext.set("Guest1", "StartPos", "4 6").set("Guest1", "Ani", aniList("G1_"));
    ext.set("Guest2", "StartPos", "9 6").set("Guest2", "Ani", aniList("G2_")).set("Guest2", "IsSit", "1");
    ext.set("Guest2", "Sit", "SIT2");
    ext.set("BadGuy1", "Ani", aniList("B1_")).set("BadGuy1", "StartWP", "0");
    ext.set("BadGuy2", "Ani", aniList("B2_")).set("BadGuy2", "notvisible", "1");
    ext.set("Task1", "IndexGuest", "0").set("Task1", "NamePlace", "PLACE1").set("Task1", "msg", "");
    ext.set("Task1", "AfterDoneAddBadGuy", "2").set("Task1", "penalty", "-3 0");
    ext.set("Task2", "IndexGuest", "1").set("Task2", "NamePlace", "PLACE2").set("Task2", "msg", "MSG_T2");
    for (const char* prefix : {"D", "G1_", "G2_", "B1_", "B2_", "M"})
      for (int i = 0; i < 8; ++i) pictures.push_back({prefix + std::to_string(i), {20, 20}});
    for (const auto& [name, size] : std::vector<std::pair<std::string, std::pair<int, int>>>{
             {"START", {10, 10}}, {"PLACE1", {40, 40}}, {"PLACE2", {40, 40}}, {"SIT2", {20, 20}},
             {"TABLE", {30, 30}}, {"TABLE1", {30, 30}}, {"TABLE2", {30, 30}}})
      pictures.push_back({name, size});
    places["PLACE1"] = {160, 40};
    places["PLACE2"] = {60, 100};
    places["SIT2"] = {180, 120};
    places["TABLE1"] = {120, 140};
    places["TABLE2"] = {60, 20};
  }
  // The man away on route point (2, 7), watching guest 1.
  void withManAway() {
    ext.set("Units", "ManAway", "1").set("ManAway", "StartWP", "0").set("ManAway", "guest", "0");
    room.set("ManAway", "Ani", aniList("M")).set("ManAway", "Speed", "100").set("ManAway", "Zoom", "1");
    room.set("ManAwayRoute1", "WayPoints", "1").set("ManAwayRoute1", "WP0", "2 7").set("ManAwayRoute1", "WS0", "0");
  }
};

class OrganizerTest : public puzzle_test::PuzzleTest<CDrevikOrganizer> {
 protected:
  // The in-game dialogs are made again over a GUI server that has the instructions' window.
  void SetUp() override {
    PuzzleTest::SetUp();
    dialogs.reset();
    gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
    const std::string script =
        "window DrevikOrganInstr\n{\n AreaRect 10 10 200 150\n Visible false\n"
        " statictext text\n {\n  AreaRect 10 10 150 40\n }\n"
        " widget Begin\n {\n  AreaRect 10 100 40 20\n }\n widget Continue\n {\n  AreaRect 100 100 40 20\n }\n}\n";
    text("organ.agui", script);
    gui->LoadScript(dir.file("organ.agui"));
    gui->InitializeWidgets();
    dialogs = std::make_unique<CInGameDialogs>();
    dialogs->GetOrganInst().Init();
    personagesOf("Ann");
    listenTo({"banquet_char_percepted", "banquet_char_kissed", "banquet_finished", "banquet_meet_guest",
              "banquet_new_guest"});
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    dialogs.reset();
    gui.reset();
    PuzzleTest::TearDown();
  }

  // The room made ready (Reset) from the files; entered unless asked not to.
  CDrevikOrganizer& open(const Banquet& b, bool enter = true, const std::string& name = "Banquet") {
    room_test::RoomFiles files;
    files.roomIni = b.room.text();
    files.ext = b.ext.text();
    for (const auto& [picture, size] : b.pictures) {
      const auto at = b.places.count(picture) ? b.places.at(picture) : std::pair{0, 0};
      files.layout += picture + " {X=" + std::to_string(at.first) + ", Y=" + std::to_string(at.second) + "}\n";
      const uint32_t colour = b.colours.count(picture) ? b.colours.at(picture) : 0xFF808080;
      files.pictures.emplace_back(picture, solid(uint32_t(size.first), uint32_t(size.second), colour));
    }
    if (!b.map.empty()) text(name + "/dormhallway.map", pathmap_support::drawnFile(b.map));
    CDrevikOrganizer& room = ready<CDrevikOrganizer>(name, files, dialogs.get());
    if (enter) room.Enter(nullptr);
    return room;
  }

  // The room drawn into a frame cleared to black, to be read back with pixel().
  void drawRoom(CDrevikOrganizer& room) {
    gfx_test::ImageTest::frame([&] { room.Render(); });
  }

  CDialogDrevikOrganInst& instructions() { return dialogs->GetOrganInst(); }
  // The instructions answered with their button.
  void answer() { instructions().SetResult(CDialogDrevikOrganInst::GoOn); }

  // One frame: the mouse at (x, y), pressed when asked; the walkers follow their paths as when drawn.
  void frame(CDrevikOrganizer& room, float dt = 0.02f, int x = 250, int y = 190, bool press = false) {
    testing_support::pointMouse(*input, x, y, press, 256, 192);
    room.FrameMove(dt, false);
    room.RefreshWalkers();
  }
  // A click at the centre of the cell.
  void clickCell(CDrevikOrganizer& room, int col, int row) { frame(room, 0.02f, col * 20 + 10, row * 20 + 10, true); }
  // Frames until Drevik stands (at most seconds).
  void walk(CDrevikOrganizer& room, float seconds = 5.0f) {
    for (float t = 0; t < seconds && room.GetPlayer().state == cMoveUnit::Walking; t += 0.02f) frame(room);
  }
  // From MSG1 to Drevik leading the first guest (MSG2 answered).
  void start(CDrevikOrganizer& room) {
    answer();
    frame(room);
    walk(room);
    frame(room);
    answer();
    frame(room);
  }
  std::string roomTask(const std::string& roomName = "Banquet") {
    const CPersonage* ann = personages.GetCurrentPersonage();
    const auto* info = ann ? ann->GetRoomInfoConst(roomName) : nullptr;
    return info ? info->curRoomTaskEvent : std::string("<none>");
  }

  std::unique_ptr<GUI::Server> gui;
};

}  // namespace organizer_test
