// Presses on the windows over the play, on the demo data with its real windows: the game object starts
// the Lighthouse behind the demo's scripts, and the player's mouse goes through the GUI as in the game.
// A press that a window takes (the message's close mark, a tip balloon) is the window's alone; a press
// beside a balloon is the player's while play goes on under it, and the tip's while the game waits for it
// (once the balloon is fully shown: before, the press is the player's).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo_gui_fixture.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyMain.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/demo_play.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "ox2k/gui/a_guiServer.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "support/input_events.h"

namespace {

class PlayWindowsTest : public demo_gui::DemoGuiTest {
 protected:
  void SetUp() override {
    DemoGuiTest::SetUp();
    gameIni = std::make_unique<CGameIni>();
    Profile::Current() = Profile("Ann Lee");
    Profile::Current().DeleteSaveFile();
    // Made after the GUI server, as the game makes it: its dialogs bind the scripts' windows.
    spy = std::make_unique<CSpyMain>();
    spy->Init(nullptr, nullptr);
    spy->LoadInvestigationsList();
    spy->AfterLoadInit();
    ASSERT_EQ(spy->GetMode(), ModeReady);
    spy->ReturnToMenu();
    spy->NewGame();
    for (int i = 0; i < 50 && spy->GetMode() != ModeLoading; ++i) Frame(kAside);
    // The case's resources, loaded at once here (there is no loading screen).
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    for (int i = 0; i < 50 && spy->GetMode() != ModePlaying; ++i) Frame(kAside);
    ASSERT_EQ(spy->GetMode(), ModePlaying);
    study = spy->GetInvestigation().GetCurrentRoom();
    ASSERT_NE(study, nullptr);
    ASSERT_EQ(study->GetName(), "KeeperStudy");
  }
  void TearDown() override {
    spy.reset();
    Profile::Current().DeleteSaveFile();
    gameIni.reset();
    DemoGuiTest::TearDown();
  }

  using Point = std::pair<int, int>;
  // Where the mouse waits between clicks: the panel's wooden strip, over no control.
  static constexpr Point kAside{20, 740};

  // One frame with the mouse at the point, the left button going down in it when press; then drawn, as
  // the notepad's lines take their places on the screen when drawn.
  void Frame(Point at, bool press = false) {
    testing_support::pointMouse(*input, at.first, at.second, press, 1024, 768);
    spy->FrameMove(0.05f);
    ASSERT_TRUE(graph->beginScene());
    spy->Render();
    graph->endScene();
  }
  void Run(Point at, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) Frame(at);
  }
  // A player's click: the mouse comes to rest on the point, the button goes down and is let go there.
  void Click(Point at) {
    Run(at, 0.3f);
    Frame(at, true);
    Run(at, 0.3f);
  }
  // The middle of a widget on the screen.
  static Point Middle(const GUI::Widget& widget) {
    return {widget.GetAbsoluteX() + widget.GetAreaRect().width / 2, widget.GetAbsoluteY() + widget.GetAreaRect().height / 2};
  }
  // The opening message closed by its close mark (waiting for it would bring the idle player's tip).
  void CloseOpeningMessage() {
    Run(kAside, 1.0f);
    Click(Middle(*descendant(child(root, "Message"), "Close")));
    Run(kAside, 1.0f);
    ASSERT_FALSE(Dialogs().GetDialogMessage().IsVisible());
    ASSERT_EQ(spy->GetInvestigation().GetState(), InvPlaying);
  }
  // Hints pressed and let go: the eye comes up with its tip balloon, the first time in a case.
  void PressHints() {
    GUI::Widget* hints = descendant(child(root, PlayMouse::PlayScreenWindow), "Hints");
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->IsEnabled());
    Run(Middle(*hints), 0.3f);
    Frame(Middle(*hints), true);
    Frame(Middle(*hints));
    ASSERT_EQ(spy->GetInvestigation().GetState(), InvHintTargeting);
    const TipRecord* tip = Dialogs().GetTipManager().GetCurrentTip();
    ASSERT_TRUE(tip && tip->name == TipNames::HintTargeting);
    ASSERT_FALSE(Dialogs().GetPanel().GetHintTargets().empty());
  }
  // The balloon up, as it lies on the screen.
  aRect Balloon() { return descendant(child(root, "ToolTip"), "balloon")->GetScreenRect(); }
  CInGameDialogs& Dialogs() { return spy->GetInGameDialogs(); }
  int32_t Score() { return Dialogs().GetPanel().GetScore(); }
  // A hidden object of the inspector's open list in the study, where the player sees it, at a point that
  // `fits` accepts; the item is null when none fits.
  std::pair<CSpyItem*, std::optional<Point>> OpenItemInSight(const std::function<bool(const Point&)>& fits) {
    CPersonage* inspector = spy->GetPersonagesManager().GetCurrentPersonage();
    if (!inspector) return {nullptr, std::nullopt};
    const aRect seen = demo_play::VisibleArea(*study, spy->GetInvestigation().GetPlayArea());
    for (const std::string& name : demo_play::OpenTaskItems(*inspector, "KeeperStudy")) {
      CSpyItem* item = study->GetItem(name);
      std::optional<Point> at = item && item->IsVisible() ? demo_play::HitPoint(*study, *item, seen) : std::nullopt;
      if (at && fits(*at)) return {item, at};
    }
    return {nullptr, std::nullopt};
  }

  std::unique_ptr<CGameIni> gameIni;
  std::unique_ptr<CSpyMain> spy;
  CRoomBase* study = nullptr;
};

