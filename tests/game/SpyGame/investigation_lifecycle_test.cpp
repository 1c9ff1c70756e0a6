// The investigation's life cycle: Init, Load, AfterLoadInit, Reset, Entry, Exit and Unload on a case
// written into a temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "investigation_fixture.h"
#include "memory_room_fixture.h"
#include "ox2k/core/a_localeServer.h"

namespace {

using investigation_test::CaseSpec;
using investigation_test::InvestigationTest;
using investigation_test::RoomSpec;
using investigation_test::standardCase;

// A room in memory whose class says it is the global map.
class MapProbe : public CRoomBase {
 public:
  // Reset recognises the map by this class name and leaves it where it is.
  std::string GetClassName() const override { return "GlobalMap"; }
};

// The standard case without its [Main] key.
CaseSpec caseWithout(const std::string& key) {
  // The key must be present as "key = ". The erase runs from it through the line's newline, so the
  // whole line goes.
  CaseSpec c = standardCase();
  const size_t at = c.ini.find(key + " = ");
  c.ini.erase(at, c.ini.find('\n', at) + 1 - at);
  return c;
}

std::wstring textOf(CResManager& res, const std::string& id, const std::string& group) {
  // A missing string yields an empty text, so an empty expectation means the id is not loaded
  // under that group.
  const std::wstring* found = res.GetLocaleServer()->findString(id, group);
  return found ? *found : std::wstring();
}

TEST_F(InvestigationTest, InitPlacesThePlayAreaRightOfThePanelOnTheDefaultScreen) {
  EXPECT_EQ(investigation.GetState(), InvInitialised);
  const aRect& area = investigation.GetPlayArea();
  // 179 + 845 = 1024 wide by 768 high: the play area starts right of the panel's 179 columns.
  EXPECT_EQ(area.x, 179);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 845);
  EXPECT_EQ(area.height, 768);
  EXPECT_EQ(investigation.GetEventsManager().GetInvestigation(), &investigation);
  EXPECT_TRUE(investigation.GetTipEvents().IsBound());
  EXPECT_EQ(investigation.GetInGameDialogs(), &dialogs);
  EXPECT_EQ(investigation.GetRoomsManager(), &rooms);
  EXPECT_EQ(investigation.GetPersonagesManager(), &personages);

  // Init binds once: a second call changes nothing.
  CInGameDialogs other;
  // A second Init with other pointers is ignored.
  investigation.Init(&other, nullptr, nullptr);
  EXPECT_EQ(investigation.GetInGameDialogs(), &dialogs);
  EXPECT_EQ(investigation.GetRoomsManager(), &rooms);
}

TEST_F(InvestigationTest, LoadReadsTheIniQueuesTheRoomsAndNamesEverything) {
  write(standardCase());
  investigation.Load(kPath, "Case");
  EXPECT_EQ(investigation.GetState(), InvLoaded);
  EXPECT_TRUE(log->hasLine("Load investigation: Case"));
  EXPECT_EQ(investigation.GetName(), "Case");
  EXPECT_EQ(investigation.getEntityName(), "<Investigation: Case>");
  EXPECT_EQ(investigation.GetFolder(), "gamedata:_Investigations/Case/");
  EXPECT_EQ(investigation.GetStartRoom(), "Hall");
  EXPECT_EQ(investigation.GetMusic(), "theme");
  EXPECT_EQ(rooms.getEntityName(), "<RoomsManager: Case>");
  // Load only queues the rooms; AfterLoadInit builds them later.
  for (const char* room : {"Hall", "Yard", "Closet", "Box"}) {
    ASSERT_TRUE(rooms.HasRoom(room)) << room;
    EXPECT_EQ(rooms.GetRoom(room)->GetState(), RoomQueued) << room;
  }
}

TEST_F(InvestigationTest, MissingMainKeysLeaveTheirMembersEmpty) {
  CaseSpec c = standardCase();
  // With an ini holding only personages, linking still succeeds. Start room and music stay empty,
  // there is no evidence box, and the locale flag is off.
  c.ini = "[Personages]\nPersonagesList = Anna\nStartPersonages = Anna\n";
  write(c);
  LoadAll();
  EXPECT_EQ(investigation.GetState(), InvLinked);
  EXPECT_EQ(investigation.GetStartRoom(), "");
  EXPECT_EQ(investigation.GetMusic(), "");
  EXPECT_EQ(investigation.GetDocketsRoom(), nullptr);
  EXPECT_FALSE(investigation.IsLocale());
}

