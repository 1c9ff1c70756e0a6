// An investigation driven in-process: its folder written by the test under a temporary "gamedata:", the
// resource manager on a 1024 × 768 screen, the in-game dialogs, the rooms and personages managers and a
// CInvestigation bound to them by Init.
//
// The standard case "Case": rooms Hall (845 × 768, a door to Yard, a close-up entrance to Closet, the
// quest item Key and the hidden object Vase), Yard (1024 × 768, a door back to Hall), the close-up
// Closet (300 × 200, the hidden object Coin) and the evidence box Box; personages Anna (who starts) and Bob, each with a
// script per room and one for the whole investigation; no events unless the test gives them. Every
// item is a bare click area; a room has no picture unless the test adds one. withMap adds the global
// map with the locations Hall and Yard.
//
//   TEST_F(InvestigationTest, ...) {
//     write(standardCase());
//     LoadAll();   // Load, the resources, AfterLoadInit: state 3
//     Start();     // Reset(false), Entry: state 5 in Hall
//     click(400, 300);
//   }
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/resources/res_fixture.h"
#include "game/player/GameIni.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "support/input_events.h"
#include "support/test_support.h"

namespace investigation_test {

// One room's folder under "gamedata:_Locations/" and its language files.
struct RoomSpec {
  std::string kind = "Rooms/";   // Rooms/, CloseUps/, Puzzles/, InvDockets/ or Global/
  std::string cls = "RoomBase";  // [Room] Class
  int width = 845;
  int height = 768;
  std::string layout;            // layouts.list: "@name {X=.., Y=.., Width=.., Height=..}" per click area
  std::string items;             // items.ini: every section a hidden object
  std::string itemsExt;          // the investigation's items_ext.ini: quest items, doors, close-ups
  std::string roomExt;           // the investigation's room_ext.ini
  std::string roomTexts;         // room.txt
  std::vector<std::pair<std::string, plat::Image>> pictures;  // Images/, listed in _images.list
};

// The investigation's files. Empty texts write no file.
struct CaseSpec {
  std::string name = "Case";
  std::string ini;          // _investigation.ini
  std::string roomsList;    // _rooms.list; empty: the names of rooms, in name order
  std::string events;       // _events.ini
  std::string texts;        // "language:_Investigations/<name>/investigation.txt"
  std::string localeTexts;  // <folder>Locale/investigation.txt
  std::string commonTexts;  // "language:Text/Inv_common.txt"
  std::map<std::string, RoomSpec> rooms;
  // Rooms the game object adds itself under "Global/" (GlobalMap, InvCards): LoadAll adds them before
  // Load and runs their AfterLoadInit with no evidence box and no cards room.
  std::map<std::string, RoomSpec> globalRooms;
  // Personage scripts: key "Room/Personage" (a room's script) or "Personage" (the investigation's).
  std::map<std::string, std::string> scripts;
};

inline CaseSpec standardCase() {
  CaseSpec c;
  c.ini = "[Main]\nStartRoom = Hall\nMusic = theme\nInvDocketsRoom = Box\n\n"
          "[Personages]\nPersonagesList = Anna, Bob\nStartPersonages = Anna\n";
  c.roomsList = "Hall\nYard\nCloset\nBox\n";
  c.texts = "case_welcome \"Welcome to the case.\"\nanna_task \"Find the key.\"\nbob_task \"Look around.\"\n";

  RoomSpec hall;
  hall.layout = "@key {X=100, Y=100, Width=40, Height=40}\n@vase {X=300, Y=100, Width=40, Height=60}\n"
                "@door {X=700, Y=200, Width=100, Height=300}\n@hatch {X=400, Y=500, Width=80, Height=80}\n";
  hall.items = "[Vase]\nObject = vase\n";
  hall.itemsExt = "[Key]\nObject = key\nIsQuestItem = Inventory\n"
                  "[ToYard]\nClass = Door\nObject = door\nUseRoom = Yard\n"
                  "[ToCloset]\nClass = ZoomRoom\nObject = hatch\nUseRoom = Closet\n";
  hall.roomTexts = "hall_task \"Search the hall.\"\n";
  c.rooms["Hall"] = hall;

  RoomSpec yard;
  yard.width = 1024;
  yard.layout = "@gate {X=0, Y=200, Width=100, Height=300}\n";
  yard.itemsExt = "[ToHall]\nClass = Door\nObject = gate\nUseRoom = Hall\n";
  c.rooms["Yard"] = yard;

  RoomSpec closet;
  closet.kind = "CloseUps/";
  closet.width = 300;
  closet.height = 200;
  closet.layout = "@coin {X=50, Y=50, Width=20, Height=20}\n";
  closet.items = "[Coin]\nObject = coin\n";
  c.rooms["Closet"] = closet;

  RoomSpec box;
  box.kind = "InvDockets/";
  box.cls = "EvidenceBox";
  box.width = 800;
  box.height = 500;
  c.rooms["Box"] = box;

  c.scripts["Hall/Anna"] = "[ROOM]\nRoomTask = hall_task\n\n[ToYard]\nUseTo = ONESELF\n\n[ToCloset]\nUseTo = ONESELF\n";
  c.scripts["Hall/Bob"] = "[ToYard]\nUseTo = ONESELF\n";
  c.scripts["Yard/Anna"] = "[ToHall]\nUseTo = ONESELF\n";
  c.scripts["Yard/Bob"] = "[ToHall]\nUseTo = ONESELF\n";
  c.scripts["Anna"] = "[INVESTIGATION]\nInvTask = anna_task\n";
  c.scripts["Bob"] = "[INVESTIGATION]\nInvTask = bob_task\n";
  return c;
}

// The global map, class "GlobalMap": a location (a Door) for each of Hall and Yard, open to both.
inline void withMap(CaseSpec& c) {
  RoomSpec map;
  map.cls = "GlobalMap";
  map.layout = "@hall {X=100, Y=100, Width=80, Height=80}\n@yard {X=400, Y=100, Width=80, Height=80}\n";
  map.itemsExt = "[ToHall]\nClass = Door\nObject = hall\nUseRoom = Hall\n[ToYard]\nClass = Door\nObject = yard\nUseRoom = Yard\n";
  c.globalRooms["GlobalMap"] = map;
  for (const char* personage : {"Anna", "Bob"})
    c.scripts["GlobalMap.AI/" + std::string(personage)] = "[ToHall]\nUseTo = ONESELF\n[ToYard]\nUseTo = ONESELF\n";
}

class InvestigationTest : public res_test::ResTest {
 protected:
  static constexpr int kScreenW = 1024;
  static constexpr int kScreenH = 768;
  static constexpr const char* kPath = "gamedata:_Investigations/";