// The study's opening message slides up; the chest is moved beneath its close mark (the demo keeps the
// room's things clear of the message). Closing the message so closes it only: the chest stays shut, and
// the score stays 0.
TEST_F(PlayWindowsTest, ClosingTheOpeningMessageByItsCloseMarkLeavesTheChestShut) {
  CDialogMessage& message = Dialogs().GetDialogMessage();
  Run(kAside, 1.0f);
  ASSERT_TRUE(message.IsVisible());
  EXPECT_EQ(Score(), 0);
  GUI::Widget* close = descendant(child(root, "Message"), "Close");
  ASSERT_NE(close, nullptr);
  const Point mark = Middle(*close);
  CSpyItem* chest = study->GetItem("Chest");
  ASSERT_NE(chest, nullptr);
  const aRect box = chest->GetRect();
  chest->SetPosXY(int16_t(mark.first - box.width / 2), int16_t(mark.second - box.height / 2), false);
  ASSERT_EQ(demo_play::TopItemAt(*study, mark.first, mark.second), chest);
  CSpyItem* key = study->GetItem("Key");
  ASSERT_FALSE(key->IsVisible());

  Click(mark);
  EXPECT_FALSE(message.IsVisible() && message.GetTextId() == "study_enter");
  Run(kAside, 3.0f);
  EXPECT_FALSE(key->IsVisible());
  EXPECT_NE(message.GetTextId(), "chest_opened");
  EXPECT_TRUE(spy->GetInvestigation().GetEventsManager().FindEvent("ToStudy")->IsDone());
  EXPECT_EQ(Score(), 0);
}