TEST_F(InvestigationTest, TheTextsComeFromLocaleOnlyWhenTheInternalLanguageIsTheGameLanguage) {
  struct Case {
    const char* internalLanguage;  // null: no key
    bool locale;
  };
  // Only the exact game language, English in this fixture, selects the Locale folder. No key,
  // another language or a different letter case falls back to the language folder.
  for (const Case& t : {Case{nullptr, false}, Case{"English", true}, Case{"German", false}, Case{"english", false}}) {
    SCOPED_TRACE(t.internalLanguage ? t.internalLanguage : "(none)");
    CaseSpec c = standardCase();
    if (t.internalLanguage) c.ini = "[Main]\nInternalLanguage = " + std::string(t.internalLanguage) + "\n" + c.ini;
    c.texts = "case_title \"From the language folder\"\n";
    c.localeTexts = "case_title \"From Locale\"\n";
    write(c);
    investigation.Load(kPath, "Case");
    EXPECT_EQ(investigation.IsLocale(), t.locale);
    EXPECT_EQ(investigation.GetTextPath(), t.locale ? "gamedata:_Investigations/Case/Locale/investigation.txt"
                                                    : "language:_Investigations/Case/investigation.txt");
    EXPECT_EQ(textOf(*res, "case_title", "Case"), t.locale ? L"From Locale" : L"From the language folder");
    // Unloading between rows makes each Load read its own ini and texts.
    investigation.Unload();
  }
}

TEST_F(InvestigationTest, TheCommonTextsAreLoadedUnderTheInvestigationName) {
  CaseSpec c = standardCase();
  c.commonTexts = "common_line \"Shared by every case\"\n";
  write(c);
  investigation.Load(kPath, "Case");
  // Common texts are registered under the case's name as their group, not under the empty group.
  EXPECT_EQ(textOf(*res, "common_line", "Case"), L"Shared by every case");
  EXPECT_EQ(textOf(*res, "common_line", ""), L"");
}

TEST_F(InvestigationTest, AfterLoadInitLinksTheSpecialRoomsPersonagesAndEvents) {
  CaseSpec c = standardCase();
  c.events = "[ShowMessage]\nEventName = Welcome\nTextId = case_welcome\n";
  write(c);
  LoadAll();
  ASSERT_EQ(investigation.GetState(), InvLinked);
  // Box becomes the evidence room. The standard case has neither a map nor a cards room.
  EXPECT_EQ(investigation.GetDocketsRoom(), Room("Box"));
  EXPECT_EQ(investigation.GetGlobalMap(), nullptr);
  EXPECT_EQ(investigation.GetCardsRoom(), nullptr);
  EXPECT_EQ(personages.GetPersonageNames(), (std::vector<std::string>{"Anna", "Bob"}));
  // All four rooms, queued by Load, are now built.
  for (const char* room : {"Hall", "Yard", "Closet", "Box"}) EXPECT_EQ(Room(room)->GetState(), RoomBuilt) << room;
  ASSERT_EQ(investigation.GetEventsManager().GetEvents().size(), 1u);
  EXPECT_EQ(investigation.GetEventsManager().GetEvents().front()->GetName(), "Welcome");
}

TEST_F(InvestigationTest, WithoutPersonagesTheInvestigationStaysLoaded) {
  CaseSpec c = standardCase();
  c.ini = "[Main]\nStartRoom = Hall\n";
  write(c);
  LoadAll();
  EXPECT_EQ(investigation.GetState(), InvLoaded);
  // The personage error stops linking. Reset and Entry then leave the state at InvLoaded and enter
  // no room.
  EXPECT_TRUE(log->hasLine("CPersonagesManager::CreatePersonages(). Error, personages list is empty!"));
  investigation.Reset(false);
  investigation.Entry();
  EXPECT_EQ(investigation.GetState(), InvLoaded);
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
}

