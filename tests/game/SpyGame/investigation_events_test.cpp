// The investigation's scripted events: which due event runs first, what each kind does to the
// personages, rooms, dialogs, score and state, and what a kind that cannot start leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/resources/res_fixture.h"
#include "investigation_fixture.h"
#include "memory_room_fixture.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/sound/a_sound.h"
#include "spy_fixture.h"
#include "video_encoders.h"

namespace {

using spy_test::id;
using testing_support::LogCapture;

// A room in memory that follows the current personage; its updates for the personage are counted as
// hint-list rebuilds.
class EventRoom : public memory_room::OpenRoom {
 public:
  // The room starts in RoomPlaying with the fixture's personages manager, so it counts as the room
  // being played.
  EventRoom(const std::string& name, CPersonagesManager* personages) : memory_room::OpenRoom(name) {
    m_personagesManager = personages;
    m_state = RoomPlaying;
  }
};

// The evidence box with items hidden until their evidence is found.
class EventBox : public memory_room::Open<CInvDockets> {
 public:
  EventBox() : Open("Box") {}
  // Hidden items are the ones CountUnopenedItems counts, which the closing tests rely on.
  void addHidden(const std::string& name) { add(name, {0.0f, 0.0f})->SetVisible(false); }
};

// The global map in memory, ready to be entered, with doors to the locations.
class EventMap : public memory_room::Open<CGlobalMap> {
 public:
  // The map is given both managers and set to RoomReady, so a door's UseRoom can be resolved and
  // the map entered.
  EventMap(CRoomsManager* rooms, CPersonagesManager* personages) : Open("Map") {
    m_roomsManager = rooms;
    m_personagesManager = personages;
    m_state = RoomReady;
  }
  // A door item leading to the room.
  void addLocation(const std::string& name, const std::string& room) {
    // Builds a one-section items file in memory whose UseRoom names the room the door leads to.
    const std::string text = "[" + name + "]\nUseRoom=" + room + "\n";
    aOptionsFile ini;
    ini.LoadMemory(text.data(), text.size(), "items.ini");
    // First selects that single section before OneTimeInit reads it.
    ini.First();
    auto door = std::make_unique<CSpyItemDoor>();
    // The ident is built from the map's own room name, so id("Map", doorName) finds the door's
    // item info.
    door->Init(ItemIdent::ItemIdentFromNames(m_roomName, name), m_roomsManager, &m_itemManager, nullptr);
    door->OneTimeInit(ini);
    // The pointer is released only when the item manager accepts the door; otherwise the
    // unique_ptr deletes it.
    if (m_itemManager.AddItem(door.get())) door.release();
  }
};

// The investigation with the navigation it calls recorded instead of carried out.
class EventsInvestigation : public CInvestigation {
 public:
  // Returns jumpMade, so a test can make a jump fail and see what the event does then.
  bool JumpToRoom(const std::string& name, bool zoom) override {
    calls.push_back("jump " + name + (zoom ? " zoom" : ""));
    return jumpMade;
  }
  // The state is set to InvOnMap so that later checks see the map visit.
  void GoToGlobalMap() override {
    calls.push_back("map");
    m_state = InvOnMap;
  }
  // The manager still selects the personage, so the current personage really changes.
  void SelectPersonage(const std::string& name) override {
    calls.push_back("select " + name);
    m_personagesManager->SelectPersonage(name);
  }
  // InvLinked is set here, yet the closing tests expect InvClosed, so the close event must set its
  // state after calling Exit.
  void Exit() override {
    calls.push_back("exit");
    m_state = InvLinked;
  }

  std::vector<std::string> calls;
  bool jumpMade = true;

  using CInvestigation::AddScore;
  using CInvestigation::m_backStack;
  using CInvestigation::m_evidenceBox;
  using CInvestigation::m_globalMap;
  using CInvestigation::m_lastLocation;
  using CInvestigation::m_mapAllowed;
  using CInvestigation::m_resManager;
  using CInvestigation::m_savedState;
  using CInvestigation::m_soundDialogShow;
  using CInvestigation::m_state;
};

class InvestigationEventsTest : public res_test::ResTest {
 protected:
  // Rooms Hall (Key, a quest item; Vase and Lamp, visible; Note, hidden) and Yard; personages Anna
  // (current, with the investigation task Vase) and Bob, who is not active yet; Anna playing in Hall.
  void SetUp() override {
    ResTest::SetUp();
    // The dialogs are initialised before the panel is shown or bound to any inventory.
    dialogs.InitAll();
    hall = room("Hall");
    yard = room("Yard");
    // Key is a quest item, Vase and Lamp are visible, and Note is hidden by its Visible=0.
    spy_test::addItems(world.rooms, "Hall", "[Key]\nIsQuestItem=Inventory\n[Vase]\n[Lamp]\n[Note]\nVisible=0\n");
    // ResetAll applies each item's loaded settings, including Note's hidden state.
    hall->GetItemManager().ResetAll();
    ASSERT_TRUE(world.create("Anna, Bob", "Anna"));
    // Anna's investigation task is to pick Vase and Bob's is to click Lamp; both are read from the
    // "Case" room folder.
    testing_support::writeFile(world.dir.file("Anna.ai"), "[INVESTIGATION]\nMustPickItems=Vase\n");
    testing_support::writeFile(world.dir.file("Bob.ai"), "[INVESTIGATION]\nMustClickItems=Lamp\n");
    world.get("Anna").LoadRoomAiData(world.dir.path(), "Case");
    world.get("Bob").LoadRoomAiData(world.dir.path(), "Case");
    // Reset(false) runs after the AI data is loaded, so the task lists include it.
    world.manager.Reset(false);
    // Each personage's inventory gets the panel and the rooms, so items can pass between
    // personages later.
    for (const auto& personage : world.manager.GetPersonages())
      personage->GetInventory().Init(personage->GetName(), &dialogs.GetPanel(), &world.rooms);

    inv.SetName("Lighthouse");
    inv.SetFolder(world.dir.path());
    inv.SetInGameDialogs(&dialogs);
    inv.SetRoomsManager(&world.rooms);
    inv.SetPersonagesManager(&world.manager);
    // This borrowed pointer to the fixture's resources is cleared again in TearDown.
    inv.m_resManager = res.get();
    // The events manager points back to the investigation that processes its events.
    inv.GetEventsManager().SetInvestigation(&inv);
    inv.SetCurrentRoom(hall);
    // Setting the state directly puts the case in play without the usual start.
    inv.m_state = InvPlaying;
    panel().Show();
  }
  void TearDown() override {
    // The investigation outlives the resource manager.
    inv.m_resManager = nullptr;
    ResTest::TearDown();
  }