// A tip balloon shown over a hidden object of the study (as a mini-game shows its tips while the room
// plays on): a click on the balloon is the balloon's; the object beneath is not found by it.
TEST_F(PlayWindowsTest, AClickOnATipBalloonIsNotAClickOnTheItemBeneath) {
  ASSERT_NO_FATAL_FAILURE(CloseOpeningMessage());
  // A hidden object of the inspector's list, where the player sees it.
  auto [item, at] = OpenItemInSight([](const Point&) { return true; });
  ASSERT_TRUE(item && at);
  const int32_t before = Score();
  // The cake icon's balloon hangs down and to the left of its point: a point just above and right of the
  // object puts the balloon's body over it (the room's things to keep clear set aside, as where no clear
  // place is left).
  Dialogs().GetTipManager().SetKeepClear(aRect(), {});
  ASSERT_TRUE(Dialogs().GetTipManager().ShowTip(TipNames::CakeIcon, at->first + 10, at->second - 10, std::wstring()));
  Run(kAside, 0.5f);
  GUI::Widget* balloon = descendant(child(root, "ToolTip"), "balloon");
  ASSERT_NE(balloon, nullptr);
  ASSERT_TRUE(balloon->IsVisible(true));
  GUI::Widget* hit = root->GetWidgetAt(at->first, at->second, true, true);
  const GUI::Widget* window = hit;
  while (window && window != balloon) window = window->GetParent();
  ASSERT_EQ(window, balloon) << (hit ? hit->GetName() : "none");

  Click(*at);
  Run(kAside, 3.0f);
  EXPECT_EQ(Score(), before);
  EXPECT_TRUE(item->IsVisible());
  EXPECT_NE(demo_play::TopItemAt(*study, at->first, at->second), nullptr);
}

// The first Hints of a case brings up the eye with the balloon that says what it is for. Play goes on
// under that balloon: a click on a line of the notepad half a second later (before the balloon may close
// on a click anywhere) picks the line at once: one hint less, the line's thing hinted in the room, the
// eye and its balloon gone.
TEST_F(PlayWindowsTest, TheFirstHintsPicksTheLineClickedHalfASecondLater) {
  ASSERT_NO_FATAL_FAILURE(CloseOpeningMessage());
  CDialogSpyGamePanel& panel = Dialogs().GetPanel();
  const uint32_t hints = panel.GetHintsCount();
  ASSERT_GT(hints, 0u);
  ASSERT_NO_FATAL_FAILURE(PressHints());
  EXPECT_FALSE(Dialogs().GetTipManager().IsModal());
  const HintTarget line = panel.GetHintTargets().front();
  const Point at{line.area.x + line.area.width / 2, line.area.y + line.area.height / 2};
  ASSERT_FALSE(Balloon().Contains(int16_t(at.first), int16_t(at.second)));
  ASSERT_TRUE(study->GetRunningHints().empty());

  Run(at, 0.5f);
  ASSERT_TRUE(Dialogs().GetTipManager().IsShown());
  Frame(at, true);
  EXPECT_EQ(panel.GetHintsCount(), hints - 1);
  EXPECT_EQ(spy->GetInvestigation().GetState(), InvPlaying);
  EXPECT_FALSE(panel.IsHintTargeting());
  EXPECT_FALSE(Dialogs().GetTipManager().IsShown());
  CSpyItem* hinted = study->GetItem(ItemIdent::ItemIdentFromText(line.item).item);
  ASSERT_NE(hinted, nullptr);
  EXPECT_EQ(study->GetRunningHints().count(hinted), 1u);
}

// The same balloon over the eye: a click on the balloon itself is the balloon's. Nothing beneath acts on
// it: the eye stays up, no hint is spent.
TEST_F(PlayWindowsTest, AClickOnTheEyesBalloonLeavesTheEyeUp) {
  ASSERT_NO_FATAL_FAILURE(CloseOpeningMessage());
  CDialogSpyGamePanel& panel = Dialogs().GetPanel();
  const uint32_t hints = panel.GetHintsCount();
  ASSERT_NO_FATAL_FAILURE(PressHints());
  GUI::Widget* text = descendant(child(root, "ToolTip"), "text");
  ASSERT_NE(text, nullptr);
  const Point onBalloon{Balloon().x + Balloon().width / 2, text->GetScreenRect().y + 4};

  Run(onBalloon, 0.5f);
  Frame(onBalloon, true);
  Run(onBalloon, 0.3f);
  EXPECT_EQ(spy->GetInvestigation().GetState(), InvHintTargeting);
  EXPECT_TRUE(panel.IsHintTargeting());
  EXPECT_EQ(panel.GetHintsCount(), hints);
  EXPECT_TRUE(study->GetRunningHints().empty());
}

