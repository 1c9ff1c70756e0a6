// The room's life cycle and files: states, paths, settings with their checks, Reset's steps, flying
// items and bad-click pictures.
#include <gtest/gtest.h>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "platform/window.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_random.h"
#include "room_fixture.h"

namespace room_test {
namespace {

// A background picture of 200 × 100 and three click areas: the quest item KEY, the hidden object CUP
// and the plain item VASE.
RoomFiles study() {
  RoomFiles files;
  // "background" has no "@" and becomes the background item, while each "@" line is a click area.
  // Together with VASE from the layout alone, this gives the four items counted in
  // LoadOnAReadyRoomUnloadsAndLoadsAgain.
  files.layout = "background {X=0, Y=0}\n@key {X=10, Y=10, Width=10, Height=10}\n@cup {X=40, Y=10, Width=10, "
                 "Height=10}\n@vase {X=70, Y=10, Width=10, Height=10}\n";
  // The 200 × 100 background picture gives the room its size when room.ini has none.
  files.pictures = {{"background", RoomTest::solid(200, 100, 0xFF101010)}};
  files.items = "[KEY]\nObject = key\n[CUP]\nObject = cup\n";
  // Only KEY is marked as a quest item, going to the inventory.
  files.extItems = "[KEY]\nIsQuestItem = Inventory\n";
  return files;
}

std::string roomLine(const std::string& room, const std::string& message) {
  // The exact log line of a room_ext.ini error reported by AfterLoadInit.
  return "CRoomBase::AfterLoadInit(). Room '" + room + "', error in room_ext.ini, " + message;
}

TEST_F(RoomTest, CallsInTheWrongStateDoNothing) {
  ProbeRoom fresh;
  aOptionsFile none;
  // Load on a room that was never initialised is ignored: the state stays RoomConstructed and the
  // name stays empty.
  fresh.Load("Study", "", folder("Study"), "", "", none);
  fresh.Reset();
  fresh.Enter(nullptr);
  fresh.Unload();
  EXPECT_EQ(fresh.GetState(), RoomConstructed);
  EXPECT_EQ(fresh.GetName(), "");

  ProbeRoom& room = make("Study", study());
  // make() has already moved the room past state 0, so this Init is ignored.
  room.Init(nullptr, nullptr, nullptr);  // only in state 0
  // The lists are queued but not loaded, so AfterLoadInit is ignored and the state stays
  // RoomQueued.
  room.AfterLoadInit(nullptr, nullptr);  // lists queued but not loaded yet
  room.Reset();
  room.Enter(nullptr);
  room.Leave();
  EXPECT_EQ(room.GetState(), RoomQueued);
  EXPECT_TRUE(room.GetItemManager().GetItems().empty());

  loadResources();
  // Only after loadResources does AfterLoadInit build the items, reaching RoomBuilt.
  room.AfterLoadInit(nullptr, nullptr);
  ASSERT_EQ(room.GetState(), RoomBuilt);
  room.Enter(nullptr);  // not reset yet
  room.Leave();
  EXPECT_EQ(room.GetState(), RoomBuilt);
  room.Reset();
  room.Leave();  // not entered
  EXPECT_EQ(room.GetState(), RoomReady);
  // FrameMove returns the room's state after the step.
  EXPECT_EQ(room.FrameMove(0.1f, false), RoomReady);
  room.Enter(nullptr);
  EXPECT_EQ(room.GetState(), RoomPlaying);
  EXPECT_TRUE(room.IsEntered());
  room.Leave();
  EXPECT_EQ(room.GetState(), RoomReady);
}

TEST_F(RoomTest, LoadOnAReadyRoomUnloadsAndLoadsAgain) {
  ProbeRoom& room = ready("Study", study());
  ASSERT_EQ(room.GetState(), RoomReady);
  EXPECT_EQ(room.getEntityName(), "RoomBase : Study");
  EXPECT_EQ(room.GetItemManager().GetItems().size(), 4u);

  aOptionsFile options;
  // Load on a ready room first unloads it: items and background are gone and the state is back to
  // RoomQueued.
  room.Load("Study", "Inv", folder("Study"), folder("Study") + "ext/", folder("Study") + "lang/", options);
  EXPECT_EQ(room.GetState(), RoomQueued);
  EXPECT_TRUE(room.GetItemManager().GetItems().empty());
  EXPECT_EQ(room.GetBackgroundItem(), nullptr);
  loadResources();
  // A second build gives the same four items again.
  room.AfterLoadInit(nullptr, nullptr);
  EXPECT_EQ(room.GetState(), RoomBuilt);
  EXPECT_EQ(room.GetItemManager().GetItems().size(), 4u);
  EXPECT_NE(room.GetItem("BACKGROUND"), nullptr);
}

TEST_F(RoomTest, UnloadReleasesTheRoomsPicturesAndTexts) {
  text("language/Text/Room_common.txt", "common_hello \"Hello\"\n");
  text("Study/lang/room.txt", "study_note \"A note\"\n");
  ProbeRoom& room = ready("Study", study());
  aImageManager& images = *res->GetImageManager();
  aLocaleServer& texts = *res->GetLocaleServer();
  EXPECT_TRUE(images.HasImage("background", "Study"));
  EXPECT_EQ(texts.getString("study_note", "Study"), L"A note");
  EXPECT_EQ(texts.getString("common_hello", "Study"), L"Hello");
  // Unload drops the images and texts loaded under the room's name, including the common room
  // texts, and clears the items and music; the state goes back to RoomInitialised.
  room.Unload();
  EXPECT_EQ(room.GetState(), RoomInitialised);
  EXPECT_FALSE(images.HasImage("background", "Study"));
  EXPECT_FALSE(texts.isLoaded(folder("Study") + "lang/room.txt", "Study"));
  EXPECT_FALSE(texts.isLoaded("language:Text/Room_common.txt", "Study"));
  EXPECT_TRUE(room.GetItemManager().GetItems().empty());
  EXPECT_EQ(room.GetMusicName(), "");
}

TEST_F(RoomTest, TheSizeComesFromTheBackgroundItemUnlessRoomIniGivesIt) {
  ProbeRoom& room = ready("Study", study());
  EXPECT_EQ(room.GetRoomSize().x, 200.0f);
  EXPECT_EQ(room.GetRoomSize().y, 100.0f);
  EXPECT_EQ(room.GetViewport().width, 200);
  EXPECT_EQ(room.GetViewport().height, 100);
  EXPECT_EQ(room.GetBackgroundItem(), room.GetItem("BACKGROUND"));

  RoomFiles sized = study();
  // RoomSize in room.ini overrides the background's size. EveryFullReset = 3 counts as on.
  sized.roomIni = "[Room]\nRoomSize = 1023.7 700\nRoomZoom = 2 0.5\nEveryFullReset = 3\n";
  ProbeRoom& other = ready("Hall", sized);
  EXPECT_EQ(other.GetRoomSize().x, 1023.7f);
  // The room size is 1023.7, but the viewport holds an integer width, so it is truncated to 1023.
  EXPECT_EQ(other.GetViewport().width, 1023);  // truncated
  EXPECT_EQ(other.GetStartZoom().x, 2.0f);
  EXPECT_EQ(other.GetStartZoom().y, 0.5f);
  EXPECT_TRUE(other.IsEveryFullReset());
}

// A room of no size would draw nothing and take no click: without a [Room] size and a background picture
// to take one from, it fills the play area.
TEST_F(RoomTest, WithoutRoomSectionOrBackgroundTheRoomFillsThePlayArea) {
  RoomFiles bare;
  // Keys outside a [Room] section are not read, so the size, zoom and full-reset settings all keep
  // their defaults.
  bare.roomIni = "[Other]\nRoomSize = 300 300\nEveryFullReset = 1\n";
  bare.layout = "@key {X=10, Y=10, Width=10, Height=10}\n";
  ProbeRoom& room = ready("Closet", bare);
  EXPECT_EQ(room.GetRoomSize().x, float(CRoomBase::PlayAreaWidth));
  EXPECT_EQ(room.GetRoomSize().y, float(CRoomBase::PlayAreaHeight));
  EXPECT_EQ(room.GetViewport().width, CRoomBase::PlayAreaWidth);
  EXPECT_EQ(room.GetViewport().height, CRoomBase::PlayAreaHeight);
  EXPECT_TRUE(log->hasLine("CRoomBase::AfterLoadInit(). Room 'Closet', no RoomSize and no background picture, the "
                           "play area's size is used"))
      << log->text();
  EXPECT_EQ(room.GetStartZoom().x, 1.0f);
  EXPECT_FALSE(room.IsEveryFullReset());
}

TEST_F(RoomTest, TheInternalLanguageMovesTheTextPathsIntoTheRoomFolder) {
  const std::string f = folder("Study");
  struct Case {
    std::string ext;
    bool internal;
  };
  // The internal language applies only for exactly "English"; "english" or no key keeps the
  // "lang/" text folder.
  for (const Case& c : {Case{"[Room]\nInternalLanguage = English\n", true},
                        Case{"[Room]\nInternalLanguage = english\n", false}, Case{"[Room]\nMusic = x\n", false}}) {
    RoomFiles files = study();
    files.ext = c.ext;
    const RoomPathSet& paths = make("Study", files).GetPaths();
    const std::string text = c.internal ? f + "Locale/" : f + "lang/";
    EXPECT_EQ(paths.textFolder, text) << c.ext;
    EXPECT_EQ(paths.objectsFile, text + "objects.ini");
    EXPECT_EQ(paths.layoutsFile, text + "layouts.list");
    EXPECT_EQ(paths.roomTexts, text + "room.txt");
    EXPECT_EQ(paths.voices, text + "Voices/_sounds.list");
    // Image, sound and ext paths stay in the room folder whatever the language.
    EXPECT_EQ(paths.images, f + "Images/_images.list");
    EXPECT_EQ(paths.ambient, f + "Sounds/ambient.ini");
    EXPECT_EQ(paths.extFolder, f + "ext/");
  }
}

TEST_F(RoomTest, AutoPickEntriesNeedAPersonageAndAnItemOfTheRoom) {
  RoomFiles files = study();
  // "KEY" has no personage, ":KEY" has an empty personage and "Anna:" an empty item, giving three
  // syntax errors. "NOPE" is no item of the room. The valid pairs are kept in order.
  files.ext = "[Room]\nAutoPickItems = KEY, :KEY Anna: Anna:NOPE Anna:KEY Anna:CUP\n";
  ProbeRoom& room = make("Study", files);
  loadResources();
  room.AfterLoadInit(nullptr, nullptr);
  EXPECT_EQ(log->countLines(roomLine("Study", "bad syntax in key 'AutoPickItems'!")), 3u);
  EXPECT_TRUE(log->hasLine(roomLine("Study", "AutoPickItems - item 'NOPE' not exist!")));
  const std::map<std::string, std::vector<std::string>> expected = {{"Anna", {"KEY", "CUP"}}};
  // No personages are set up here, so AfterLoadInit does not check the personage part; Reset does
  // (see the next test).
  EXPECT_EQ(room.GetAutoPickItems(), expected);
}

TEST_F(RoomTest, AutoPickPutsTheItemsIntoTheInventoryAtReset) {
  personagesOf("Anna");
  RoomFiles files = study();
  files.ext = "[Room]\nAutoPickItems = Anna:KEY Bob:KEY\n";
  ProbeRoom& room = ready("Study", files);
  const CInventory& inventory = personages.GetPersonage("Anna")->GetInventory();
  ASSERT_EQ(inventory.GetItems().size(), 1u);
  // Reset put the room's own KEY item into Anna's inventory.
  EXPECT_EQ(inventory.GetItems()[0], room.GetItem("KEY"));
  // An unknown personage is reported by Reset, not by AfterLoadInit.
  EXPECT_TRUE(log->hasLine("CRoomBase::Reset(). AutoPickItems - personage 'Bob' not exist!"));
}

TEST_F(RoomTest, ASingleHintSwitchLeavesTheOtherNineOn) {
  RoomFiles files = study();
  files.ext = "[Room]\n[Hints]\nHintsForRoomTaskQuestItems = 0\n";
  // A switch set to 0 turns off only that hint; every other switch keeps its default of on.
  const RoomHintSwitches on = ready("Study", files).GetHintSwitches();
  EXPECT_FALSE(on.roomTaskQuestItems);
  for (bool value : {on.roomTaskClickItems, on.roomTaskUseItems, on.invTaskQuestItems, on.invTaskClickItems,
                     on.invTaskUseItems, on.questItems, on.clickUseItems, on.lockedItems, on.magicStarsDoors})
    EXPECT_TRUE(value);
}

TEST_F(RoomTest, HintListsCheckTheirPersonageAndTheItemPartAfterTheColon) {
  personagesOf("Anna");
  RoomFiles files = study();
  files.ext = "[Hints]\nExcludeItems = Anna:KEY Anna:NOPE Bob:CUP\nOneClickItems = CUP\n";
  ProbeRoom& room = ready("Study", files);
  // The lists keep every entry as written, including the invalid ones.
  EXPECT_EQ(room.GetExcludeItems(), (std::vector<std::string>{"Anna:KEY", "Anna:NOPE", "Bob:CUP"}));
  EXPECT_EQ(room.GetOneClickItems(), std::vector<std::string>{"CUP"});
  EXPECT_TRUE(log->hasLine(roomLine("Study", "ExcludeItems - item 'NOPE' not exist!")));
  EXPECT_TRUE(log->hasLine(roomLine("Study", "ExcludeItems - personage 'Bob' not exist!")));
  // Only the part after the colon is checked as an item name, so "Anna:KEY" raises no error.
  // OneClickItems is not checked at all.
  EXPECT_FALSE(log->contains("item 'KEY'"));
  EXPECT_FALSE(log->contains("item 'Anna:"));
  EXPECT_FALSE(log->contains("OneClickItems"));
}

TEST_F(RoomTest, UnknownShuffleGroupsAreDropped) {
  RoomFiles files = study();
  files.items = "[KEY]\nObject = key\nGroup = Table\n[CUP]\nObject = cup\nGroup = Table\n";
  files.ext = "[Room]\nShuffleGroups = Shelf, Table\nMusic = study_theme\n";
  ProbeRoom& room = ready("Study", files);
  // Group names come from the items' Group keys; "Shelf" names no group, so it is dropped and
  // logged.
  EXPECT_EQ(room.GetShuffleGroups(), std::vector<std::string>{"Table"});
  EXPECT_TRUE(log->hasLine(roomLine("Study", "ShuffleGroups - group 'Shelf' not exist!")));
  EXPECT_EQ(room.GetMusicName(), "study_theme");
}

TEST_F(RoomTest, ShuffleSwapsCurrentPositionsByTheSeededGenerator) {
  RoomFiles files;
  files.layout = "@a {X=0, Y=0, Width=5, Height=5}\n@b {X=10, Y=0, Width=5, Height=5}\n@c {X=20, Y=0, Width=5, "
                 "Height=5}\n@d {X=30, Y=0, Width=5, Height=5}\n@solo {X=90, Y=9, Width=5, Height=5}\n";
  files.items = "[A]\nObject = a, b, c, d\nGroup = Row\n[SOLO]\nObject = solo\nGroup = One\n";
  files.ext = "[Room]\nShuffleGroups = Row One\n";
  ProbeRoom& room = make("Study", files);
  loadResources();
  room.AfterLoadInit(nullptr, nullptr);

  // Predicts the shuffle by repeating Reset's draws from the same seed: five draws for the five
  // items' restart delays, then one swap per position of "Row" with a_rand() % 4. Changing the
  // number or order of Reset's draws changes the result.
  a_srand(77);
  for (int i = 0; i < 5; ++i) a_rand();  // each item's reset draws its restart delay first
  std::vector<float> expected = {0, 10, 20, 30};
  for (size_t i = 0; i < 4; ++i) std::swap(expected[i], expected[size_t(a_rand()) % 4]);
  a_srand(77);
  room.Reset();
  std::vector<float> xs;
  for (const CSpyItem* item : *room.GetItemManager().GetGroupItems("Row")) xs.push_back(item->GetPos().x);
  EXPECT_EQ(xs, expected);
  // Guards that seed 77 actually moves at least one item.
  EXPECT_NE(xs, (std::vector<float>{0, 10, 20, 30}));
  // SOLO's one-item group keeps its position.
  EXPECT_EQ(room.GetItem("SOLO")->GetPos().x, 90.0f);
}

TEST_F(RoomTest, AnItemAPersonageNeedsButThatIsNoQuestItemIsReported) {
  personagesOf("Anna");
  testing_support::writeFile(dir.file("ai/Anna.ai"), "[VASE]\nUseTo = Study:KEY\n[CUP]\nUseTo = Study:KEY\n");
  personages.GetPersonage("Anna")->LoadRoomAiData(dir.file("ai/"), "Study");
  ready("Study", study());
  // VASE is used in Anna's data but is no quest item, so Reset reports it.
  EXPECT_TRUE(log->hasLine("CRoomBase::Reset(). Room 'Study', error in Anna.ai, item 'VASE' is not quest!"));
  EXPECT_FALSE(log->contains("item 'CUP' is not quest"));  // a hidden object
}

TEST_F(RoomTest, AFlyingItemGrowsShrinksGrowsAgainAndFades) {
  RoomFiles files;
  files.roomIni = "[Room]\nRoomSize = 256 192\n";
  files.layout = "Coin {X=100, Y=80}\n";
  files.pictures = {{"Coin", RoomTest::solid(20, 20, 0xFFFFFFFF)}};
  ProbeRoom& room = ready("Study", files);
  CSpyItem* coin = room.GetItem("COIN");
  ASSERT_NE(coin, nullptr);
  struct Case {
    float time;
    int size;
  };
  // Only the drawn size changes over time: 20 at 1.0, 25 at 1.25, back to 20 at 1.5, 15 at 1.75
  // and 40 at 3.0. The picture stays centred on 110 (x of 100 plus half its width of 20), and the
  // item's own zoom and position are not changed.
  for (const Case& c : {Case{1.0f, 20}, Case{1.25f, 25}, Case{1.5f, 20}, Case{1.75f, 15}, Case{3.0f, 40}}) {
    room.m_flyingItems = {{coin, c.time}};
    frame([&] { room.Render(); });
    const plat::Rect drawn = coverage({0, 0, 256, 192});
    EXPECT_EQ(drawn.width, c.size) << c.time;
    EXPECT_EQ(drawn.height, c.size) << c.time;
    EXPECT_NEAR(drawn.x + drawn.width / 2.0, 110.0, 1.0) << c.time;
    EXPECT_EQ(coin->GetZoom().x, 1.0f);
    EXPECT_EQ(coin->GetPos().x, 100.0f);
  }

  room.Enter(nullptr);
  room.m_flyingItems = {{coin, 2.0f}};
  // A flying item's time runs 1.3 times faster than the frame time: 0.5 / 1.3 s adds 0.5, giving
  // 2.5. At that point the alpha is 128 and the colour is unchanged.
  room.FrameMove(0.5f / 1.3f, false);  // t = 2.5
  EXPECT_EQ(coin->GetColor() >> 24, 128u);
  EXPECT_EQ(coin->GetColor() & 0xFFFFFFu, 0xFFFFFFu);
  // Past 3.0 the item lands: it leaves the flying list, goes to the inventory and is hidden. A
  // plain item leaves the state at RoomPlaying.
  room.FrameMove(0.6f / 1.3f, false);  // t = 3.1: lands
  EXPECT_TRUE(room.m_flyingItems.empty());
  EXPECT_TRUE(coin->IsInInventory());
  EXPECT_FALSE(coin->IsVisible());
  EXPECT_EQ(room.GetState(), RoomPlaying);
}

TEST_F(RoomTest, AFlyingQuestItemLandsAsTheCollectedSpecialItem) {
  ProbeRoom& room = ready("Study", study());
  room.Enter(nullptr);
  CSpyItem* key = room.GetItem("KEY");
  room.m_flyingItems = {{key, 2.9f}};
  EXPECT_EQ(room.GetCollectedSpecialItem(), nullptr);
  // 2.9 + 0.1 × 1.3 is past 3.0, so KEY lands; as a quest item it makes FrameMove return
  // RoomQuestCollected and its colour goes back to its start colour.
  EXPECT_EQ(room.FrameMove(0.1f, false), RoomQuestCollected);
  EXPECT_EQ(room.GetCollectedSpecialItem(), key);
  EXPECT_EQ(key->GetColor(), key->GetStartColor());
}

TEST_F(RoomTest, BadClickPicturesFadeInHalfASecond) {
  RoomFiles files = study();
  ProbeRoom& room = ready("Study", files);
  room.Enter(nullptr);
  room.m_badClicks = {{5, 5, 1.0f}};
  // A bad-click picture's time falls by 2 per second of frame time: 1.0 - 0.2 × 2 gives 0.6.
  room.FrameMove(0.2f, false);
  ASSERT_EQ(room.m_badClicks.size(), 1u);
  EXPECT_NEAR(room.m_badClicks[0].time, 0.6f, 1e-5f);
  // 0.6 - 0.3 × 2 reaches 0, and the picture is removed.
  room.FrameMove(0.3f, false);
  EXPECT_TRUE(room.m_badClicks.empty());
}

TEST_F(RoomTest, TheBadClickPictureIsDrawnAtItsTimesAlpha) {
  png("bad_use_item.png", solidPicture(4, 4, 0xFFFFFFFF));
  res->GetImageManager()->AddFileToTask(dir.path(), "bad_use_item.png 8888 8888", "", "");
  RoomFiles files;
  files.roomIni = "[Room]\nRoomSize = 256 192\n";
  ProbeRoom& room = ready("Study", files);
  // The picture is drawn with its top-left corner at the click point, at an alpha equal to its
  // time.
  room.m_badClicks = {{50, 60, 0.5f}};
  frame([&] { room.Render(); });
  const plat::Rect drawn = coverage({0, 0, 256, 192});
  EXPECT_EQ(drawn.x, 50);
  EXPECT_EQ(drawn.y, 60);
  EXPECT_EQ(drawn.width, 4);
  const uint32_t pixel = read({51, 61, 1, 1})[0];
  // The white picture at time 0.5 comes out near half intensity in the low channel.
  EXPECT_NEAR(int(pixel & 0xFF), 128, 2);
}

TEST_F(RoomTest, TheSystemCursorShowsByTheFlagOfWhereTheMouseIs) {
  plat::setInputFocus(true);
  aInputServer input;
  ProbeRoom& room = ready("Study", study());  // viewport 0, 0, 200 × 100 on a 256 × 192 screen
  // Hidden over the viewport, shown outside it.
  room.m_cursorInside = false;
  room.m_cursorOutside = true;
  struct Case {
    int x, y;
    bool shown;
  };
  // The viewport covers x 0–199 and y 0–99, so (199, 99) is inside and (200, 50) is outside.
  // Render does not move the mouse.
  for (const Case& c : {Case{10, 10, false}, Case{220, 150, true}, Case{199, 99, false}, Case{200, 50, true}}) {
    input.setMousePos(c.x, c.y);
    frame([&] { room.Render(); });
    EXPECT_EQ(input.isMouseShared(), c.shown) << c.x << "," << c.y;
    int x = 0, y = 0;
    input.getMousePos(x, y);
    EXPECT_EQ(x, c.x);
  }
  room.m_cursorOutside = false;
  // With both flags off, a position off the screen still shows the cursor.
  input.setMousePos(-5, 10);  // off the screen: always shown
  frame([&] { room.Render(); });
  EXPECT_TRUE(input.isMouseShared());
}

TEST_F(RoomTest, ExitsAreLockedForAPersonageThatMayNotUseThemOnThemselves) {
  personagesOf("Anna");
  testing_support::writeFile(dir.file("ai/Anna.ai"), "[DOOR]\nUseTo = ONESELF\n[HATCH]\nUseTo = Study:KEY\n");
  personages.GetPersonage("Anna")->LoadRoomAiData(dir.file("ai/"), "Study");
  RoomFiles files;
  files.layout = "@door {X=0, Y=0, Width=9, Height=9}\n@hatch {X=20, Y=0, Width=9, Height=9}\n";
  files.items = "[DOOR]\nClass = Door\nObject = door\nUseRoom = Hall\n[HATCH]\nClass = ZoomRoom\nObject = hatch\n";
  ProbeRoom& room = ready("Study", files);
  // A Door and a ZoomRoom both count as exits.
  ASSERT_EQ(room.GetExits().size(), 2u);
  room.Enter(nullptr);
  // Anna's data uses DOOR on herself, so it stays unlocked; HATCH is used on KEY, so entering
  // locks it.
  EXPECT_FALSE(room.GetItem("DOOR")->IsAnimLocked());
  EXPECT_TRUE(room.GetItem("HATCH")->IsAnimLocked());
}

TEST_F(RoomTest, AHintStopsByItselfAfterFourSeconds) {
  ProbeRoom& room = ready("Study", study());
  room.Enter(nullptr);
  CSpyItem* cup = room.GetItem("CUP");
  room.m_runningHints = {{cup, 0.0f}};
  // A running hint's time grows by the plain frame time, unscaled.
  room.FrameMove(3.9f, false);
  ASSERT_EQ(room.m_runningHints.size(), 1u);
  EXPECT_NEAR(room.m_runningHints.at(cup), 3.9f, 1e-5f);
  // The hint is removed once its time reaches 4.0.
  room.FrameMove(0.1f, false);
  EXPECT_TRUE(room.m_runningHints.empty());
}

TEST_F(RoomTest, LeaveClearsThePersonagesRoomSoTheNextVisitEntersAgain) {
  personagesOf("Anna");
  ProbeRoom& room = ready("Study", study());
  CPersonage& anna = *personages.GetPersonage("Anna");
  room.Enter(nullptr);
  EXPECT_EQ(room.GetPersonage(), &anna);
  EXPECT_EQ(anna.GetCurrentRoomName(), "Study");
  room.Leave();
  // Leave clears the personage's room name, so its next visit enters the room again.
  EXPECT_EQ(anna.GetCurrentRoomName(), "");
  EXPECT_EQ(room.GetState(), RoomReady);
  room.Reset();
  // Reset clears the room's personage.
  EXPECT_EQ(room.GetPersonage(), nullptr);
}

}  // namespace
}  // namespace room_test

