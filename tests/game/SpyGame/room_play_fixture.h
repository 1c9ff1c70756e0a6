// A room in play for the room tests: items over click areas of the screen, a personage with its
// script, the room's sounds from tone files, and mouse clicks through the input server.
#pragma once
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/items/SpyItem.h"
#include "objects_fixture.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/sound/a_soundManager.h"
#include "spy_fixture.h"
#include "support/input_events.h"

namespace room_play_test {

// A room (of the room class Base) whose parts are set directly instead of through its folders and
// life cycle.
template <class Base>
class PlayRoomOf : public Base {
 public:
  explicit PlayRoomOf(const std::string& name) { this->m_roomName = name; }

  // The items of the room: click areas from the layout text, definitions from items_ext.ini text.
  void build(CRoomsManager* rooms, CPersonagesManager* personages, CInGameDialogs* dialogs, CResManager* res,
             const std::string& folder) {
    this->m_roomsManager = rooms;
    this->m_personagesManager = personages;
    this->m_dialogs = dialogs;
    this->m_resManager = res;
    this->m_itemManager.CreateItems(rooms, this->m_roomName, folder, folder, folder + "objects.ini",
                                    folder + "layouts.list");
  }
  // Items reset, the room entered and played over the whole screen.
  void play() {
    this->m_itemManager.ResetAll();
    this->m_viewport = aRect(0, 0, 256, 192);
    this->m_roomSize = {256.0f, 192.0f};
    this->m_state = RoomPlaying;
    this->UpdateForPersonage();
  }

  aSound*& badClickSound() { return this->m_soundBadClick; }
  aSound*& clickGoodSound() { return this->m_soundClickGood; }
  aSound*& pickQuestSound() { return this->m_soundPickQuestItem; }
  aSound*& pickOnCursorSound() { return this->m_soundPickItemOnCursor; }
  aSound*& foundClueSound() { return this->m_soundFoundClue; }
  aSound*& foundCardSound() { return this->m_soundFoundInvCard; }
  aSound*& messageSound() { return this->m_soundMessageAppear; }
  RoomFlags& flags() { return this->m_flags; }
  RoomHintSwitches& hintSwitches() { return this->m_hintSwitches; }
  std::vector<std::string>& oneClickItems() { return this->m_oneClickItems; }
  std::vector<std::string>& excludeItems() { return this->m_excludeItems; }
  std::set<std::string>& hintedNames() { return this->m_hintedNames; }
  CInvDockets*& evidenceBox() { return this->m_evidenceBox; }
  CInvCards*& cardsRoom() { return this->m_cardsRoom; }
  int32_t& skipCounter() { return this->m_skipCounter; }
  CSpyItem* cursorItem() const { return this->m_cursorItem; }
  bool cursorShownInside() const { return this->m_cursorInside; }
  void setState(RoomState state) { this->m_state = state; }
  void setFocused(CSpyItem* item) { this->m_focusedItem = item; }
  void setPos(const plat::Vec2& pos) { this->m_pos = pos; }
  void setPersonage(CPersonage* personage) { this->m_personage = personage; }
};

using PlayRoom = PlayRoomOf<CRoomBase>;

class PlayRoomTest : public objects_test::ObjectsTest {
 protected:
  static constexpr const char* kRoom = "Hall";

  void SetUp() override {
    ObjectsTest::SetUp();
    input = std::make_unique<aInputServer>();
  }
  void TearDown() override {
    world.reset();
    input.reset();
    ObjectsTest::TearDown();
  }

  // The room (a PlayRoomOf some room class) from click areas ("name x y w h" each) and items_ext.ini
  // text, the personage Anna with her script of the room, entered and playing.
  template <class Room = PlayRoom>
  Room& makeRoom(const std::vector<std::string>& areas, const std::string& items, const std::string& script,
                     const std::string& personages = "Anna") {
    std::string layout;
    for (const std::string& area : areas) {
      std::istringstream in(area);
      std::string name;
      int x = 0, y = 0, w = 0, h = 0;
      in >> name >> x >> y >> w >> h;
      layout += "@" + name + " {X=" + std::to_string(x) + ", Y=" + std::to_string(y) + ", Width=" + std::to_string(w) +
                ", Height=" + std::to_string(h) + "}\n";
    }
    text("Hall/layouts.list", layout);
    // A section of items_ext.ini makes an item only with a key in it.
    std::istringstream lines(items);
    std::string ext, line;
    while (std::getline(lines, line)) {
      ext += line + "\n";
      if (!line.empty() && line[0] == '[') ext += "Visible=1\n";
    }
    text("Hall/items_ext.ini", ext);
    world.reset();
    world = std::make_unique<spy_test::World>();
    dialogs = std::make_unique<CInGameDialogs>();
    auto made = std::make_shared<Room>(kRoom);
    world->rooms.GetRooms()[kRoom] = made;
    EXPECT_TRUE(world->create(personages, "Anna"));
    world->script("Anna", kRoom, script);
    made->build(&world->rooms, &world->manager, dialogs.get(), res.get(), dir.file("Hall/"));
    world->manager.Reset(false);
    made->play();
    return *made;
  }

  aSound* sound(const std::string& name) { return commonSound(name); }

  // One frame of the room with the mouse at (x, y), the left button pressed in it when asked.
  RoomState frame(CRoomBase& room, int x, int y, bool press = true, float dt = 0.016f) {
    testing_support::pointMouse(*input, x, y, press, 256, 192);
    return room.FrameMove(dt, false);
  }

  CPersonage& anna() { return world->get("Anna"); }
  // The text id last given to the message dialog.
  const std::string& message() const { return dialogs->GetDialogMessage().GetTextId(); }

  std::unique_ptr<spy_test::World> world;
  std::unique_ptr<CInGameDialogs> dialogs;
  std::unique_ptr<aInputServer> input;
};

}  // namespace room_play_test
