// The global map: its class and registry name, locations found by their rooms, and a location taken
// away from the current personage.
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "memory_room_fixture.h"
#include "room_play_fixture.h"
#include "spy_fixture.h"
#include "game/SpyGame/Dialogs/DialogHint.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/sound/a_sound.h"

namespace {

using spy_test::id;
using testing_support::LogCapture;

using Map = memory_room::Open<CGlobalMap>;

// Items of the map from an items.ini text, each of its Class.
void addItems(Map& map, const std::string& itemsIni) {
  aOptionsFile ini;
  ini.LoadMemory(itemsIni.data(), itemsIni.size(), "items.ini");
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    CSpyItem* item = CSpyItemManager::CreateItemOfClass(ini.GetString("Class", "Item"));
    ASSERT_NE(item, nullptr);
    item->Init(id(map.GetName(), ini.GetSectionName()), nullptr, &map.GetItemManager(), nullptr);
    item->OneTimeInit(ini);
    if (!map.GetItemManager().AddItem(item)) delete item;
  }
}

// Two locations to the Harbour (the first one counts) and one to the Mill; a picture that names the
// Mill in its user data but is no door.
const char* const kItems =
    "[ToHarbour]\nClass=Door\nUseRoom=Harbour\n[ToMill]\nClass=Door\nUseRoom=Mill\n"
    "[Pier]\nClass=Door\nUseRoom=Harbour\n[Sign]\nUserData=Mill\n";

class GlobalMapTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.create("Anna,Ben", "Anna,Ben"));
    world.manager.Reset(false);
    map.Init(&world.rooms, &world.manager, nullptr);
    addItems(map, kItems);
    map.m_state = RoomReady;
  }

  spy_test::World world;
  Map map{"GlobalMap"};
};

TEST(GlobalMap, IsARegisteredRoomClassWithoutInventory) {
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("GlobalMap");
  ASSERT_NE(dynamic_cast<CGlobalMap*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "GlobalMap");
  EXPECT_FALSE(room->IsEnabled().hasInventory);
  EXPECT_FALSE(CGlobalMap::RegisterClass());  // taken already
}

TEST_F(GlobalMapTest, LocationsAreTheDoorsFoundByTheirRooms) {
  EXPECT_EQ(map.GetLocation("Harbour"), map.item("ToHarbour"));
  EXPECT_EQ(map.GetLocation("Mill"), map.item("ToMill"));
  EXPECT_TRUE(map.HasLocation("Mill"));
  EXPECT_TRUE(map.IsLocation("Harbour"));
  // Neither an item name nor another item's user data makes a location.
  for (const char* name : {"ToHarbour", "Sign", "", "harbour"}) {
    LogCapture log;
    EXPECT_FALSE(map.IsLocation(name)) << name;
    EXPECT_EQ(map.GetLocation(name), nullptr) << name;
    EXPECT_EQ(log.text(), "") << name;
  }
}

TEST_F(GlobalMapTest, DisablingLocksAndHidingClearsTheCurrentPersonagesUse) {
  CPersonage& anna = world.get("Anna");
  ASSERT_EQ(world.manager.GetCurrentPersonage(), &anna);
  anna.SetItemInfo(id("GlobalMap", "ToHarbour"), "UseTo", "ONESELF");
  anna.SetItemInfo(id("GlobalMap", "ToMill"), "UseTo", "ONESELF");

  map.DisableLocationForCurrPersonage("Harbour", false);
  EXPECT_TRUE(anna.IsUseToNone(id("GlobalMap", "ToHarbour")));
  EXPECT_FALSE(anna.IsUseToOneself(id("GlobalMap", "ToHarbour")));
  EXPECT_FALSE(anna.IsUseToNone(id("GlobalMap", "Pier")));  // only the first location of the room

  map.DisableLocationForCurrPersonage("Mill", true);
  EXPECT_FALSE(anna.IsUseToOneself(id("GlobalMap", "ToMill")));
  EXPECT_FALSE(anna.IsUseToNone(id("GlobalMap", "ToMill")));
  // Other personages keep their way.
  EXPECT_FALSE(world.get("Ben").IsUseToNone(id("GlobalMap", "ToHarbour")));
}

