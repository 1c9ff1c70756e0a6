// What the play update makes of the player's actions: panel buttons, the room's results (doors,
// close-ups, collected special items), wrong clicks, inventory drag and drop and the debug commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/SpyGame/Inventory.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/player/Profile.h"
#include "investigation_play_fixture.h"

namespace {

using namespace investigation_play;
using Panel = CDialogSpyGamePanel;

// The room's one-shot useful-click flag, as the room sets it.
struct RoomFlag : CRoomBase {
  // Taking the member's address through the derived class gives a pointer to CRoomBase's own
  // member. Applying that pointer to any CRoomBase reads and writes the room's flag without a
  // friend declaration, so a test can raise the flag as the room would after a useful click.
  static bool& Clicked(CRoomBase& room) { return room.*&RoomFlag::m_clicked; }
};
// The same member-pointer route reaches the investigation's warned-once flag. Tests clear it so
// the seventh click warns again, or set it so only the ten-click cost is seen.
struct WarningFlag : CInvestigation {
  static bool& Shown(CInvestigation& i) { return i.*&WarningFlag::m_clickWarningShown; }
};

// A point of Hall where no item lies, on the screen.
constexpr int kEmptyX = 179 + 600, kEmptyY = 700;

// Adds helpers on top of PlayTest that drive single play steps with a chosen mouse state, build
// the case around Key and feed the debug channel.
class InputTest : public PlayTest {
 protected:
  // Wrong-click steps with the left button pressed at (x, y), dt apart.
  void WrongClicks(int count, float dt = 0.1f, int x = kEmptyX, int y = kEmptyY) {
    // Each iteration sets the button down at the point before stepping, so every step sees one
    // press. At the default 0.1 s, ten presses span about 1 s, well inside the ten-second window
    // shown by the later tests.
    for (int i = 0; i < count; ++i) {
      Mouse(x, y, true);
      Steps::WrongClick(investigation, dt);
    }
  }
  // The standard case with Anna's script for Key in Hall added.
  void PlayWithKey(const std::string& keyScript, CaseSpec c = standardCase()) {
    // The text is appended to Anna's Hall script, so keyScript lands inside [Key] after its UseTo
    // line and can add About or ClickUse lines. c is taken by value, so the standard case itself
    // is never changed.
    c.scripts["Hall/Anna"] += "\n[Key]\nUseTo = Hall:Vase\n" + keyScript;
    // Gives About = key_about a text; the item and evidence dialogs below expect it as "A brass
    // key.".
    c.rooms["Hall"].roomTexts += "key_about \"A brass key.\"\n";
    Play(c);
  }
  // Clicks Key in Hall and lets it fly to the panel: the room reports the collected special item.
  void CollectKey() {
    // (120, 120) is where the tests find Key in Hall. The room may run up to 5 s for the flight.
    // An ASSERT inside a void helper only returns from the helper, so the calling test goes on
    // after a failure here.
    ClickRoom(120, 120);
    ASSERT_EQ(RunRoomUntil(RoomQuestCollected, 5.0f), RoomQuestCollected);
  }
  // The debug channel's messages for a whole command.
  void DebugCommand(const std::string& command, uint32_t message = 1024) {
    // The channel is framed by wParam: 0 opens a command, 1 carries one character in lParam and 2
    // closes it. The tests find 1024 accepted and 1025 ignored.
    investigation.OnWindowMessage(message, 0, 0);
    for (char c : command) investigation.OnWindowMessage(message, 1, c);
    investigation.OnWindowMessage(message, 2, 0);
  }
};

// ---- Panel buttons ----

TEST_F(InputTest, PanelButtonsEnterTheirStatesAndOnlyMenuAndHintsEndTheUpdate) {
  Play(standardCase());
  // Each row gives the panel result to inject, whether Press reports that the update goes on, and
  // the state the investigation must be in afterwards.
  struct Case {
    int32_t result;
    bool goesOn;
    int32_t state;
  };
  // Menu is the only row that ends the update. Menu, Solve and Help change the state, while Map,
  // the arrows, a disabled hint press and the end of targeting leave the investigation playing in
  // Hall.
  for (const Case c : {Case{PanelMenu, false, InvMenu}, Case{PanelSolve, true, InvSolveConfirm},
                       Case{PanelHelp, true, InvHelp}, Case{PanelMap, true, InvPlaying},
                       Case{PanelArrowLeft, true, InvPlaying}, Case{PanelArrowRight, true, InvPlaying},
                       Case{PanelHintsDisabledPress, true, InvPlaying}, Case{PanelHintTargetingEnded, true, InvPlaying}}) {
    // Every row starts from InvPlaying, so the saved state checked below can only be the playing
    // state.
    SetState(InvPlaying);
    EXPECT_EQ(Press(c.result), c.goesOn) << c.result;
    EXPECT_EQ(investigation.GetState(), c.state) << c.result;
    // Each row that changes the state must record InvPlaying as the state to come back to.
    if (c.state != InvPlaying) EXPECT_EQ(investigation.GetSavedState(), InvPlaying) << c.result;
    // Read once: the next update finds no button.
    EXPECT_EQ(Panel().GetState(), PanelShown) << c.result;
    // No button, Map and the arrows included, moves the player off Hall in this case.
    EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall")) << c.result;
  }
  // The Solve row opened the yes/no dialog with the solve_confirm text, and it is still up after
  // the later rows.
  EXPECT_TRUE(dialogs.GetYesNo().IsVisible());
  EXPECT_EQ(dialogs.GetYesNo().GetTextId(), "solve_confirm");
}

TEST_F(InputTest, MenuAndHelpPauseThePanelClock) {
  CaseSpec c = standardCase();
  withSearch(c);
  Play(c);
  for (int32_t button : {PanelMenu, PanelHelp}) {
    SetState(InvPlaying);
    // The pause is cleared before each press, so a set search pause can only have come from the
    // button itself.
    Panel().SetPause(false);
    ASSERT_FALSE(Panel().IsSearchPause());
    Press(button);
    EXPECT_TRUE(Panel().IsSearchPause()) << button;
  }
}

TEST_F(InputTest, HintsOutsideASearchSpendAHintAtOnce) {
  PlayWithKey("");
  Panel().SetHintsCount(3);
  // Outside a search the hint is spent at once: the count goes from 3 to 2, Hall runs one hint, no
  // targeting starts, and the update ends with false.
  EXPECT_FALSE(Press(PanelHint));
  EXPECT_EQ(Room("Hall")->GetRunningHints().size(), 1u);
  EXPECT_EQ(Panel().GetHintsCount(), 2u);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(Panel().IsHintTargeting());
}

TEST_F(InputTest, HintsInASearchRoomAskForATaskEntry) {
  CaseSpec c = standardCase();
  withSearch(c);
  Play(c);
  // The search gives Anna I-spy tasks in Hall; this is the case in which the hint press turns into
  // targeting.
  ASSERT_TRUE(Anna().HasISpyTasks("Hall"));
  Panel().SetHintsCount(3);
  // Nothing is spent here. The count stays at 3 and the investigation waits in InvHintTargeting
  // with play saved.
  EXPECT_FALSE(Press(PanelHint));
  EXPECT_EQ(investigation.GetState(), InvHintTargeting);
  EXPECT_EQ(investigation.GetSavedState(), InvPlaying);
  EXPECT_TRUE(Panel().IsHintTargeting());
  EXPECT_EQ(Panel().GetHintsCount(), 3u);
}

// Every targeting asks for the tip that says what the eye is for; the tip's one show a case makes it the
// first targeting's. Its balloon (held as plain values here, without a GUI) is up while the player
// targets and goes when the targeting ends.
TEST_F(InputTest, HintTargetingAsksForItsTip) {
  CaseSpec c = standardCase();
  withSearch(c);
  Play(c);
  Profile::Current().showTips = true;
  CTipManager& tips = dialogs.GetTipManager();
  // One show per level over a single level, with the level counters reset, leaves the tip exactly
  // one show. The first targeting uses it up, so showsLeft drops to 0.
  TipRecord& tip = tips.AddTip("hint_targeting");
  tip.timesPerLevel = 1;
  tip.levelsCount = 1;
  tips.ResetLevelCounters(true);
  Panel().SetHintsCount(3);
  EXPECT_FALSE(Press(PanelHint));
  ASSERT_EQ(investigation.GetState(), InvHintTargeting);
  EXPECT_EQ(tips.FindTip("hint_targeting")->showsLeft, 0);
  EXPECT_TRUE(tips.IsShown());
  // Ending the targeting through the panel result returns to play and takes the balloon down
  // within one 0.02 s frame.
  Panel().SetResult(PanelHintTargetingEnded);
  investigation.FrameMove(0.02f);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(tips.IsShown());
}

TEST_F(InputTest, AChosenTaskEntryShowsAHintInTheRoom) {
  PlayWithKey("");
  CRoomBase* hall = Room("Hall");
  // Precondition for the check below: Hall accepts a hint.
  ASSERT_TRUE(hall->CanShowHint());
  // Unlike the Hint press, a chosen target keeps the update going (true) and starts exactly one
  // hint in the room.
  EXPECT_TRUE(Press(PanelHintTargetChosen));
  EXPECT_EQ(hall->GetRunningHints().size(), 1u);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
}

// ---- Wrong clicks ----

TEST_F(InputTest, TheSeventhWrongClickWarnsOnceAndTheTenthCostsByMode) {
  aSound* multiclick = AddSound("multiclick");
  Play(standardCase());
  ASSERT_NE(multiclick, nullptr);
  // Each row gives the mode, the hints before, the warning text id expected at the seventh click,
  // and the time and hints after the tenth click, starting from a 1500 s clock.
  struct Case {
    bool carefree;
    uint32_t hints;
    const char* warning;  // none: no warning at the seventh click
    float timeAfterTen;
    uint32_t hintsAfterTen;
  };
  // Timed mode costs 60 s (1500 to 1440) and no hint. Carefree mode keeps the clock and costs one
  // hint when it has one: 2 becomes 1, while 0 stays 0. A timed player with no hints gets no
  // warning at the seventh click.
  for (const Case c : {Case{false, 5, "many_clicks_text", 1440.0f, 5},
                       Case{false, 0, nullptr, 1440.0f, 0},
                       Case{true, 0, "many_clicks_text_careefree", 1500.0f, 0},
                       Case{true, 2, "many_clicks_text_careefree", 1500.0f, 1}}) {
    const std::string label = std::string(c.carefree ? "Carefree " : "Timed ") + std::to_string(c.hints);
    Profile::Current().carefree = c.carefree;
    // Each row restarts clean: warning not yet shown, playing, no warning dialog, the row's hints
    // and 1500 s on the clock.
    WarningFlag::Shown(investigation) = false;
    SetState(InvPlaying);
    dialogs.GetWarningMessage().Hide();
    Panel().SetHintsCount(c.hints);
    Panel().SetTime(1500.0f);

    WrongClicks(6);
    EXPECT_EQ(investigation.GetBadClicks().size(), 6u) << label;
    EXPECT_EQ(investigation.GetState(), InvPlaying) << label;
    // The sound is stopped before the seventh click, so IsPlaying afterwards shows whether that
    // click played it.
    multiclick->Stop();
    WrongClicks(1);
    if (c.warning) {
      EXPECT_EQ(investigation.GetState(), InvClickWarning) << label;
      EXPECT_EQ(investigation.GetSavedState(), InvPlaying) << label;
      EXPECT_TRUE(investigation.IsClickWarningShown()) << label;
      EXPECT_TRUE(dialogs.GetWarningMessage().IsVisible()) << label;
      // No texts are loaded for these ids, so the dialog shows the lookup's not-found line around
      // the id. The id is widened byte by byte, which holds for its ASCII letters.
      EXPECT_EQ(dialogs.GetWarningMessage().GetText(), L"String '" + std::wstring(c.warning, c.warning + strlen(c.warning)) + L"' not found!") << label;
      EXPECT_TRUE(multiclick->IsPlaying()) << label;
      // The warning empties the list, so the count to ten starts again after it.
      EXPECT_TRUE(investigation.GetBadClicks().empty()) << label;
      // The warning dialog closed as the warning state closes it.
      dialogs.GetWarningMessage().Hide();
      // Closes by hand what the warning state closes, the dialog, the block widget and the block
      // pause, and then returns to play.
      Panel().ShowBlockWidget(false);
      Panel().SetBlockPause(false);
      SetState(InvPlaying);
      // Seven more presses do not warn again because the shown flag stays set. Three more then
      // make the tenth since the warning and pay its cost.
      WrongClicks(7);
      EXPECT_EQ(investigation.GetState(), InvPlaying) << label << ": warned once";
      WrongClicks(3);
    } else {
      EXPECT_EQ(investigation.GetState(), InvPlaying) << label;
      EXPECT_FALSE(investigation.IsClickWarningShown()) << label;
      EXPECT_FALSE(multiclick->IsPlaying()) << label;
      // Without a warning the list still holds seven, so three more make ten.
      WrongClicks(3);
    }
    EXPECT_TRUE(investigation.GetBadClicks().empty()) << label;
    EXPECT_EQ(Panel().GetRemainingTime(), c.timeAfterTen) << label;
    // Only timed mode pulses the clock, and the pulse lasts 5 s.
    EXPECT_EQ(Panel().IsClockWarning(), !c.carefree) << label;
    if (!c.carefree) EXPECT_EQ(Panel().GetClockWarningTime(), 5.0f) << label;
    EXPECT_EQ(Panel().GetHintsCount(), c.hintsAfterTen) << label;
    EXPECT_TRUE(multiclick->IsPlaying()) << label;
    // The clock's pulse runs out before the next case.
    Panel().Update(6.0f);
  }
}

// With the warning marked shown, 25 presses 0.1 s apart reach ten twice: 1500 - 2 × 60 = 1380. The
// list keeps the last five.
TEST_F(InputTest, TenWrongClicksCostSixtySecondsEachTimeTheyHappen) {
  Play(standardCase());
  Profile::Current().carefree = false;
  WarningFlag::Shown(investigation) = true;
  Panel().SetTime(1500.0f);
  WrongClicks(25);
  EXPECT_EQ(Panel().GetRemainingTime(), 1380.0f);
  EXPECT_EQ(investigation.GetBadClicks().size(), 5u);
}

TEST_F(InputTest, OnlyWrongClicksWithinTenSecondsCountTogether) {
  Play(standardCase());
  Profile::Current().carefree = false;
  WarningFlag::Shown(investigation) = true;
  Panel().SetTime(1500.0f);
  // 1.25 s apart: the eighth click finds the first aged 10 s and gone.
  WrongClicks(40, 1.25f);
  EXPECT_EQ(Panel().GetRemainingTime(), 1500.0f);
  // The list never passes eight, so the clock is untouched.
  EXPECT_EQ(investigation.GetBadClicks().size(), 8u);
  // 1 s apart the first is 9 s old at the tenth.
  WrongClicks(1, 20.0f);
  // Nine more presses 1 s apart make ten within 9 s, which costs 60 s and leaves 1440.
  WrongClicks(9, 1.0f);
  EXPECT_EQ(Panel().GetRemainingTime(), 1440.0f);
}

TEST_F(InputTest, ClicksOnThePanelNeverCount) {
  Play(standardCase());
  Profile::Current().carefree = false;
  // The panel covers x from 0 to 179, so (50, 300) lies on it. Twelve presses there neither count,
  // warn nor cost time.
  Panel().SetControlArea(Panel::GamePanel, aRect(0, 0, 179, 768));
  Panel().SetTime(1500.0f);
  Panel().SetHintsCount(5);
  WrongClicks(12, 0.1f, 50, 300);
  EXPECT_TRUE(investigation.GetBadClicks().empty());
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(Panel().GetRemainingTime(), 1500.0f);
  // Without a press nothing counts either.
  for (int i = 0; i < 12; ++i) {
    // The button is up, so the same steps register nothing.
    Mouse(kEmptyX, kEmptyY, false);
    Steps::WrongClick(investigation, 0.1f);
  }
  EXPECT_TRUE(investigation.GetBadClicks().empty());
}

TEST_F(InputTest, AUsefulClickOrAnItemOnTheCursorEmptiesTheList) {
  Play(standardCase());
  CRoomBase* hall = Room("Hall");
  WrongClicks(5);
  // A raised useful-click flag empties the list on the next step. That step also takes the flag
  // and resets the tip events' inactivity time.
  RoomFlag::Clicked(*hall) = true;
  WrongClicks(1);
  EXPECT_TRUE(investigation.GetBadClicks().empty());
  // The step already consumed the flag, so taking it again yields false.
  EXPECT_FALSE(hall->TakeClickedFlag());  // read once
  EXPECT_EQ(investigation.GetTipEvents().GetInactionTime(), 0.0f);

  WrongClicks(5);
  // An item held on the cursor empties the list too. After 5 + 3 presses the list is empty, so no
  // earlier press survived.
  hall->SetPickedItem(hall->GetItem("Key"), nullptr, nullptr);
  WrongClicks(3);
  EXPECT_TRUE(investigation.GetBadClicks().empty());
}

TEST_F(InputTest, WrongClicksOutsideASearchRoomAreNotCounted) {
  Play(standardCase());
  // ClickRoom goes through the room's result. Without a search, Hall reports nothing for its empty
  // spot, even past ten clicks.
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(ClickRoom(600, 700));
  EXPECT_TRUE(investigation.GetBadClicks().empty());
  EXPECT_EQ(investigation.GetState(), InvPlaying);
}

TEST_F(InputTest, WrongClicksInASearchRoomAreCountedFromTheRoomResult) {
  CaseSpec c = standardCase();
  withSearch(c);
  Play(c);
  // With a search, the room reports each press on the empty spot as a wrong click, five for five.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ClickRoom(600, 700));
  EXPECT_EQ(investigation.GetBadClicks().size(), 5u);
}

// ---- Room results ----

TEST_F(InputTest, ACollectedSpecialItemGoesByItsClickUseKind) {
  // Each row gives Key's extra script lines and the expected investigation state, Hall state and
  // inventory membership after collection.
  struct Case {
    const char* script;
    int32_t state;             // the investigation's state after the collection
    RoomState roomState;       // Hall's state after it
    bool inInventory;
  };
  // ClickUse decides where Key goes. COMMENT, or no About at all, puts Key in Anna's inventory and
  // play goes on. About alone opens the item dialog and EVIDENCE the evidence dialog, and in both
  // of those Hall holds Key in RoomQuestCollected.
  for (const Case c : {Case{"About = key_about\nClickUse = COMMENT\n", InvPlaying, RoomPlaying, true},
                       Case{"", InvPlaying, RoomPlaying, true},
                       Case{"About = key_about\n", InvCollectedItem, RoomQuestCollected, false},
                       Case{"About = key_about\nClickUse = EVIDENCE\n", InvCollectedEvidence, RoomQuestCollected, false}}) {
    SCOPED_TRACE(c.script);
    // Each row loads anew. The rooms map is emptied as well, so the next Play builds Hall with
    // that row's script.
    investigation.Unload();
    rooms.GetRooms().clear();
    PlayWithKey(c.script);
    // These earlier wrong clicks let the check below show that a collection empties the list.
    WrongClicks(3);
    CollectKey();
    // The collection result ends the update (false) in every row.
    EXPECT_FALSE(Steps::RoomResult(investigation, RoomQuestCollected, 0.05f));
    EXPECT_EQ(investigation.GetCollectedItem(), Room("Hall")->GetItem("Key"));
    EXPECT_TRUE(investigation.GetBadClicks().empty());
    EXPECT_EQ(investigation.GetState(), c.state);
    EXPECT_EQ(Room("Hall")->GetState(), c.roomState);
    EXPECT_EQ(Anna().GetInventory().HasItem("Key"), c.inInventory);
    if (c.state != InvPlaying) EXPECT_EQ(investigation.GetSavedState(), InvPlaying);
  }
}

TEST_F(InputTest, ACollectedItemWithAThoughtShowsItsDialogWithTheItemCentred) {
  PlayWithKey("About = key_about\n");
  // The area is set so the centring below has known numbers. The integer half of 401 is 200, so a
  // window keeping this rect puts Key at x = 300 + 200 - 20 = 480 and y = 200 + 150 - 20 = 330.
  dialogs.GetPickItem().SetWindowArea(aRect(300, 200, 401, 300));
  CollectKey();
  Steps::RoomResult(investigation, RoomQuestCollected, 0.05f);
  ASSERT_EQ(investigation.GetState(), InvCollectedItem);
  CDialogPickItem& dialog = dialogs.GetPickItem();
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_EQ(dialog.GetText(), L"A brass key.");
  CSpyItem* key = Room("Hall")->GetItem("Key");
  // Key is hidden in the room while the dialog shows it at the window centre, offset by 20 on each
  // axis.
  EXPECT_FALSE(key->IsVisible());
  const aRect window = dialog.GetWindowRect();
  EXPECT_EQ(key->GetPos().x, float(window.x + window.width / 2 - 20));
  EXPECT_EQ(key->GetPos().y, float(window.y + window.height / 2 - 20));
}

TEST_F(InputTest, EvidenceShowsItsBoxAndOnlyEvidenceWithTextItsThought) {
  // EVIDENCE shows an empty text and EVIDENCE_WT shows the About text. Both open the evidence
  // dialog.
  for (const char* kind : {"EVIDENCE", "EVIDENCE_WT"}) {
    SCOPED_TRACE(kind);
    investigation.Unload();
    rooms.GetRooms().clear();
    PlayWithKey(std::string("About = key_about\nClickUse = ") + kind + "\n");
    CollectKey();
    Steps::RoomResult(investigation, RoomQuestCollected, 0.05f);
    ASSERT_EQ(investigation.GetState(), InvCollectedEvidence);
    CDialogPickEvidence& dialog = dialogs.GetPickEvidence();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetText(), std::string(kind) == "EVIDENCE_WT" ? L"A brass key." : L"");
    const aRect box = dialog.GetItemBoxRect();
    // The item box is at least 52 by 52. Key keeps its starting zoom and is centred in the box
    // with the same 20 offset.
    EXPECT_GE(box.width, 52);
    EXPECT_GE(box.height, 52);
    CSpyItem* key = Room("Hall")->GetItem("Key");
    EXPECT_EQ(key->GetZoom().x, key->GetStartZoom().x);
    EXPECT_EQ(key->GetPos().x, float(box.x + box.width / 2 - 20));
    EXPECT_EQ(key->GetPos().y, float(box.y + box.height / 2 - 20));
  }
}