  // The room is registered in the rooms manager's map under its name, and its events manager is
  // linked to the investigation.
  EventRoom* room(const std::string& name) {
    auto made = std::make_shared<EventRoom>(name, &world.manager);
    made->GetEventsManager().SetInvestigation(&inv);
    world.rooms.GetRooms()[name] = made;
    return made.get();
  }
  // Writes the text as an events file and adds its events to the investigation's manager, or to the
  // room's when one is given.
  void events(const std::string& text, CRoomBase* owner = nullptr) {
    // Successive calls rewrite the same file, so AddEvents must read it at once for earlier events
    // to survive.
    const std::string path = world.dir.file((owner ? owner->GetName() : std::string("case")) + "_events.ini");
    testing_support::writeFile(path, text);
    (owner ? owner->GetEventsManager() : inv.GetEventsManager()).AddEvents(path);
  }
  // The only event of the text, processed with the group "Lighthouse".
  bool process(const std::string& text) {
    events(text);
    // back() is the event just added; events from earlier calls stay in the manager but are not
    // rerun.
    CSpyEventBase* event = inv.GetEventsManager().GetEvents().back().get();
    // ProcessEvent skips RunNextEvent's choice of the due event and takes the text group as an
    // argument.
    return inv.ProcessEvent(event, "Lighthouse");
  }

  CDialogSpyGamePanel& panel() { return dialogs.GetPanel(); }
  CSpyItem* item(const std::string& name) { return hall->item(name); }
  CPersonage& anna() { return world.get("Anna"); }
  CPersonage& bob() { return world.get("Bob"); }
  const CDialogMessage& message() const { return dialogs.GetDialogMessage(); }

  spy_test::World world;
  CInGameDialogs dialogs;
  EventsInvestigation inv;
  EventRoom* hall = nullptr;
  EventRoom* yard = nullptr;
};

// ---- Taking the next event ----

TEST_F(InvestigationEventsTest, TheRoomsDueEventRunsBeforeTheInvestigations) {
  events("[ShowMessage]\nTextId=case_text\n");
  events("[ShowMessage]\nTextId=hall_text\n", hall);

  // The hall's event runs first even though it was added after the investigation's.
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(message().GetTextId(), "hall_text");
  EXPECT_EQ(message().GetGroup(), "Hall");  // a room's event speaks in the room's texts
  EXPECT_TRUE(hall->GetEventsManager().GetEvents()[0]->IsDone());
  EXPECT_FALSE(inv.GetEventsManager().GetEvents()[0]->IsDone());

  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(message().GetTextId(), "case_text");
  EXPECT_EQ(message().GetGroup(), "Lighthouse");
  // The current event is the one run last, here the investigation's.
  EXPECT_EQ(inv.GetCurrentEvent(), inv.GetEventsManager().GetEvents()[0].get());
  // Both events are done, so nothing is left to run.
  EXPECT_FALSE(inv.RunNextEvent());
}

TEST_F(InvestigationEventsTest, WithoutACurrentRoomOnlyTheInvestigationsEventsRun) {
  events("[ShowMessage]\nTextId=hall_text\n", hall);
  events("[ShowMessage]\nTextId=case_text\n");
  inv.SetCurrentRoom(nullptr);
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(message().GetTextId(), "case_text");
  EXPECT_FALSE(inv.RunNextEvent());
  // The hall's event was never taken, because no room was current.
  EXPECT_FALSE(hall->GetEventsManager().GetEvents()[0]->IsDone());
}

TEST_F(InvestigationEventsTest, AnEventOfNoKnownKindIsTakenOnceAndReportsFalse) {
  events("[EventBase]\n[ShowMessage]\nTextId=later\n");
  // The unknown kind reports false but is still marked done, so the following call moves on to
  // ShowMessage.
  EXPECT_FALSE(inv.RunNextEvent());
  EXPECT_TRUE(inv.GetEventsManager().GetEvents()[0]->IsDone());
  EXPECT_EQ(message().GetTextId(), "");
  EXPECT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(message().GetTextId(), "later");
  // A null event is refused.
  EXPECT_FALSE(inv.ProcessEvent(nullptr, "Lighthouse"));
}

// ---- Score ----

struct ScoreCase {
  const char* section;
  int32_t added;
};

// Names each parameterised case after its events section.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.section; }

class ScoreStepTest : public InvestigationEventsTest, public testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreStepTest, EveryScoringKindAddsItsScoreExceptInARoomWithoutScore) {
  panel().SetScore(100);
  ASSERT_TRUE(process(GetParam().section));
  EXPECT_EQ(panel().GetScore(), 100 + GetParam().added);

  // The same event in a room that counts no score.
  hall->m_skipCounter = 1;
  panel().SetScore(100);
  // The same event is processed a second time; ProcessEvent runs it again even though it ran
  // before.
  ASSERT_TRUE(inv.ProcessEvent(inv.GetEventsManager().GetEvents().back().get(), "Lighthouse"));
  EXPECT_EQ(panel().GetScore(), 100);
}