TEST_F(InvestigationTest, CallsInTheWrongStateDoNothing) {
  write(standardCase());
  // Load before Init.
  CInvestigation fresh;
  // A CInvestigation that never had Init ignores Load: it stays constructed, has no name and logs
  // nothing.
  fresh.Load(kPath, "Case");
  EXPECT_EQ(fresh.GetState(), InvConstructed);
  EXPECT_EQ(fresh.GetName(), "");
  EXPECT_FALSE(log->contains("Load investigation"));

  // AfterLoadInit before the resources are loaded; Reset, Entry and Exit before the rooms are linked.
  investigation.Load(kPath, "Case");
  // Load only queues the resources and no load step has run yet. AfterLoadInit, Reset, Entry and
  // Exit therefore all find the state InvLoaded and do nothing.
  ASSERT_FALSE(res->IsLoadingFinished());
  investigation.AfterLoadInit();
  investigation.Reset(false);
  investigation.Entry();
  investigation.Exit();
  EXPECT_EQ(investigation.GetState(), InvLoaded);
  EXPECT_EQ(investigation.GetDocketsRoom(), nullptr);

  // Entry before Reset.
  res->BeginLoading();
  while (!res->IsLoadingFinished()) res->LoadStep();
  investigation.AfterLoadInit();
  ASSERT_EQ(investigation.GetState(), InvLinked);
  investigation.Entry();
  EXPECT_EQ(investigation.GetState(), InvLinked);
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  // Entry before Reset does not set the clock to StartTime.
  EXPECT_NE(Panel().GetRemainingTime(), CInvestigation::StartTime);
}

TEST_F(InvestigationTest, ResetCentresEveryRoomButTheMapRoundingDown) {
  CaseSpec c = standardCase();
  RoomSpec wide;
  wide.width = 846;   // one pixel wider than the play area
  wide.height = 769;  // one pixel higher
  wide.layout = "@spot {X=0, Y=0, Width=5, Height=5}\n";
  wide.items = "[Spot]\nObject = spot\n";
  c.rooms["Wide"] = wide;
  c.roomsList += "Wide\n";
  write(c);
  LoadAll();
  // A map room is added by hand after LoadAll, 400 by 300 at (5, 7).
  auto map = std::make_shared<memory_room::Open<MapProbe>>("GlobalMap");
  map->m_roomSize = {400.0f, 300.0f};
  map->SetPos({5.0f, 7.0f});
  rooms.GetRooms()["GlobalMap"] = map;

  investigation.Reset(false);
  ASSERT_EQ(investigation.GetState(), InvReset);
  struct Place {
    const char* room;
    float x, y;
  };
  // Each room is centred in the 845 by 768 area at x 179, so a room the size of the area lands on
  // (179, 0). Wide, one pixel larger on each axis, gives 179 + (845 - 846) / 2 = 178.5 and (768 -
  // 769) / 2 = -0.5, rounded down to 178 and -1.
  for (const Place& p : {Place{"Hall", 179, 0}, Place{"Yard", 89, 0}, Place{"Closet", 451, 284}, Place{"Box", 201, 134},
                         Place{"Wide", 178, -1}}) {
    SCOPED_TRACE(p.room);
    EXPECT_EQ(Room(p.room)->GetPos().x, p.x);
    EXPECT_EQ(Room(p.room)->GetPos().y, p.y);
  }
  // The map keeps (5, 7) even though centring 400 by 300 would move it.
  EXPECT_EQ(map->GetPos().x, 5.0f);
  EXPECT_EQ(map->GetPos().y, 7.0f);
}

TEST_F(InvestigationTest, ResetRaisesTheHintsToFiveAndKeepsMore) {
  write(standardCase());
  LoadAll();
  // 0 and 3 rise to 5, while 5, 6 and 12 are kept.
  for (uint32_t before : {0u, 3u, 5u, 6u, 12u}) {
    Panel().SetHintsCount(before);
    investigation.Reset(true);
    EXPECT_EQ(Panel().GetHintsCount(), before < 5 ? 5u : before) << before;
  }
}

TEST_F(InvestigationTest, AResetThatKeepsLeavesThePanelTaskListsAndAFullResetClearsThem) {
  write(standardCase());
  LoadAll();
  const RoomTaskList tasks;
  // Reset(true) keeps the task list pointer the panel was given, and Reset(false) clears it.
  Panel().SetRoomTasks("hall_task", &tasks, "Hall", false);
  investigation.Reset(true);
  EXPECT_EQ(Panel().GetRoomTasks(), &tasks);
  investigation.Reset(false);
  EXPECT_EQ(Panel().GetRoomTasks(), nullptr);
}