TEST_F(GlobalMapTest, AnUnknownLocationIsLoggedAndChangesNothing) {
  CPersonage& anna = world.get("Anna");
  anna.SetItemInfo(id("GlobalMap", "ToHarbour"), "UseTo", "ONESELF");
  LogCapture log;
  map.DisableLocationForCurrPersonage("Lighthouse", false);
  EXPECT_TRUE(log.hasLine("CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with name 'Lighthouse'"));
  EXPECT_TRUE(anna.IsUseToOneself(id("GlobalMap", "ToHarbour")));
}

TEST_F(GlobalMapTest, OnlyAReadyOrEnteredMapTakesLocationsAway) {
  CPersonage& anna = world.get("Anna");
  for (RoomState state : {RoomConstructed, RoomInitialised, RoomQueued, RoomBuilt}) {
    anna.SetItemInfo(id("GlobalMap", "ToHarbour"), "UseTo", "ONESELF");
    map.m_state = state;
    LogCapture log;
    map.DisableLocationForCurrPersonage("Harbour", false);
    map.DisableLocationForCurrPersonage("Lighthouse", false);
    EXPECT_TRUE(anna.IsUseToOneself(id("GlobalMap", "ToHarbour"))) << state;
    EXPECT_EQ(log.text(), "") << state;
  }
  for (RoomState state : {RoomReady, RoomDoorClicked, RoomPlaying}) {
    anna.SetItemInfo(id("GlobalMap", "ToHarbour"), "UseTo", "ONESELF");
    map.m_state = state;
    map.DisableLocationForCurrPersonage("Harbour", false);
    EXPECT_TRUE(anna.IsUseToNone(id("GlobalMap", "ToHarbour"))) << state;
  }
}

TEST(GlobalMap, WithoutACurrentPersonageNothingChanges) {
  spy_test::World world;
  Map map("GlobalMap");
  map.Init(&world.rooms, &world.manager, nullptr);
  addItems(map, kItems);
  map.m_state = RoomReady;
  map.DisableLocationForCurrPersonage("Harbour", false);  // no personage: no crash, nothing to change
  EXPECT_TRUE(map.IsLocation("Harbour"));
}

}  // namespace

// Locations to rooms of the investigation, each of a group, and background pictures of both groups
// and of the whole map.
TEST(GlobalMapView, LocationsShownForThePersonageChooseTheBackground) {
  spy_test::World world;
  ASSERT_TRUE(world.create("Anna", "Anna"));
  world.manager.Reset(false);
  spy_test::addRoom(world.rooms, "Harbour", "");
  spy_test::addRoom(world.rooms, "Mill", "");
  Map map{"GlobalMap"};
  map.Init(&world.rooms, &world.manager, nullptr);
  addItems(map,
           "[ToHarbour]\nClass=Door\nUseRoom=Harbour\nGroup=Coast\n[ToMill]\nClass=Door\nUseRoom=Mill\nGroup=Hills\n"
           "[ToNowhere]\nClass=Door\nUseRoom=Nowhere\nGroup=Hills\n"
           "[CoastBack]\nUserData=BACKGROUND\nGroup=Coast\n[HillsBack]\nUserData=BACKGROUND\nGroup=Hills\n"
           "[WholeMap]\nUserData=BACKGROUND\nGroup=GLOBAL\n");
  map.GetItemManager().BuildGroupLists();
  map.m_state = RoomBuilt;
  map.Reset();  // user data from the definitions; ready
  CPersonage& anna = world.get("Anna");
  auto shown = [&] {
    std::string names;
    for (const char* n : {"ToHarbour", "ToMill", "ToNowhere", "CoastBack", "HillsBack", "WholeMap"})
      if (map.item(n)->IsVisible()) names += std::string(names.empty() ? "" : " ") + n;
    return names;
  };

  map.UpdateForPersonage();  // no location offered: the whole map
  EXPECT_EQ(shown(), "WholeMap");

  anna.SetItemInfo(id("GlobalMap", "ToHarbour"), "UseTo", "ONESELF");
  anna.SetItemInfo(id("GlobalMap", "ToNowhere"), "UseTo", "ONESELF");  // its room is not in the case
  map.UpdateForPersonage();
  EXPECT_EQ(shown(), "ToHarbour CoastBack");

  anna.SetItemInfo(id("GlobalMap", "ToMill"), "UseTo", "ONESELF");
  map.UpdateForPersonage();  // the later location's group
  EXPECT_EQ(shown(), "ToHarbour ToMill HillsBack");

  map.DisableLocationForCurrPersonage("Mill", false);
  map.UpdateForPersonage();
  EXPECT_EQ(shown(), "ToHarbour CoastBack");
  EXPECT_TRUE(map.item("ToMill")->IsAnimLocked());
}