// A negative AddScore subtracts from the score, and every kind with an AddScore key adds it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScoreStepTest,
    testing::Values(ScoreCase{"[AddScore]\nAddScore=25\n", 25}, ScoreCase{"[AddScore]\nAddScore=-30\n", -30},
                    ScoreCase{"[ShowMessage]\nTextId=t\nAddScore=5\n", 5},
                    ScoreCase{"[MagicStarsChanger]\nItems=Hall:Vase\nShowStars=1\nAddScore=7\n", 7},
                    ScoreCase{"[EventForItem]\nShowItem=Hall:Note\nAddScore=9\n", 9},
                    ScoreCase{"[SetTaskCompleted]\nTaskItem=Hall:Vase\nActionType=Pick\nAddScore=11\n", 11}));

TEST_F(InvestigationEventsTest, TheMessageOfAnEventClosesByItself) {
  ASSERT_TRUE(process("[ShowMessage]\nTextId=note_text\n"));
  EXPECT_TRUE(message().IsVisible());
  EXPECT_TRUE(message().IsAutoCloseOn());
  // The message closes after the dialogs' MessageSeconds, and the investigation does not wait on
  // it.
  EXPECT_EQ(message().GetAutoCloseTime(), CInGameDialogs::MessageSeconds);
  EXPECT_EQ(inv.GetState(), InvPlaying);
}

TEST_F(InvestigationEventsTest, PanelTextSpeaksInTheInvestigationsTextsAndAnEmptyIdShowsNothing) {
  // An empty text id shows no message at all.
  inv.ShowPanelText("");
  EXPECT_FALSE(message().IsVisible());
  inv.ShowPanelText("hint_text");
  EXPECT_TRUE(message().IsVisible());
  EXPECT_EQ(message().GetGroup(), "Lighthouse");
  EXPECT_TRUE(message().IsAutoCloseOn());
}

// ---- Tasks and items ----

struct ActionCase {
  const char* action;
  // The expected picked, clicked and used marks for the task item.
  uint8_t picked, clicked, used;
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.action; }

class SetTaskCompletedTest : public InvestigationEventsTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(SetTaskCompletedTest, TheActionIsRecordedAndTheRoomSoundAndScoreFollowWhateverTheAction) {
  // Loads the task_done sound into the common group, so the event's Sound key can find it.
  aSound* done = commonSound("task_done");
  panel().SetScore(0);
  const int rebuilds = hall->rebuilds;
  ASSERT_TRUE(process(std::string("[SetTaskCompleted]\nTaskItem=Hall:Vase\nActionType=") + GetParam().action +
                      "\nSound=task_done\nAddScore=15\n"));
  // Anna's first investigation task is the one from Anna.ai, and Vase is its first item.
  const RoomTaskItem& entry = anna().GetInvTasks()[0].GetItems()[0];
  EXPECT_EQ(entry.picked, GetParam().picked);
  EXPECT_EQ(entry.clicked, GetParam().clicked);
  EXPECT_EQ(entry.used, GetParam().used);
  EXPECT_EQ(hall->rebuilds, rebuilds + 1);
  EXPECT_TRUE(done->IsPlaying());
  EXPECT_EQ(panel().GetScore(), 15);
}

// Action names are matched case by case: "pick" and "Shake" mark nothing, yet the rebuild, the
// sound and the score still happen.
INSTANTIATE_TEST_SUITE_P(Actions, SetTaskCompletedTest,
                         testing::Values(ActionCase{"Pick", 1, 0, 0}, ActionCase{"Click", 0, 1, 0},
                                         ActionCase{"Use", 0, 0, 1}, ActionCase{"pick", 0, 0, 0},
                                         ActionCase{"Shake", 0, 0, 0}));

TEST_F(InvestigationEventsTest, EventForItemWithoutPictureHidesShowsAndScoresAtOnce) {
  panel().SetScore(0);
  const int rebuilds = hall->rebuilds;
  // Without NPC_Image the event applies at once, and the hide and the show each rebuild the room,
  // giving two rebuilds.
  ASSERT_TRUE(process("[EventForItem]\nHideItem=Hall:Vase\nShowItem=Hall:Note\nAddScore=4\n"));
  EXPECT_FALSE(item("Vase")->IsVisible());
  EXPECT_TRUE(item("Note")->IsVisible());
  EXPECT_EQ(hall->rebuilds, rebuilds + 2);
  EXPECT_EQ(panel().GetScore(), 4);
  EXPECT_EQ(inv.GetState(), InvPlaying);
}

TEST_F(InvestigationEventsTest, MissingItemsOfAnEventAreSkipped) {
  LogCapture log;
  panel().SetScore(0);
  // Ghost is not in Hall and Cellar is not a room; both are logged and skipped, while the score is
  // still added.
  ASSERT_TRUE(process("[EventForItem]\nHideItem=Hall:Ghost\nShowItem=Cellar:Note\nAddScore=2\n"));
  EXPECT_TRUE(log.contains("Ghost"));
  EXPECT_TRUE(log.hasLine("CRoomManager::GetRoom(). Cannot find room: Cellar"));
  // Note stays hidden because the show named the Cellar room, not Hall.
  EXPECT_FALSE(item("Note")->IsVisible());
  EXPECT_EQ(panel().GetScore(), 2);
}

TEST_F(InvestigationEventsTest, MagicStarsSwitchOnEveryNamedItemThatExists) {
  // Ghost is skipped without stopping the list; Key, which is not named, keeps its stars off.
  ASSERT_TRUE(process("[MagicStarsChanger]\nItems=Hall:Vase, Hall:Ghost, Hall:Lamp\nShowStars=1\n"));
  EXPECT_TRUE(item("Vase")->HasMagicStars());
  EXPECT_TRUE(item("Lamp")->HasMagicStars());
  EXPECT_FALSE(item("Key")->HasMagicStars());
}