TEST_F(InputTest, ACardWithoutItsPictureIsLoggedAndTheItemPutAway) {
  // INVCARD with no picture in the cards folder: the update ends, the error is logged, and play
  // goes on with Hall not holding Key.
  PlayWithKey("About = key_about\nClickUse = INVCARD\n");
  CollectKey();
  EXPECT_FALSE(Steps::RoomResult(investigation, RoomQuestCollected, 0.05f));
  EXPECT_TRUE(log->hasLine("CInvestigation:ShowInvCard(). Not find investigation card 'Key'."));
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(Room("Hall")->GetState(), RoomPlaying);
}

TEST_F(InputTest, ACardWithItsPictureShowsTheCardDialog) {
  CaseSpec c = standardCase();
  withCards(c);
  c.scripts["Hall/Anna"] += "\n[Key]\nUseTo = Hall:Vase\nAbout = key_about\nClickUse = INVCARD\n";
  write(c);
  // The picture is named after the item and written before LoadAll, so the card is found.
  png("GameData/_Locations/Global/InvCards/Images/BigImages/Key.png", solidPicture(64, 32, 0xFF00FF00));
  LoadAll();
  Start();
  CollectKey();
  EXPECT_FALSE(Steps::RoomResult(investigation, RoomQuestCollected, 0.05f));
  EXPECT_EQ(investigation.GetState(), InvCardDialog);
  EXPECT_TRUE(dialogs.GetInvCard().IsVisible());
  // The room keeps the item until the dialog closes.
  EXPECT_EQ(Room("Hall")->GetState(), RoomQuestCollected);
}