TEST(GlobalMapView, TheMapButtonIsOffWhileTheMapIsEntered) {
  spy_test::World world;
  ASSERT_TRUE(world.create("Anna", "Anna"));
  world.manager.Reset(false);
  CInGameDialogs dialogs;
  dialogs.InitAll();
  CDialogSpyGamePanel& panel = dialogs.GetPanel();
  panel.SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, true);
  Map map{"GlobalMap"};
  map.Init(&world.rooms, &world.manager, &dialogs);
  map.m_state = RoomReady;
  map.Enter(nullptr);
  ASSERT_TRUE(map.IsEntered());
  EXPECT_FALSE(panel.IsControlEnabled(CDialogSpyGamePanel::Map));
  EXPECT_FALSE(panel.IsControlVisible(CDialogSpyGamePanel::BackBtnPanel));
  map.Leave();
  EXPECT_TRUE(panel.IsControlEnabled(CDialogSpyGamePanel::Map));
}

namespace room_play_test {
namespace {

// The map in play: two locations side by side and a sign that leads nowhere.
class MapRoom : public PlayRoomOf<CGlobalMap> {
 public:
  using PlayRoomOf::PlayRoomOf;
  aSound*& hoverSound() { return m_hoverSound; }
  bool& hoverSoundPlayed() { return m_hoverSoundPlayed; }
};

constexpr int kStudy = 10, kGallery = 30, kSign = 70, kRow = 10;

class GlobalMapInputTest : public PlayRoomTest {
 protected:
  MapRoom& map() {
    MapRoom& made = makeRoom<MapRoom>({"tostudy 0 0 20 20", "togallery 20 0 20 20", "sign 60 0 20 20"},
                                      "[ToStudy]\nClass=Door\nUseRoom=Study\n"
                                      "[ToGallery]\nClass=Door\nUseRoom=Gallery\n[Sign]\n",
                                      "[ToStudy]\nUseTo=ONESELF\n[ToGallery]\nUseTo=ONESELF\n");
    spy_test::addRoom(world->rooms, "Study", "");
    spy_test::addRoom(world->rooms, "Gallery", "");
    made.UpdateForPersonage();
    dialogs->GetHint().Init();
    made.hoverSound() = sound("cursor_hover_icon");
    const std::string texts = "ToGallery \"The gallery\"\n";
    res->GetLocaleServer()->loadText(texts.data(), texts.size(), "items.txt", kRoom);
    return made;
  }
  // The mouse rests at (x, y) long enough for the hint, then one frame of the map.
  void rest(MapRoom& m, int x, int y) {
    CDialogHint& hint = dialogs->GetHint();
    hint.UpdateWithMouse(0.0f, x, y, false);
    hint.UpdateWithMouse(CDialogHint::HoverDelay, x, y, false);
    frame(m, x, y, false);
  }
};

TEST_F(GlobalMapInputTest, TheHoverSoundPlaysOnceWhileTheMouseStaysOnTheLocations) {
  MapRoom& m = map();
  ASSERT_TRUE(m.GetItem("ToStudy")->IsVisible());
  ASSERT_TRUE(m.GetItem("ToGallery")->IsVisible());
  aSound* hover = m.hoverSound();
  ASSERT_NE(hover, nullptr);

  frame(m, kStudy, kRow, false);
  EXPECT_TRUE(hover->IsPlaying());
  hover->Stop();
  frame(m, kGallery, kRow, false);  // on to the next location: no second sound
  frame(m, kStudy, kRow, false);
  EXPECT_FALSE(hover->IsPlaying());

  frame(m, kSign, kRow, false);  // off the locations: the next one sounds again
  EXPECT_FALSE(m.hoverSoundPlayed());
  EXPECT_FALSE(hover->IsPlaying());
  frame(m, kGallery, kRow, false);
  EXPECT_TRUE(hover->IsPlaying());
  hover->Stop();

  // Entering the map again starts afresh, wherever the mouse was.
  m.setState(RoomReady);
  m.Enter(nullptr);
  EXPECT_FALSE(m.hoverSoundPlayed());
  m.setState(RoomPlaying);
  frame(m, kGallery, kRow, false);
  EXPECT_TRUE(hover->IsPlaying());
}

TEST_F(GlobalMapInputTest, ALocationWithATextShowsItsNameOnceTheMouseRests) {
  MapRoom& m = map();
  CDialogHint& hint = dialogs->GetHint();

  frame(m, kGallery, kRow, false);  // the mouse has not rested yet
  EXPECT_FALSE(hint.IsVisible());

  rest(m, kStudy, kRow);  // no text for the study: no hint, no message
  EXPECT_FALSE(hint.IsVisible());
  rest(m, kSign, kRow);  // no location
  EXPECT_FALSE(hint.IsVisible());

  rest(m, kGallery, kRow);
  ASSERT_TRUE(hint.IsVisible());
  EXPECT_EQ(hint.GetText(), L"The gallery");
  EXPECT_EQ(hint.GetPosition().width, CGlobalMap::HintMinWidth);  // no script width: the least width

  m.setState(RoomReady);
  m.Enter(nullptr);
  m.Leave();  // leaving the map closes the hint
  EXPECT_FALSE(hint.IsVisible());
}

}  // namespace
}  // namespace room_play_test