TEST_F(InvestigationEventsTest, DelFromInventoryRemovesByItemName) {
  anna().GetInventory().AddItem(item("Key"));
  // Items are named without their room; Ghost is in no inventory and is ignored.
  ASSERT_TRUE(process("[DelFromInventory]\nDelItems=Key, Ghost\n"));
  EXPECT_FALSE(anna().GetInventory().HasItem("Key"));
}

TEST_F(InvestigationEventsTest, ChangeVisibleTasksHidesAndShowsThenUpdatesTheRoom) {
  const int rebuilds = hall->rebuilds;
  // Hiding an investigation task also rebuilds the current room once.
  ASSERT_TRUE(process("[ChangeVisibleTasks]\nHideInvTasks=Vase\n"));
  EXPECT_FALSE(anna().GetInvTasks()[0].IsVisible());
  EXPECT_EQ(hall->rebuilds, rebuilds + 1);
  ASSERT_TRUE(process("[ChangeVisibleTasks]\nShowInvTasks=Vase\n"));
  EXPECT_TRUE(anna().GetInvTasks()[0].IsVisible());

  // Room tasks are named room:task; shown ones move to the end when asked.
  world.script("Anna", "Hall", "[ROOM]\nMustPickItems=Lamp, Vase\n");
  world.manager.Reset(false);
  auto hallTasks = [&] { return spy_test::names(anna().GetRoomInfoConst("Hall")->taskList); };
  ASSERT_EQ(hallTasks(), (std::vector<std::string>{"Lamp", "Vase"}));
  // Vase is at index 1 of the Hall task list.
  ASSERT_TRUE(process("[ChangeVisibleTasks]\nHideRoomTasks=Hall:Vase\n"));
  EXPECT_FALSE(anna().GetRoomInfoConst("Hall")->taskList[1].IsVisible());
  // Showing Lamp with MoveShowTaskToBottom moves it after Vase.
  ASSERT_TRUE(process("[ChangeVisibleTasks]\nShowRoomTasks=Hall:Lamp\nMoveShowTaskToBottom=1\n"));
  EXPECT_EQ(hallTasks(), (std::vector<std::string>{"Vase", "Lamp"}));
}

TEST_F(InvestigationEventsTest, ChangePersonageInfoNamesARoomEitherWayRound) {
  struct Case {
    const char* item;
    const char* room;
  };
  // The room may be named before or after the ROOM keyword; Yard is a room other than the current
  // one.
  for (const Case& c : {Case{"Hall:ROOM", "Hall"}, Case{"ROOM:Hall", "Hall"}, Case{"Yard:ROOM", "Yard"}}) {
    SCOPED_TRACE(c.item);
    const int rebuilds = hall->rebuilds;
    ASSERT_TRUE(process(std::string("[ChangePersonageInfo]\nItem=") + c.item +
                        "\nTypeInfo=EnterToRoom\nNewInfo=new_text\n"));
    EXPECT_EQ(anna().GetRoomInfoConst(c.room)->curEnterEvent, "new_text");
    // Only a change for the current room updates it.
    EXPECT_EQ(hall->rebuilds, rebuilds + (std::string(c.room) == "Hall" ? 1 : 0));
  }
}

TEST_F(InvestigationEventsTest, ChangePersonageInfoOfAnItemForAnotherPersonage) {
  // ForPersonage sends the change to Bob's item infos, and Anna gains no entry.
  ASSERT_TRUE(process("[ChangePersonageInfo]\nForPersonage=Bob\nItem=Hall:Lamp\nTypeInfo=About\nNewInfo=lamp_text\n"));
  EXPECT_EQ(bob().GetItemInfos().at(id("Hall", "Lamp")).about, "lamp_text");
  EXPECT_EQ(anna().GetItemInfos().count(id("Hall", "Lamp")), 0u);
  // An unknown personage changes nothing and the event is still handled.
  EXPECT_TRUE(process("[ChangePersonageInfo]\nForPersonage=Zed\nItem=Hall:Lamp\nTypeInfo=About\nNewInfo=x\n"));
}

TEST_F(InvestigationEventsTest, AddISpyToTaskDrawsForTheCurrentRoom) {
  // Three Coin items are added to Hall and the I-spy pool for Hall is built from them.
  spy_test::addItems(world.rooms, "Hall", spy_test::iSpyItems("Coin", 3, 0));
  world.manager.BuildISpyPool("Hall");
  world.script("Anna", "Hall", "[ROOM]\nISpyDiffLevel=0\n");
  const int rebuilds = hall->rebuilds;
  // ISpyCount=2 draws two I-spy tasks for the current room and rebuilds it once.
  ASSERT_TRUE(process("[AddISpyToTask]\nISpyCount=2\n"));
  EXPECT_EQ(anna().GetRoomInfoConst("Hall")->iSpyTasks.size(), 2u);
  EXPECT_EQ(hall->rebuilds, rebuilds + 1);
}

// ---- Jumps ----

TEST_F(InvestigationEventsTest, AJumpThatIsNotMadeStillCountsAsHandled) {
  // Cellar is not a room and the jump is made to fail, so BackDisable and MapDisable are not
  // applied.
  events("[JumpToRoom]\nJumpRoomName=Cellar\nBackDisable=1\nMapDisable=1\n[ShowMessage]\nTextId=next\n");
  inv.jumpMade = false;
  inv.m_mapAllowed = true;
  inv.m_backStack.push_back(yard);
  // A failed jump still reports true.
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(inv.calls, std::vector<std::string>{"jump Cellar"});
  EXPECT_TRUE(inv.IsMapAllowed());
  EXPECT_EQ(inv.GetBackStack().size(), 1u);
  // The loop of due events goes on.
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(message().GetTextId(), "next");
}