  void SetUp() override {
    ResTest::SetUp();
    // The game's own screen size: the play area lies right of the panel at x = 179.
    res.reset();
    graph.reset();
    make(kScreenW, kScreenH);
    res = std::make_unique<CResManager>();
    gameIni = std::make_unique<CGameIni>();
    input = std::make_unique<aInputServer>();
    aFileServer& fs = app.fileServer();
    fs.setAssign("gamedata", dir.path() + "GameData/");
    fs.setAssign("language", dir.path() + "GameData/Language/English/");
    dialogs.InitAll();
    rooms.SetManagers(&personages, &dialogs);
    investigation.Init(&dialogs, &rooms, &personages);
  }
  void TearDown() override {
    investigation.Unload();
    rooms.GetRooms().clear();
    input.reset();
    gameIni.reset();
    ResTest::TearDown();
  }

  // Writes the investigation's folder, its rooms, scripts and texts.
  void write(const CaseSpec& spec) {
    name = spec.name;
    const std::string inv = "GameData/_Investigations/" + spec.name + "/";
    if (!spec.ini.empty()) text(inv + "_investigation.ini", spec.ini);
    std::string list = spec.roomsList;
    if (list.empty())
      for (const auto& [room, unused] : spec.rooms) list += room + "\n";
    text(inv + "_rooms.list", list);
    if (!spec.events.empty()) text(inv + "_events.ini", spec.events);
    if (!spec.texts.empty())
      text("GameData/Language/English/_Investigations/" + spec.name + "/investigation.txt", spec.texts);
    if (!spec.localeTexts.empty()) text(inv + "Locale/investigation.txt", spec.localeTexts);
    if (!spec.commonTexts.empty()) text("GameData/Language/English/Text/Inv_common.txt", spec.commonTexts);
    for (const auto& [room, r] : spec.rooms) writeRoom(room, r, inv + room + "/");
    globalRooms.clear();
    for (auto [room, r] : spec.globalRooms) {
      r.kind = "Global/";
      writeRoom(room, r, "GameData/_Locations/Global/" + room + "/");
      globalRooms.push_back(room);
    }
    for (const auto& [key, script] : spec.scripts) text(inv + key + ".ai", script);
  }
  // The room's own folder and language files, and its investigation files in ext (a folder of dir).
  void writeRoom(const std::string& room, const RoomSpec& r, const std::string& ext) {
    const std::string folder = "GameData/_Locations/" + r.kind + room + "/";
    const std::string lang = "GameData/Language/English/_Locations/" + r.kind + room + "/";
    text(folder + "room.ini", "[Room]\nClass = " + r.cls + "\nRoomSize = " + std::to_string(r.width) + " " +
                                  std::to_string(r.height) + "\n");
    std::string images;
    for (const auto& [picture, image] : r.pictures) {
      png(folder + "Images/" + picture + ".png", image);
      images += picture + ".png 8888 8888\n";
    }
    text(folder + "Images/_images.list", images);
    text(folder + "items.ini", r.items);
    text(lang + "layouts.list", r.layout);
    if (!r.roomTexts.empty()) text(lang + "room.txt", r.roomTexts);
    if (!r.itemsExt.empty()) text(ext + "items_ext.ini", r.itemsExt);
    if (!r.roomExt.empty()) text(ext + "room_ext.ini", r.roomExt);
  }