// A tip the game waits for (the idle player's, after ten seconds of play) keeps the whole screen as it
// always did: a click on a hidden object beside the balloon does not find it; once the balloon may close
// on a click anywhere, such a click closes it and play goes on.
TEST_F(PlayWindowsTest, AClickBesideATipTheGameWaitsForOnlyClosesIt) {
  ASSERT_NO_FATAL_FAILURE(CloseOpeningMessage());
  CTipManager& tips = Dialogs().GetTipManager();
  for (int i = 0; i < 400 && !tips.IsShown(); ++i) Frame(kAside);
  ASSERT_TRUE(tips.IsShown());
  ASSERT_EQ(spy->GetInvestigation().GetState(), InvTip);
  EXPECT_TRUE(tips.IsModal());
  const aRect balloon = Balloon();
  auto [item, at] = OpenItemInSight([&](const Point& p) { return !balloon.Contains(int16_t(p.first), int16_t(p.second)); });
  ASSERT_TRUE(item && at);
  const int32_t before = Score();

  Run(*at, tips.GetFadeTime() + tips.GetCloseAnywhereTime());
  Frame(*at, true);
  Run(*at, 1.0f);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_EQ(spy->GetInvestigation().GetState(), InvPlaying);
  EXPECT_EQ(Score(), before);
  EXPECT_TRUE(item->IsVisible());
}