TEST_F(InvestigationEventsTest, AJumpMadeSetsTheMapAndTheBackButton) {
  struct Case {
    const char* keys;
    bool withMap;
    const char* call;
    bool mapAllowed, backCleared, mapEnabled;
  };
  // CloseUpMode asks for a zoomed jump, MapDisable forbids and disables the map, and BackDisable
  // clears the back stack and hides its button.
  const Case cases[] = {
      {"CloseUpMode=1\n", true, "jump Yard zoom", true, false, true},
      {"MapDisable=1\n", true, "jump Yard", false, false, false},
      {"BackDisable=1\n", true, "jump Yard", true, true, true},
      {"", false, "jump Yard", true, false, false},  // without a map its button stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    inv.calls.clear();
    // Each case starts from a one-room back stack, a forbidden map, a disabled map button and a
    // visible back button, so each key's effect shows.
    inv.m_backStack = {yard};
    inv.m_mapAllowed = false;
    // Only whether a global map is set matters here, so yard serves as one.
    inv.m_globalMap = c.withMap ? yard : nullptr;
    panel().SetControlEnabled(CDialogSpyGamePanel::Map, false);
    panel().SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, true);
    ASSERT_TRUE(process(std::string("[JumpToRoom]\nJumpRoomName=Yard\n") + c.keys));
    EXPECT_EQ(inv.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(inv.IsMapAllowed(), c.mapAllowed);
    EXPECT_EQ(inv.GetBackStack().empty(), c.backCleared);
    EXPECT_EQ(panel().IsControlVisible(CDialogSpyGamePanel::BackBtnPanel), !c.backCleared);
    EXPECT_EQ(panel().IsControlEnabled(CDialogSpyGamePanel::Map), c.mapEnabled);
  }
}

// ---- Personage changes ----