// ---- Inventory drag and drop ----

TEST_F(InputTest, AnInventoryItemIsTakenOntoTheCursorAndDroppedBack) {
  Play(standardCase());
  // The strip spans x 10 to 170 and y 600 to 650.
  Panel().SetControlArea(Panel::InventoryArea, aRect(10, 600, 160, 50));
  CInventory& inventory = Anna().GetInventory();
  // Init binds the inventory to the panel and the rooms. AddItem then places Key, and the point 5
  // px inside Key's position lies over it.
  inventory.Init("Anna", &Panel(), &rooms);
  CRoomBase* hall = Room("Hall");
  CSpyItem* key = hall->GetItem("Key");
  inventory.AddItem(key);
  const int x = int(key->GetPos().x) + 5, y = int(key->GetPos().y) + 5;

  // Hovering without a press takes nothing.
  Mouse(x, y, false);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), nullptr);
  Mouse(x, y, true);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), key);
  EXPECT_FALSE(inventory.HasItem("Key"));

  // Outside the strip the item stays on the cursor.
  Mouse(kEmptyX, kEmptyY, true);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), key);
  // A press over Key's slot puts it back into the strip.
  Mouse(x, y, true);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), nullptr);
  EXPECT_TRUE(inventory.HasItem("Key"));

  // A room without the inventory leaves it alone.
  hall->IsEnabled().hasInventory = false;
  Mouse(x, y, true);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), nullptr);
  EXPECT_TRUE(inventory.HasItem("Key"));
}