TEST_F(InvestigationTest, ResetReturnsThePlayStateToTheStart) {
  write(standardCase());
  LoadAll();
  Start();
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  Panel().SetPause(true);
  // Exit comes before Reset, taking the playing investigation back to linked.
  investigation.Exit();
  investigation.Reset(false);
  EXPECT_EQ(investigation.GetState(), InvReset);
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  EXPECT_TRUE(investigation.IsMapAllowed());
  EXPECT_EQ(investigation.GetZoomFactor(), 1.0f);
  EXPECT_EQ(investigation.GetDebugBlinkPhase(), -1.0f);
  EXPECT_EQ(investigation.GetLastLocation(), "");
  EXPECT_TRUE(investigation.GetBackStack().empty());
  EXPECT_TRUE(investigation.GetBadClicks().empty());
  EXPECT_EQ(investigation.GetSavedState(), -1);
  EXPECT_EQ(investigation.GetPauseSavedState(), -1);
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_FALSE(Panel().IsBlockWidgetVisible());
  EXPECT_EQ(investigation.GetEventsManager().getEntityName(), "<CSpyEventsManager: Case>");
  ASSERT_NE(personages.GetCurrentPersonage(), nullptr);
  EXPECT_EQ(personages.GetCurrentPersonage()->GetName(), "Anna");
  // Reset makes the start room ready but does not enter it.
  EXPECT_EQ(Room("Hall")->GetState(), RoomReady);
}

TEST_F(InvestigationTest, EntryEntersTheStartRoomAndStartsTheClock) {
  write(standardCase());
  LoadAll();
  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
  EXPECT_EQ(Room("Hall")->GetState(), RoomPlaying);
  EXPECT_EQ(investigation.GetLastLocation(), "");  // no global map
  EXPECT_TRUE(Panel().IsVisible());
  // The evidence button is on because the case has the Box room. Map is off with no global map.
  EXPECT_TRUE(Panel().IsControlEnabled(CDialogSpyGamePanel::Evidences));
  EXPECT_FALSE(Panel().IsControlEnabled(CDialogSpyGamePanel::Clues));
  EXPECT_FALSE(Panel().IsControlEnabled(CDialogSpyGamePanel::Map));
  // Entry sets the clock to 1500 s.
  EXPECT_EQ(Panel().GetRemainingTime(), 1500.0f);
}

TEST_F(InvestigationTest, AStartRoomThatIsAMapLocationBecomesTheLastLocation) {
  CaseSpec c = standardCase();
  investigation_test::withMap(c);
  write(c);
  LoadAll();
  ASSERT_EQ(investigation.GetGlobalMap(), Room("GlobalMap"));
  // The map's position is taken before Start so it can be compared after Start's Reset.
  const plat::Vec2 mapPos = Room("GlobalMap")->GetPos();
  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(investigation.GetLastLocation(), "Hall");
  EXPECT_TRUE(Panel().IsControlEnabled(CDialogSpyGamePanel::Map));
  // Reset never moves the map.
  EXPECT_EQ(Room("GlobalMap")->GetPos().x, mapPos.x);
  EXPECT_EQ(Room("GlobalMap")->GetPos().y, mapPos.y);

  // A start room the map does not lead to leaves no last location.
  investigation.Exit();
  CaseSpec closet = c;
  // 16 is the length of "StartRoom = Hall".
  closet.ini.replace(closet.ini.find("StartRoom = Hall"), 16, "StartRoom = Closet");
  write(closet);
  LoadAll();
  Start();
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Closet"));
  EXPECT_EQ(investigation.GetLastLocation(), "");
}

TEST_F(InvestigationTest, WithAMapButNoStartRoomNothingIsLogged) {
  CaseSpec c = caseWithout("StartRoom");
  investigation_test::withMap(c);
  write(c);
  LoadAll();
  Start();
  // With a map present and no start room named, neither error line is logged.
  EXPECT_FALSE(log->contains("Not exist map"));
  EXPECT_FALSE(log->contains("Not find start room"));
}

TEST_F(InvestigationTest, WithoutAnEvidenceBoxItsButtonIsDisabled) {
  // Without InvDocketsRoom, play still starts with the evidence button disabled.
  write(caseWithout("InvDocketsRoom"));
  LoadAll();
  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(Panel().IsControlEnabled(CDialogSpyGamePanel::Evidences));
}