TEST_F(InvestigationEventsTest, ChangePersonagesWithoutCallChangesAtOnceAndEntersTheRoomAgain) {
  // Without a ringtone or call text the change is made at once: Anna quits, Bob is selected, and
  // Hall is left and entered again.
  ASSERT_TRUE(process("[ChangePersonages]\nQuitPersonages=Anna\nNewPersonages=Bob\nIsGoToMap=0\n"));
  EXPECT_EQ(world.manager.GetActivePersonages(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(inv.calls, std::vector<std::string>{"select Bob"});
  EXPECT_EQ(world.manager.GetCurrentPersonage(), &bob());
  EXPECT_EQ(hall->GetState(), RoomPlaying);  // left and entered again, now for Bob
  EXPECT_EQ(hall->GetPersonage(), &bob());
  EXPECT_EQ(inv.GetState(), InvPlaying);
  // The saved state is InvPlaying as well, since nothing waits.
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
}

TEST_F(InvestigationEventsTest, AnEmptyNewPersonagesListKeepsTheCurrentPersonage) {
  // With no NewPersonages nobody is selected and the room is not left.
  ASSERT_TRUE(process("[ChangePersonages]\nIsGoToMap=0\n"));
  EXPECT_TRUE(inv.calls.empty());
  EXPECT_EQ(world.manager.GetCurrentPersonage(), &anna());
  EXPECT_EQ(inv.GetState(), InvPlaying);
}

TEST_F(InvestigationEventsTest, WithoutAGlobalMapGoingToTheMapIsTakenAsOff) {
  // IsGoToMap is on by default; with no map the player would be left outside every room.
  ASSERT_TRUE(process("[ChangePersonages]\nNewPersonages=Bob\n"));
  EXPECT_EQ(inv.calls, std::vector<std::string>{"select Bob"});
  EXPECT_EQ(hall->GetState(), RoomPlaying);
  EXPECT_EQ(inv.GetState(), InvPlaying);

  inv.calls.clear();
  // With a map the new personage is selected first, then the map is visited, which leaves Hall in
  // RoomReady.
  inv.m_globalMap = yard;
  ASSERT_TRUE(process("[ChangePersonages]\nNewPersonages=Anna\n"));
  EXPECT_EQ(inv.calls, (std::vector<std::string>{"select Anna", "map"}));
  EXPECT_EQ(hall->GetState(), RoomReady);
  EXPECT_EQ(inv.GetState(), InvOnMap);
}

TEST_F(InvestigationEventsTest, ItemsAndFinishedTasksPassBetweenPersonagesWithALineForEachMissingPart) {
  anna().GetInventory().AddItem(item("Key"));
  LogCapture log;
  // SendItemsList entries read from:item>to, and SendFinishedTasks entries read personage:task.
  ASSERT_TRUE(process(
      "[ChangePersonages]\nNewPersonages=Bob\nIsGoToMap=0\n"
      "SendItemsList=Anna:Key>Bob, Anna:Coin>Bob, Zed:Key>Yan\n"
      "SendFinishedTasks=Bob:Lamp, Bob:Nothing, Zed:Lamp\n"));
  EXPECT_FALSE(anna().GetInventory().HasItem("Key"));
  EXPECT_TRUE(bob().GetInventory().HasItem("Key"));
  EXPECT_TRUE(log.hasLine("CInvestigation::FrameMove(). Change personage event, item 'Coin' not exist!"));
  EXPECT_TRUE(log.hasLine("CInvestigation::OnEventChangePersonages(). Personage 'Zed' not exist!"));
  EXPECT_TRUE(log.hasLine("CInvestigation::OnEventChangePersonages(). Personage 'Yan' not exist!"));
  // Zed is logged twice, once in the items list and once in the tasks list; in Zed:Key>Yan both
  // names are checked and both are logged.
  EXPECT_EQ(log.countLines("CInvestigation::OnEventChangePersonages(). Personage 'Zed' not exist!"), 2u);
  // Bob's Lamp task is marked complete by the list.
  EXPECT_TRUE(bob().GetInvTasks()[0].IsComplete());
  EXPECT_TRUE(log.hasLine("CInvestigation::OnEventChangePersonages(). Personage 'Bob', task 'Nothing' not exist!"));
}

TEST_F(InvestigationEventsTest, OnlyAChangePersonagesEventIsApplied) {
  // The current event is a ShowMessage, so neither applying a change of personages nor applying an
  // event result does anything.
  process("[ShowMessage]\nTextId=t\n");
  inv.OnEventChangePersonages();
  inv.ApplyEventResult();
  EXPECT_TRUE(inv.calls.empty());
  EXPECT_EQ(hall->GetState(), RoomPlaying);
}

// ---- Closing ----

TEST_F(InvestigationEventsTest, ClosingWithUnopenedEvidenceWarnsAndStillCloses) {
  // Two hidden items and one visible item make the warning report 2.
  auto box = std::make_shared<EventBox>();
  box->addHidden("Letter");
  box->addHidden("Photo");
  box->add("Ticket", {0.0f, 0.0f});
  inv.m_evidenceBox = box.get();
  LogCapture log;
  ASSERT_TRUE(process("[InvestigationClose]\n"));
  EXPECT_TRUE(log.hasLine("Warning, remain not opened '2' items in evidence box!"));
  EXPECT_EQ(inv.calls, std::vector<std::string>{"exit"});
  EXPECT_EQ(inv.GetState(), InvClosed);
}

TEST_F(InvestigationEventsTest, ClosingWithEverythingOpenedOrWithoutBoxSaysNothing) {
  auto box = std::make_shared<EventBox>();
  box->add("Ticket", {0.0f, 0.0f});
  // The warning is not logged for a box whose only item is visible, nor when there is no box.
  for (CRoomBase* evidence : {static_cast<CRoomBase*>(box.get()), static_cast<CRoomBase*>(nullptr)}) {
    inv.m_evidenceBox = evidence;
    LogCapture log;
    ASSERT_TRUE(process("[InvestigationClose]\n"));
    EXPECT_FALSE(log.contains("remain not opened"));
    EXPECT_EQ(inv.GetState(), InvClosed);
  }
}

// ---- Map ----

TEST_F(InvestigationEventsTest, LocationFinishTakesTheLastLocationOffTheMap) {
  struct Case {
    const char* keys;
    bool changed, locked;
  };
  const Case cases[] = {
      {"", true, true},                                // disabled: shown locked
      {"HideOnMap=1\n", true, false},                 // hidden, asked after, wins
      {"DisableOnMap=0\nHideOnMap=1\n", true, false},  // hidden
      {"DisableOnMap=0\n", false, false},
  };
  // The map lives on the stack, so the investigation's pointer to it is cleared at the end.
  EventMap map(&world.rooms, &world.manager);
  inv.m_globalMap = &map;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case has its own location and door, so item infos from earlier cases do not interfere.
    const std::string location = "Place" + std::to_string(++n);
    map.addLocation("Door" + std::to_string(n), location);
    // m_lastLocation selects the door whose UseRoom leads there.
    inv.m_lastLocation = location;
    // The state is reset because each event leaves InvLocationFinished behind.
    inv.m_state = InvPlaying;
    ASSERT_TRUE(process(std::string("[LocationFinish]\nTextId=done_text\n") + c.keys));
    const ItemIdent door = id("Map", "Door" + std::to_string(n));
    // The plain DisableOnMap=0 case records no item info for the door at all.
    EXPECT_EQ(anna().GetItemInfos().count(door), c.changed ? 1u : 0u);
    EXPECT_EQ(anna().IsUseToNone(door), c.locked);
    EXPECT_EQ(inv.GetState(), InvLocationFinished);
    EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  }
  inv.m_globalMap = nullptr;
}

// ---- Kinds that wait ----

struct ModalCase {
  const char* section;
  int32_t state;
  // Whether the room is left, the panel hidden and the dialog-show sound played.
  bool roomLeft, panelHidden, dialogSound;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.section; }

class ModalKindTest : public InvestigationEventsTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalKindTest, TheEventWaitsInItsStateAndRemembersThePlayState) {
  // The dialog-show sound the dialog kinds play when they open.
  inv.m_soundDialogShow = commonSound("dialog_show");
  events(GetParam().section);
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(inv.GetState(), GetParam().state);
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  // The state reads the event again when it ends.
  EXPECT_EQ(inv.GetCurrentEvent(), inv.GetEventsManager().GetEvents()[0].get());
  // Comics, clips and a win leave the room, while comics and clips also hide the panel.
  EXPECT_EQ(hall->GetState(), GetParam().roomLeft ? RoomReady : RoomPlaying);
  EXPECT_EQ(panel().IsVisible(), !GetParam().panelHidden);
  EXPECT_EQ(inv.m_soundDialogShow->IsPlaying(), GetParam().dialogSound);
}

// The second win names IsGoToMap without any global map, so no map visit is made.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ModalKindTest,
    testing::Values(
        ModalCase{"[NpcItemIdent]\nTextId=who\nNPC_Image=npc\nShowItem=Hall:Lamp\n", InvItemIdent, false, false, true},
        ModalCase{"[EventForItem]\nNPC_Image=npc\nTextId=t\nShowItem=Hall:Note\n", InvEventForItem, false, false, true},
        ModalCase{"[EventForComics]\nComicsName=intro\nComicsMusic=Theme:night\n", InvComics, true, true, false},
        ModalCase{"[PlayClip]\nClipFile=storm\nAnimFile=wave\nStopMusicAtStart=1\n", InvClip, true, true, false},
        ModalCase{"[SearchFinish]\nLocation=Hall\nTextId=found\n", InvSearchFinished, false, false, true},
        ModalCase{"[LocationFinish]\nTextId=done\n", InvLocationFinished, false, false, true},
        ModalCase{"[InvestigationWin]\nIsEndGame=1\n", InvCompleteEffect, true, false, false},
        // Without a global map going there is taken as off.
        ModalCase{"[InvestigationWin]\nIsGoToMap=1\n", InvCompleteEffect, true, false, false}));