TEST_F(InputTest, AnItemThatIsNoInventoryItemIsNotDroppedIntoTheStrip) {
  Play(standardCase());
  Panel().SetControlArea(Panel::InventoryArea, aRect(10, 600, 160, 50));
  Anna().GetInventory().Init("Anna", &Panel(), &rooms);
  CRoomBase* hall = Room("Hall");
  CSpyItem* vase = hall->GetItem("Vase");
  hall->SetPickedItem(vase, nullptr, nullptr);
  // (40, 620) lies inside the strip, yet Vase stays on the cursor and never enters the inventory.
  Mouse(40, 620, true);
  Steps::DragDrop(investigation);
  EXPECT_EQ(hall->GetPickedItem(), vase);
  EXPECT_FALSE(Anna().GetInventory().HasItem("Vase"));
}

// ---- Debug commands ----

TEST_F(InputTest, ADebugCommandOutlinesAnItemWithoutBlinkAndAGroupWithIt) {
  CaseSpec c = standardCase();
  // Group = Set is added to the last section of Hall's items and to the section just before
  // [ToYard] in the extension. The outline below shows these are Vase and Key.
  c.rooms["Hall"].items += "Group = Set\n";
  std::string& ext = c.rooms["Hall"].itemsExt;
  ext.insert(ext.find("[ToYard]"), "Group = Set\n");
  Play(c);
  // Debug commands act only with cheat keys on.
  gameIni->EnableCheatKeys = true;

  DebugCommand("Hall.Vase");
  // The static keeps the last command text received.
  EXPECT_EQ(CInvestigation::DebugCommand(), "Hall.Vase");
  ASSERT_EQ(investigation.GetDebugOutline().size(), 1u);
  EXPECT_EQ(investigation.GetDebugOutline().front(), Room("Hall")->GetItem("Vase"));
  // A single outlined item does not blink (-1), while a group of two starts blinking at phase 0.
  EXPECT_EQ(investigation.GetDebugBlinkPhase(), -1.0f);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
  // Outlining an item in the current room neither moves the player nor pushes anything onto the
  // back stack.
  EXPECT_TRUE(investigation.GetBackStack().empty());

  DebugCommand("Hall.Set");
  std::vector<std::string> outlined;
  for (CSpyItem* item : investigation.GetDebugOutline()) outlined.push_back(item->GetName());
  std::sort(outlined.begin(), outlined.end());
  EXPECT_EQ(outlined, (std::vector<std::string>{"Key", "Vase"}));
  EXPECT_EQ(investigation.GetDebugBlinkPhase(), 0.0f);
}