namespace room_test {
namespace {

TEST_F(RoomTest, TheDemoStudyLoadsThroughItsFoldersAndResourceLists) {
  useDemoData();
  queueDemoCommonLists();
  const std::string kind = "_Locations/Rooms/KeeperStudy/";
  auto room = std::make_shared<ProbeRoom>();
  // The room is put into the room map under its name before Init.
  rooms.GetRooms()["KeeperStudy"] = room;
  room->Init(&rooms, &personages, nullptr);
  aOptionsFile options;
  // Room folder, investigation ext folder and language folder, each under its own prefix.
  room->Load("KeeperStudy", "Lighthouse", "gamedata:" + kind, "gamedata:_Investigations/Lighthouse/KeeperStudy/",
             "language:" + kind, options);
  loadResources();
  room->AfterLoadInit(nullptr, nullptr);
  room->Reset();
  room->Enter(nullptr);
  ASSERT_EQ(room->GetState(), RoomPlaying);
  EXPECT_EQ(res->GetLocaleServer()->getString("study_note", "KeeperStudy"), L"Find the keeper's logbook.");
  EXPECT_NE(room->GetItem("Book"), nullptr);
  std::vector<std::string> exits;
  for (const CSpyItem* exit : room->GetExits()) exits.push_back(exit->GetName());
  // The exits in the order the room lists them.
  EXPECT_EQ(exits, (std::vector<std::string>{"Clock", "Door"}));  // a close-up and a door
  // The whole demo room loads with no missing picture, no missing sound and no error logged.
  EXPECT_FALSE(log->contains("Cannot find image")) << log->text();
  EXPECT_FALSE(log->contains("Cannot find sound")) << log->text();
  EXPECT_FALSE(log->contains("Error")) << log->text();
  frame([&] { room->Render(); });
}

}  // namespace
}  // namespace room_test