TEST_F(InvestigationEventsTest, ItemIdentificationPresentsTheItemAndTakesTheOneGiven) {
  anna().GetInventory().AddItem(item("Key"));
  LogCapture log;
  ASSERT_TRUE(process("[NpcItemIdent]\nTextId=who\nNPC_Image=npc\nShowItem=Hall:Lamp\nItemInInventory=Key\n"
                      "IsDelItem=1\n"));
  CDialogItemIdent& dialog = dialogs.GetItemIdent();
  EXPECT_TRUE(dialog.IsVisible());
  // The text id is missing from the texts, so the locale server's not-found string is shown as it
  // stands.
  EXPECT_EQ(dialog.GetText(), L"String 'who' not found!");
  EXPECT_EQ(dialog.GetNpcImage(), nullptr);  // not loaded: the image manager says so
  EXPECT_TRUE(log.contains("npc"));
  // The ShowItem item becomes the identified item, and IsDelItem removes the given Key from the
  // inventory.
  EXPECT_EQ(inv.GetIdentifiedItem(), item("Lamp"));
  EXPECT_FALSE(anna().GetInventory().HasItem("Key"));

  // Without IsDelItem the inventory keeps the item; without ShowItem nothing is presented.
  anna().GetInventory().AddItem(item("Key"));
  ASSERT_TRUE(process("[NpcItemIdent]\nTextId=who\nNPC_Image=npc\nItemInInventory=Key\n"));
  EXPECT_TRUE(anna().GetInventory().HasItem("Key"));
  // With no ShowItem the identified item is reset to null.
  EXPECT_EQ(inv.GetIdentifiedItem(), nullptr);
}

TEST_F(InvestigationEventsTest, EventForItemWithPictureAppliesItsResultOnlyWhenAsked) {
  panel().SetScore(0);
  // With an NPC picture the dialog opens and the show and the score wait.
  ASSERT_TRUE(process("[EventForItem]\nNPC_Image=npc\nTextId=t\nShowItem=Hall:Note\nAddScore=3\n"));
  EXPECT_TRUE(dialogs.GetEventForItem().IsVisible());
  EXPECT_FALSE(item("Note")->IsVisible());
  EXPECT_EQ(panel().GetScore(), 0);
  // ApplyEventResult carries out the waiting show and score.
  inv.ApplyEventResult();
  EXPECT_TRUE(item("Note")->IsVisible());
  EXPECT_EQ(panel().GetScore(), 3);
}

TEST_F(InvestigationEventsTest, FinishedDialogsShowTheirTextOrNone) {
  // Loads the text "found" into the Lighthouse group.
  res->GetLocaleServer()->loadFile(text("case.txt", "found \"All found.\"\n"), "Lighthouse");
  ASSERT_TRUE(process("[SearchFinish]\nLocation=Hall\nTextId=found\n"));
  EXPECT_EQ(dialogs.GetSearchFinish().GetText(), L"All found.");
  EXPECT_TRUE(dialogs.GetSearchFinish().IsVisible());
  // Without a TextId the dialog opens with an empty text.
  ASSERT_TRUE(process("[SearchFinish]\nLocation=Hall\n"));
  EXPECT_EQ(dialogs.GetSearchFinish().GetText(), L"");
  ASSERT_TRUE(process("[LocationFinish]\n"));
  EXPECT_EQ(dialogs.GetLocFinish().GetText(), L"");
  EXPECT_TRUE(dialogs.GetLocFinish().IsVisible());
}

TEST_F(InvestigationEventsTest, AWinStartsTheCompleteEffectAfterGoingToTheMap) {
  inv.m_globalMap = yard;
  // The map is visited before the effect starts, so the saved state is InvOnMap, and IsEndGame
  // starts the final version.
  ASSERT_TRUE(process("[InvestigationWin]\nIsGoToMap=1\nIsEndGame=1\n"));
  EXPECT_EQ(inv.calls, std::vector<std::string>{"map"});
  EXPECT_EQ(hall->GetState(), RoomPlaying);  // the map's visit leaves the room, not the event
  EXPECT_EQ(inv.GetState(), InvCompleteEffect);
  EXPECT_EQ(inv.GetSavedState(), InvOnMap);
  EXPECT_TRUE(dialogs.GetCompleteEffect().IsPlaying());
  EXPECT_TRUE(dialogs.GetCompleteEffect().IsFinal());
}