  // Load, every queued resource, AfterLoadInit: state 3 when the case is playable.
  void LoadAll() {
    for (const std::string& room : globalRooms)
      if (!rooms.HasRoom(room)) rooms.AddRoom(room, "gamedata:_Locations/Global/" + room + "/", nullptr);
    investigation.Load(kPath, name);
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    for (const std::string& room : globalRooms)
      if (rooms.GetRoom(room)->GetState() == RoomQueued) rooms.AfterLoadInitRoom(room, nullptr, nullptr);
    investigation.AfterLoadInit();
  }
  // Reset(false) and Entry: state 5 in the start room.
  void Start() {
    investigation.Reset(false);
    investigation.Entry();
  }
  // One frame of the investigation; the state after it.
  int32_t Frame(float dt = 0.05f) { return investigation.FrameMove(dt); }

  // The mouse at (x, y) for the next frame, the left button going down when press.
  void Mouse(int x, int y, bool press = false) { testing_support::pointMouse(*input, x, y, press, kScreenW, kScreenH); }
  // One frame with the mouse at (x, y) and the left button pressed in it; the state after it.
  int32_t Click(int x, int y, float dt = 0.05f) {
    Mouse(x, y, true);
    return Frame(dt);
  }
  // Frames without a click for the seconds given (mouse kept where it is); the state after them.
  int32_t Run(float seconds, float dt = 0.05f) {
    int x = 0, y = 0;
    input->getMousePos(x, y);
    int32_t state = investigation.GetState();
    for (float t = 0.0f; t < seconds; t += dt) {
      Mouse(x, y, false);
      state = Frame(dt);
    }
    return state;
  }
  // The screen point of a room point: rooms are centred in the play area.
  static int ScreenX(const CRoomBase& room, int x) { return int(room.GetPos().x) + x; }
  static int ScreenY(const CRoomBase& room, int y) { return int(room.GetPos().y) + y; }

  CRoomBase* Room(const std::string& room) { return rooms.HasRoom(room) ? rooms.GetRoom(room) : nullptr; }
  CDialogSpyGamePanel& Panel() { return dialogs.GetPanel(); }

  std::string name = "Case";
  std::vector<std::string> globalRooms;  // of the last case written
  std::unique_ptr<CGameIni> gameIni;
  std::unique_ptr<aInputServer> input;
  CInGameDialogs dialogs;
  CRoomsManager rooms;
  CPersonagesManager personages;
  CInvestigation investigation;
};

}  // namespace investigation_test
