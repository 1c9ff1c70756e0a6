// Rooms loaded from folders written into the temporary folder: room.ini as given, the pictures of the
// room's image list, layouts.list in the language folder, items.ini and room_ext.ini, through the whole
// load of the resource manager.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/player/GameIni.h"
#include "objects_fixture.h"

namespace room_test {

// A room whose inner state the tests read and set.
class ProbeRoom : public CRoomBase {
 public:
  using CRoomBase::m_badClicks;
  using CRoomBase::m_cursorInside;
  using CRoomBase::m_cursorOutside;
  using CRoomBase::m_flyingItems;
  using CRoomBase::m_runningHints;
  using CRoomBase::m_state;
};

// What a room folder holds; empty texts write no file.
struct RoomFiles {
  std::string roomIni;
  std::string layout;  // layouts.list
  std::string items;   // items.ini
  std::string ext;     // room_ext.ini
  std::string extItems;  // items_ext.ini
  std::vector<std::pair<std::string, plat::Image>> pictures;  // Images/ of the room
};

class RoomTest : public objects_test::ObjectsTest {
 public:
  static plat::Image solid(uint32_t w, uint32_t h, uint32_t argb) { return solidPicture(w, h, argb); }

 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    gameIni = std::make_unique<CGameIni>();
    app.fileServer().setAssign("language", dir.path() + "language/");
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    gameIni.reset();
    ObjectsTest::TearDown();
  }

  std::string folder(const std::string& name) const { return dir.path() + name + "/"; }

  // Writes the room's folder and makes the room (Init and Load, state 2); none of its lists are loaded.
  template <class Room = ProbeRoom>
  Room& make(const std::string& name, const RoomFiles& files, CInGameDialogs* dialogs = nullptr) {
    const std::string f = folder(name);
    std::string list;
    for (const auto& [picture, image] : files.pictures) {
      png(name + "/Images/" + picture + ".png", image);
      list += picture + ".png 8888 8888\n";
    }
    text(name + "/Images/_images.list", list);
    if (!files.layout.empty()) text(name + "/lang/layouts.list", files.layout);
    if (!files.items.empty()) text(name + "/items.ini", files.items);
    if (!files.ext.empty()) text(name + "/ext/room_ext.ini", files.ext);
    if (!files.extItems.empty()) text(name + "/ext/items_ext.ini", files.extItems);
    auto room = std::make_shared<Room>();
    rooms.GetRooms()[name] = room;
    room->Init(&rooms, &personages, dialogs);
    aOptionsFile options;
    options.LoadMemory(files.roomIni.data(), files.roomIni.size(), f + "room.ini");
    room->Load(name, "Inv", f, f + "ext/", f + "lang/", options);
    return *room;
  }
  // Loads every queued list.
  void loadResources() {
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
  }
  // make, the resources, AfterLoadInit and Reset: state 4.
  template <class Room = ProbeRoom>
  Room& ready(const std::string& name, const RoomFiles& files, CInGameDialogs* dialogs = nullptr) {
    Room& room = make<Room>(name, files, dialogs);
    loadResources();
    room.AfterLoadInit(nullptr, nullptr);
    room.Reset();
    return room;
  }
  // Personages of the investigation, the first one current.
  void personagesOf(const std::string& list) {
    aOptionsFile ini;
    const std::string body = "[Personages]\nPersonagesList=" + list + "\nStartPersonages=" + list + "\n";
    ini.LoadMemory(body.data(), body.size(), "_investigation.ini");
    ASSERT_TRUE(personages.CreatePersonages(ini, nullptr, &rooms));
    personages.Reset(false);
  }

  std::unique_ptr<CGameIni> gameIni;
  CRoomsManager rooms;
  CPersonagesManager personages;
};

}  // namespace room_test