TEST_F(InputTest, ADebugCommandOpensItsRoomAsACloseUpWithoutTheFade) {
  Play(standardCase());
  gameIni->EnableCheatKeys = true;
  // An item in another room opens that room as a close-up. Yard plays at once, Hall waits ready on
  // the back stack with the back button shown, and ToHall is outlined.
  DebugCommand("Yard.ToHall");
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Yard"));
  EXPECT_EQ(Room("Yard")->GetState(), RoomPlaying);
  EXPECT_EQ(Room("Hall")->GetState(), RoomReady);
  ASSERT_EQ(investigation.GetBackStack().size(), 1u);
  EXPECT_EQ(investigation.GetBackStack().back(), Room("Hall"));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::BackBtnPanel));
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  ASSERT_EQ(investigation.GetDebugOutline().size(), 1u);
  EXPECT_EQ(investigation.GetDebugOutline().front(), Room("Yard")->GetItem("ToHall"));

  // The evidence box opens as its button does.
  DebugCommand("Box");
  EXPECT_EQ(investigation.GetState(), InvInDockets);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Box"));
}

TEST_F(InputTest, DebugCommandsAreIgnoredOutsidePlayWithoutCheatsOrOnAnotherMessage) {
  Play(standardCase());
  // The value is set beforehand so each row can show that the command was never stored.
  CInvestigation::DebugCommand() = "kept";
  struct Case {
    bool cheats;
    int32_t state;
    uint32_t message;
  };
  // The rows are: cheats off; in the evidence box; on the map; cheats on but message 1025 instead
  // of 1024.
  for (const Case c : {Case{false, InvPlaying, 1024}, Case{true, InvInDockets, 1024}, Case{true, InvOnMap, 1024},
                       Case{true, InvPlaying, 1025}}) {
    gameIni->EnableCheatKeys = c.cheats;
    SetState(c.state);
    DebugCommand("Yard.ToHall", c.message);
    // The closing message returns 0 in each of these ignored rows.
    EXPECT_EQ(investigation.OnWindowMessage(c.message, 2, 0), 0);
    EXPECT_EQ(CInvestigation::DebugCommand(), "kept") << c.state;
    EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall")) << c.state;
    EXPECT_TRUE(investigation.GetDebugOutline().empty()) << c.state;
  }
}

}  // namespace
