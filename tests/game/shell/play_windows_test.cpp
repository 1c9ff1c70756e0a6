// Presses on the windows over the play, on the demo data with its real windows: the game object starts
// the Lighthouse behind the demo's scripts, and the player's mouse goes through the GUI as in the game.
// A press that a window takes (the message's close mark, a tip balloon) is the window's alone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "demo_gui_fixture.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyMain.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/demo_play.h"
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

  // One frame with the mouse at the point, the left button going down in it when press.
  void Frame(Point at, bool press = false) {
    testing_support::pointMouse(*input, at.first, at.second, press, 1024, 768);
    spy->FrameMove(0.05f);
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
  CInGameDialogs& Dialogs() { return spy->GetInGameDialogs(); }
  int32_t Score() { return Dialogs().GetPanel().GetScore(); }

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
  // The opening message closed first, by its close mark (waiting for it would bring the idle player's tip).
  Run(kAside, 1.0f);
  Click(Middle(*descendant(child(root, "Message"), "Close")));
  Run(kAside, 1.0f);
  ASSERT_FALSE(Dialogs().GetDialogMessage().IsVisible());
  ASSERT_EQ(spy->GetInvestigation().GetState(), InvPlaying);
  // A hidden object of the inspector's list, where the player sees it.
  CPersonage* inspector = spy->GetPersonagesManager().GetCurrentPersonage();
  ASSERT_NE(inspector, nullptr);
  const aRect seen = demo_play::VisibleArea(*study, spy->GetInvestigation().GetPlayArea());
  CSpyItem* item = nullptr;
  std::optional<Point> at;
  for (const std::string& name : demo_play::OpenTaskItems(*inspector, "KeeperStudy")) {
    item = study->GetItem(name);
    at = item && item->IsVisible() ? demo_play::HitPoint(*study, *item, seen) : std::nullopt;
    if (at) break;
  }
  ASSERT_TRUE(at);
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

}  // namespace
