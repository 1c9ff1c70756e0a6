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

// A room whose parts are set directly instead of through its folders and life cycle.
class PlayRoom : public CRoomBase {
 public:
  explicit PlayRoom(const std::string& name) { m_roomName = name; }

  // The items of the room: click areas from the layout text, definitions from items_ext.ini text.
  void build(CRoomsManager* rooms, CPersonagesManager* personages, CInGameDialogs* dialogs, CResManager* res,
             const std::string& folder) {
    m_roomsManager = rooms;
    m_personagesManager = personages;
    m_dialogs = dialogs;
    m_resManager = res;
    m_itemManager.CreateItems(rooms, m_roomName, folder, folder, folder + "objects.ini", folder + "layouts.list");
  }
  // Items reset, the room entered and played over the whole screen.
  void play() {
    m_itemManager.ResetAll();
    m_viewport = aRect(0, 0, 256, 192);
    m_roomSize = {256.0f, 192.0f};
    m_state = RoomPlaying;
    UpdateForPersonage();
  }

  aSound*& badClickSound() { return m_soundBadClick; }
  aSound*& clickGoodSound() { return m_soundClickGood; }
  aSound*& pickQuestSound() { return m_soundPickQuestItem; }
  aSound*& pickOnCursorSound() { return m_soundPickItemOnCursor; }
  aSound*& foundClueSound() { return m_soundFoundClue; }
  aSound*& foundCardSound() { return m_soundFoundInvCard; }
  aSound*& messageSound() { return m_soundMessageAppear; }
  RoomFlags& flags() { return m_flags; }
  RoomHintSwitches& hintSwitches() { return m_hintSwitches; }
  std::vector<std::string>& oneClickItems() { return m_oneClickItems; }
  std::vector<std::string>& excludeItems() { return m_excludeItems; }
  std::set<std::string>& hintedNames() { return m_hintedNames; }
  CInvDockets*& evidenceBox() { return m_evidenceBox; }
  CInvCards*& cardsRoom() { return m_cardsRoom; }
  int32_t& skipCounter() { return m_skipCounter; }
  CSpyItem* cursorItem() const { return m_cursorItem; }
  bool cursorShownInside() const { return m_cursorInside; }
  void setState(RoomState state) { m_state = state; }
  void setFocused(CSpyItem* item) { m_focusedItem = item; }
  void setPos(const plat::Vec2& pos) { m_pos = pos; }
  void setPersonage(CPersonage* personage) { m_personage = personage; }
};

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

  // The room from click areas ("name x y w h" each) and items_ext.ini text, the personage Anna with
  // her script of the room, entered and playing.
  PlayRoom& makeRoom(const std::vector<std::string>& areas, const std::string& items, const std::string& script,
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
    auto made = std::make_shared<PlayRoom>(kRoom);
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
  RoomState frame(PlayRoom& room, int x, int y, bool press = true, float dt = 0.016f) {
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