namespace room_play_test {
namespace {

// The hover sound is the map room's own "cursor_hover_icon", taken once the map's resources are loaded.
TEST_F(GlobalMapInputTest, TheHoverSoundIsTheOneOfTheMapsGroup) {
  aSoundManager* sounds = res->GetSoundManager();
  commonSound("cursor_hover_icon");  // of no group: not the map's
  wav("map_hover/cursor_hover_icon.wav");
  sounds->LoadFile(dir.file("map_hover/"), "cursor_hover_icon.wav {Volume=1}", "GlobalMap");
  ASSERT_TRUE(sounds->IsSoundLoaded("cursor_hover_icon", "GlobalMap"));
  for (const char* group : {"GlobalMap", "Atlas"}) {
    SCOPED_TRACE(group);
    spy_test::World w;
    struct Map : memory_room::Open<CGlobalMap> {
      using Open::Open;
      aSound* hover() const { return m_hoverSound; }
    } map(group);
    map.Init(&w.rooms, &w.manager, nullptr);
    map.m_state = RoomQueued;
    while (!res->IsLoadingFinished()) res->LoadStep();
    LogCapture log;
    map.AfterLoadInit(nullptr, nullptr);
    EXPECT_EQ(map.GetState(), RoomBuilt);
    const bool own = std::string(group) == "GlobalMap";
    EXPECT_EQ(map.hover(), own ? sounds->GetSound("cursor_hover_icon", "GlobalMap") : nullptr);
    EXPECT_EQ(log.contains("aSoundManager. Cannot find sound \"cursor_hover_icon:Atlas\""), !own) << log.text();
  }
}

}  // namespace
}  // namespace room_play_test