TEST_F(InvestigationEventsTest, ChangePersonagesWithACallChangesWhenTheCallEnds) {
  // The call's text id is made of the prefix, the new personage and 1.
  res->GetLocaleServer()->loadFile(text("call.txt", "call_Bob_1 \"Come to the pier.\"\n"), "Lighthouse");
  aSound* ring = commonSound("ring");
  events("[ChangePersonages]\nTextIdPrefix=call\nQuitPersonages=Anna\nNewPersonages=Bob\nRingtone=ring\n"
         "IsGoToMap=0\n");
  // With a ringtone and call text the call rings, and no personage changes yet.
  ASSERT_TRUE(inv.RunNextEvent());
  EXPECT_EQ(inv.GetState(), InvPhoneCall);
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  EXPECT_TRUE(dialogs.GetPhoneRing().IsVisible());
  EXPECT_EQ(dialogs.GetPhoneRing().GetRightPersonage(), "Bob");
  EXPECT_TRUE(ring->IsPlaying());
  EXPECT_TRUE(inv.calls.empty());
  EXPECT_EQ(world.manager.GetActivePersonages(), std::vector<std::string>{"Anna"});
  EXPECT_EQ(hall->GetState(), RoomPlaying);

  // The call's end applies the change of the event still current.
  inv.OnEventChangePersonages();
  // The ring stops when the call ends.
  EXPECT_FALSE(ring->IsPlaying());
  EXPECT_EQ(inv.calls, std::vector<std::string>{"select Bob"});
  EXPECT_EQ(world.manager.GetActivePersonages(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(inv.GetState(), InvPlaying);
  EXPECT_EQ(hall->GetState(), RoomPlaying);
}

TEST_F(InvestigationEventsTest, APersonagesConversationWaitsInItsState) {
  // The conversation text for Bob uses the talk prefix.
  res->GetLocaleServer()->loadFile(text("talk.txt", "talk_Bob_1 \"Evening.\"\n"), "Lighthouse");
  ASSERT_TRUE(process("[PersonagesDialog]\nTextIdPrefix=talk\nDialogWithPersonages=Bob\n"));
  EXPECT_EQ(inv.GetState(), InvPersonagesDialog);
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  EXPECT_TRUE(dialogs.GetSpeakPersonages().IsVisible());
  EXPECT_EQ(dialogs.GetSpeakPersonages().GetNpcText(), L"Evening.");
}

TEST_F(InvestigationEventsTest, AFlashMovieThatStartsLeavesTheRoomAndHidesThePanel) {
  // Points the flash assign at the test folder, so FlashFile is looked up there.
  app.fileServer().setAssign("flash", dir.path());
  // Writes a small movie as intro.swf.
  const std::vector<uint8_t> movie = tools::encodeFlashMovie(800, 600, 10 << 8, 50, false);
  testing_support::writeFile(dir.file("intro.swf"), std::string(movie.begin(), movie.end()));
  ASSERT_TRUE(process("[PlayFlash]\nFlashFile=intro.swf\nMusicName=Theme:night\n"));
  EXPECT_NE(dialogs.GetFlashPlayer().GetPlayer(), nullptr);  // the movie runs (no window to show here)
  EXPECT_EQ(inv.GetState(), InvFlash);
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  EXPECT_EQ(hall->GetState(), RoomReady);
  EXPECT_FALSE(panel().IsVisible());
}

TEST_F(InvestigationEventsTest, AClipEventHandsItsSettingsToTheClipsPlayer) {
  // The clip's name, local music volume and restore flag reach the clips player.
  ASSERT_TRUE(process("[PlayClip]\nClipFile=storm\nMusicName=Theme:night\nLocalMusicVolume=0.3\n"
                      "RestoreMusicAtEnd=0\n"));
  const CDlgClipsPlayer& player = dialogs.GetClipsPlayer();
  EXPECT_EQ(player.GetClipName(), "storm");
  EXPECT_FLOAT_EQ(player.GetLocalMusicVolume(), 0.3f);
  EXPECT_FALSE(player.IsRestoreMusic());
  EXPECT_EQ(inv.GetState(), InvClip);
}

// ---- Kinds that do not start ----

TEST_F(InvestigationEventsTest, AConversationOrMovieThatDoesNotStartIsNotRetried) {
  // Neither the conversation text nor missing.swf exists, so each event fails to start.
  for (const char* section : {"[PersonagesDialog]\nTextIdPrefix=talk\nDialogWithPersonages=Bob\n",
                              "[PlayFlash]\nFlashFile=missing.swf\nMusicName=Theme:night\n"}) {
    SCOPED_TRACE(section);
    // The manager is cleared between the two cases.
    inv.GetEventsManager().Clear();
    events(std::string(section) + "[ShowMessage]\nTextId=after\n");
    // A kind that fails to start reports false, is marked done and leaves the room and the panel
    // as they were.
    EXPECT_FALSE(inv.RunNextEvent());
    EXPECT_TRUE(inv.GetEventsManager().GetEvents()[0]->IsDone());
    EXPECT_EQ(inv.GetState(), InvPlaying);
    EXPECT_EQ(hall->GetState(), RoomPlaying);
    EXPECT_TRUE(panel().IsVisible());
    ASSERT_TRUE(inv.RunNextEvent());
    EXPECT_EQ(message().GetTextId(), "after");
  }
}

TEST_F(InvestigationEventsTest, APhoneCallThatDoesNotStartChangesPersonagesAtOnceWithoutRinging) {
  aSound* ring = commonSound("ring");
  // No call text is loaded, so the call cannot start; the personage changes at once and nothing
  // rings.
  ASSERT_TRUE(process("[ChangePersonages]\nTextIdPrefix=call\nNewPersonages=Bob\nRingtone=ring\nIsGoToMap=0\n"));
  EXPECT_EQ(inv.calls, std::vector<std::string>{"select Bob"});
  EXPECT_FALSE(ring->IsPlaying());
  EXPECT_EQ(inv.GetState(), InvPlaying);
}

// ---- A case from its files ----

class CaseEventsTest : public investigation_test::InvestigationTest {};

TEST_F(CaseEventsTest, TheStartRoomsEventRunsAtEntryInTheRoomsTextsThenTheCasesInItsOwn) {
  investigation_test::CaseSpec spec = investigation_test::standardCase();
  spec.events = "[ShowMessage]\nTextId=case_welcome\n";
  write(spec);
  text("GameData/_Investigations/Case/Hall/_events.ini", "[ShowMessage]\nTextId=hall_task\n");
  LoadAll();
  // Start runs the start room's event at entry, so the hall's message is already shown in the Hall
  // group.
  Start();
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  const CDialogMessage& message = dialogs.GetDialogMessage();
  EXPECT_EQ(message.GetText(), L"Search the hall.");
  EXPECT_EQ(message.GetGroup(), "Hall");

  // The case's own event runs next, in the Case group, and after it none remain.
  ASSERT_TRUE(investigation.RunNextEvent());
  EXPECT_EQ(message.GetText(), L"Welcome to the case.");
  EXPECT_EQ(message.GetGroup(), "Case");
  EXPECT_FALSE(investigation.RunNextEvent());
}

}  // namespace