// The idle player's tip opens in the study. A press in its first moments, before the player can have
// seen it, is the player's: a click on a hidden object finds it and the tip, answered, goes; a click on
// Clues opens the clues and the tip goes with the study. Once the balloon is fully shown it keeps its
// rules: the same click on a hidden object does not find it, and the tip stays.
TEST_F(PlayWindowsTest, APressAsTheIdleTipAppearsIsThePlayers) {
  ASSERT_NO_FATAL_FAILURE(CloseOpeningMessage());
  CInvestigation& inv = spy->GetInvestigation();
  CTipManager& tips = Dialogs().GetTipManager();
  GUI::Widget* clues = descendant(child(root, PlayMouse::PlayScreenWindow), "Clues");
  ASSERT_NE(clues, nullptr);
  struct Case {
    const char* what;
    bool onClues;  // else on a hidden object
    float after;   // seconds between the balloon opening and the mouse coming to the point
    bool acts;
  };
  const Case cases[] = {
      {"an object, once the balloon is fully shown", false, 0.6f, false},
      {"an object, as the balloon appears", false, 0.0f, true},
      {"Clues, as the balloon appears", true, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The idle tip, brought again for each case: the mouse rests aside until the balloon opens.
    inv.GetTipEvents().Reset();
    tips.ResetLevelCounters(false);
    for (int i = 0; i < 400 && !tips.IsShown(); ++i) Frame(kAside);
    ASSERT_TRUE(tips.IsShown());
    ASSERT_EQ(tips.GetCurrentTip()->name, TipNames::Inaction);
    ASSERT_EQ(inv.GetState(), InvTip);
    auto [item, at] = OpenItemInSight([&](const Point& p) { return !Balloon().Contains(int16_t(p.first), int16_t(p.second)); });
    ASSERT_TRUE(item && at);
    const Point target = c.onClues ? Middle(*clues) : *at;
    if (c.onClues) ASSERT_TRUE(clues->IsEnabled());
    const int32_t score = Score();

    Run(kAside, c.after);
    Frame(target);
    Frame(target, true);
    // Long enough for a found object to fly to its place.
    Run(target, 3.0f);
    if (c.onClues) {
      EXPECT_EQ(inv.GetState(), InvInCards);
    } else {
      EXPECT_EQ(Score() > score, c.acts);
      const std::vector<std::string> open = demo_play::OpenTaskItems(*spy->GetPersonagesManager().GetCurrentPersonage(), "KeeperStudy");
      EXPECT_EQ(std::find(open.begin(), open.end(), item->GetName()) == open.end(), c.acts);
    }
    EXPECT_EQ(tips.IsShown(), !c.acts);
    if (c.acts) continue;
    // The tip closed by its rules: a click once it may close on one.
    EXPECT_EQ(inv.GetState(), InvTip);
    Run(kAside, tips.GetFadeTime() + tips.GetCloseAnywhereTime());
    Click(kAside);
    Run(kAside, tips.GetFadeTime());
    ASSERT_FALSE(tips.IsShown());
    ASSERT_EQ(inv.GetState(), InvPlaying);
  }
}

// The Harbour played as a player plays it, with the demo's windows, up to the bouquet won by hand: the
// gallery's list and the cake done by hand, each step's word closed by its close mark.
class HarbourWindowsTest : public PlayWindowsTest {
 protected:
  void SetUp() override {
    PlayWindowsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(spy->GoToNextInvestigation());
    for (int i = 0; i < 50 && spy->GetMode() != ModeLoading; ++i) Frame(kAside);
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    for (int i = 0; i < 100 && spy->GetMode() != ModePlaying; ++i) Frame(kAside);
    ASSERT_EQ(spy->GetMode(), ModePlaying);
    ASSERT_EQ(Inv().GetName(), "Harbour");
  }
  CInvestigation& Inv() { return spy->GetInvestigation(); }
  std::string RoomName() { return Inv().GetCurrentRoom() ? Inv().GetCurrentRoom()->GetName() : std::string(); }
  // Where the message's close mark lies as it stands now (the message slides in from below).
  Point CloseMark() { return Middle(*descendant(child(root, "Message"), "Close")); }
  // Messages closed by their close mark, balloons by a click once they may close on one.
  void CloseAll() {
    CDialogMessage& message = Dialogs().GetDialogMessage();
    CTipManager& tips = Dialogs().GetTipManager();
    for (int k = 0; k < 20 && (message.IsVisible() || tips.IsShown()); ++k) {
      if (message.IsVisible()) {
        Run(kAside, 0.5f);
        Click(CloseMark());
      } else {
        Run(kAside, tips.GetFadeTime() + tips.GetCloseAnywhereTime());
        Click({600, 100});
      }
    }
  }
  void ClickItem(const std::string& name) {
    CloseAll();
    CRoomBase& current = *Inv().GetCurrentRoom();
    CSpyItem* item = current.GetItemManager().GetItem(name);
    const auto at =
        item ? demo_play::HitPoint(current, *item, demo_play::VisibleArea(current, Inv().GetPlayArea())) : std::nullopt;
    ASSERT_TRUE(at) << current.GetName() << ":" << name;
    Click(*at);
  }
  void ComeTo(const std::string& room) {
    for (int i = 0; i < 40 && RoomName() != room; ++i) {
      CloseAll();
      Run(kAside, 0.5f);
    }
    ASSERT_EQ(RoomName(), room);
  }
  // The gallery's list, the cake, then the bouquet: the stall won, not yet left.
  CFlowerArranging* WinTheBouquet() {
    Run(kAside, 1.0f);
    CloseAll();
    for (const std::string& name :
         demo_play::OpenTaskItems(*spy->GetPersonagesManager().GetCurrentPersonage(), RoomName())) {
      ClickItem(name);
      Run(kAside, 3.0f);
    }
    ComeTo("Bakery");
    auto* cake = dynamic_cast<CakeDecorating::CCakeDecorating*>(Inv().GetCurrentRoom());
    if (!cake) return nullptr;
    for (const std::vector<std::string>& tool : demo_play::CakeClicks(*cake))
      for (const std::string& item : tool) ClickItem(item);
    if (!cake->IsWon()) return nullptr;
    Click({600, 300});
    ComeTo("FlowerStall");
    auto* stall = dynamic_cast<CFlowerArranging*>(Inv().GetCurrentRoom());
    if (!stall) return nullptr;
    for (CFlowerArranging::CPiece& piece : stall->GetBouquet().GetRightPieces()) {
      ClickItem(piece.GetFlower()->GetName());
      const aRect slot = piece.GetSlotRect();
      Click({slot.x + slot.width / 2, slot.y + slot.height / 2});
    }
    return stall->IsWon() ? stall : nullptr;
  }
};

// The quay takes a click on one of its hidden objects in the first frame it is seen, after the bouquet's
// word closed by its close mark: no window, tip or waiting state holds it.
TEST_F(HarbourWindowsTest, TheQuayTakesAClickTheMomentItAppearsAfterTheBouquetsWord) {
  CTipManager& tips = Dialogs().GetTipManager();
  CDialogMessage& message = Dialogs().GetDialogMessage();
  ASSERT_NE(WinTheBouquet(), nullptr);
  Click({600, 300});
  for (int i = 0; i < 40 && !message.IsVisible(); ++i) Run(kAside, 0.25f);
  ASSERT_TRUE(message.IsVisible());
  ASSERT_EQ(message.GetTextId(), "harbour_bouquet_done");
  Run(kAside, 2.0f);
  const Point mark = CloseMark();
  Run(mark, 0.3f);
  Frame(mark, true);
  for (int i = 0; i < 20 && RoomName() != "Quay"; ++i) Frame(mark);
  ASSERT_EQ(RoomName(), "Quay");

  CRoomBase& quay = *Inv().GetCurrentRoom();
  const std::string name = demo_play::OpenTaskItems(*spy->GetPersonagesManager().GetCurrentPersonage(), "Quay").front();
  CSpyItem* item = quay.GetItemManager().GetItem(name);
  ASSERT_NE(item, nullptr);
  const auto at = demo_play::HitPoint(quay, *item, demo_play::VisibleArea(quay, Inv().GetPlayArea()));
  ASSERT_TRUE(at) << name;
  Frame(*at, true);
  EXPECT_EQ(Inv().GetState(), InvPlaying);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_FALSE(PlayMouse::TakenByWindow());
  EXPECT_FALSE(quay.GetFlyingItems().empty()) << name << " not taken";
}

// The bouquet won, the player's mouse rests in the room where the word will stand (the stall's bare
// spot below the garden lies in the message box). The jingle ends and the stall is left by itself: the
// word slides in under the mouse, and the click the player meant for leaving lands on it as it comes.
// The word stays up; a click on it later closes it, and the quay follows.
TEST_F(HarbourWindowsTest, TheClickThatLeavesTheWonBouquetDoesNotCloseTheWordComingIn) {
  CDialogMessage& message = Dialogs().GetDialogMessage();
  CFlowerArranging* stall = WinTheBouquet();
  ASSERT_NE(stall, nullptr);
  const aRect box = message.GetWindowArea();
  const Point rest{box.x + box.width / 2, box.y + box.height / 2};
  ASSERT_TRUE(stall->GetViewport().Contains(int16_t(rest.first), int16_t(rest.second)));
  Run(rest, 0.3f);
  ASSERT_FALSE(message.IsVisible());
  aSound::ms_Engine.GetSystem()->advanceSilentOutput(20000);
  for (int i = 0; i < 40 && !(message.IsVisible() && message.GetPosition().Contains(int16_t(rest.first), int16_t(rest.second)));
       ++i)
    Frame(rest);
  Frame(rest);
  ASSERT_TRUE(message.IsVisible());
  ASSERT_EQ(message.GetTextId(), "harbour_bouquet_done");
  ASSERT_EQ(message.GetSlideMode(), CDialogMessage::SlideIn);

  Frame(rest, true);
  EXPECT_TRUE(PlayMouse::TakenByWindow());
  Run(rest, 1.0f);
  EXPECT_TRUE(message.IsVisible());
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill);
  EXPECT_EQ(message.GetTextId(), "harbour_bouquet_done");
  EXPECT_EQ(RoomName(), "FlowerStall");

  Click(rest);
  EXPECT_FALSE(message.IsVisible());
  for (int i = 0; i < 20 && RoomName() != "Quay"; ++i) Frame(kAside);
  EXPECT_EQ(RoomName(), "Quay");
}

}  // namespace