TEST_F(InvestigationTest, AnUnknownStartRoomIsLoggedAndNothingIsEntered) {
  CaseSpec c = standardCase();
  c.ini.replace(c.ini.find("StartRoom = Hall"), 16, "StartRoom = Attic");
  write(c);
  LoadAll();
  Start();
  EXPECT_TRUE(log->hasLine("CInvestigation::Entry(). Not find start room 'Attic'."));
  EXPECT_EQ(investigation.GetState(), InvReset);
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  // The clock is set all the same.
  EXPECT_EQ(Panel().GetRemainingTime(), 1500.0f);
}

TEST_F(InvestigationTest, WithoutMapAndStartRoomTheInvestigationNeverPlays) {
  write(caseWithout("StartRoom"));
  LoadAll();
  Start();
  EXPECT_TRUE(log->hasLine("CInvestigation::Entry(). Not exist map and not define start room!"));
  EXPECT_EQ(investigation.GetState(), InvReset);
  // Updates cannot reach playing within 0.5 s. The extra Entry logs the error again, so it appears
  // twice.
  EXPECT_NE(Run(0.5f), InvPlaying);
  investigation.Entry();
  EXPECT_EQ(log->countLines("CInvestigation::Entry(). Not exist map and not define start room!"), 2u);
  EXPECT_EQ(investigation.GetState(), InvReset);
}

TEST_F(InvestigationTest, ExitLeavesTheRoomAndARestartEntersItAgain) {
  write(standardCase());
  LoadAll();
  Start();
  investigation.Exit();
  // Exit returns to linked and sets the start room back to ready, so Start can reset and enter
  // again.
  EXPECT_EQ(investigation.GetState(), InvLinked);
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  EXPECT_EQ(Room("Hall")->GetState(), RoomReady);
  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
}

TEST_F(InvestigationTest, UnloadDropsTheRoomsTextsAndEventsAndALoadStartsAgain) {
  CaseSpec c = standardCase();
  c.events = "[ShowMessage]\nEventName = Welcome\nTextId = case_welcome\n";
  c.commonTexts = "common_line \"Shared\"\n";
  write(c);
  LoadAll();
  Start();
  aLocaleServer& texts = *res->GetLocaleServer();
  // The case texts are tracked by file path and by the case's group.
  ASSERT_TRUE(texts.isLoaded("language:_Investigations/Case/investigation.txt", "Case"));

  investigation.Unload();
  EXPECT_EQ(investigation.GetState(), InvInitialised);
  EXPECT_EQ(investigation.GetName(), "");
  EXPECT_EQ(investigation.GetMusic(), "");
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  EXPECT_EQ(investigation.GetDocketsRoom(), nullptr);
  EXPECT_TRUE(rooms.GetRooms().empty());
  EXPECT_TRUE(personages.GetPersonages().empty());
  EXPECT_TRUE(investigation.GetEventsManager().GetEvents().empty());
  // The per-case text file and the common texts under the Case group are both dropped.
  EXPECT_FALSE(texts.isLoaded("language:_Investigations/Case/investigation.txt", "Case"));
  EXPECT_FALSE(texts.isLoaded("language:Text/Inv_common.txt", "Case"));
  EXPECT_EQ(textOf(*res, "case_welcome", "Case"), L"");
  EXPECT_EQ(Panel().GetRoomTasks(), nullptr);

  // A second Unload does nothing; the same case loads and plays again.
  investigation.Unload();
  EXPECT_EQ(investigation.GetState(), InvInitialised);
  // The events file is read again: one event.
  LoadAll();
  EXPECT_EQ(investigation.GetState(), InvLinked);
  EXPECT_EQ(investigation.GetEventsManager().GetEvents().size(), 1u);
  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
}

TEST_F(InvestigationTest, LoadingAnotherCaseUnloadsTheFirst) {
  write(standardCase());
  CaseSpec other = standardCase();
  other.name = "Other";
  other.rooms.erase("Yard");
  other.roomsList = "Hall\nCloset\nBox\n";
  write(other);
  // Both cases are written to the folder; the first run plays Case.
  name = "Case";
  LoadAll();
  Start();
  // Loading Other while Case plays unloads Case first. Yard, which only Case has, is gone, and
  // Hall now comes from Other.
  investigation.Load(kPath, "Other");
  EXPECT_EQ(investigation.GetState(), InvLoaded);
  EXPECT_EQ(investigation.GetName(), "Other");
  EXPECT_FALSE(rooms.HasRoom("Yard"));
  EXPECT_TRUE(rooms.HasRoom("Hall"));
}

}  // namespace
