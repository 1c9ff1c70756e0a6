// The in-game dialog set over real windows: its update runs the GUI, so the windows take clicks in
// play, and its pause window is a widget of the scripts.
#include <gtest/gtest.h>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "ox2k/gui/a_widget.h"

namespace {

// Builds the dialog set lazily over windows read from kScript, and clicks through the set's Update
// so input reaches the windows as it does in play.
class InGameWindowsTest : public dialog_test::DialogWindowTest {
 protected:
  // Child AreaRects are relative to their window: InGameMenu sits at (50, 20), so resume spans x
  // 60 to 160 and y 30 to 50 on screen. Other belongs to no dialog.
  static constexpr const char* kScript =
      "window InGameMenu\n{\n AreaRect 50 20 150 150\n Visible false\n"
      " widget resume\n {\n  AreaRect 10 10 100 20\n }\n"
      " widget options\n {\n  AreaRect 10 40 100 20\n }\n"
      " widget exit\n {\n  AreaRect 10 70 100 20\n }\n"
      " widget help\n {\n  AreaRect 10 100 100 20\n }\n}\n"
      "window ConfirmSaveExit\n{\n AreaRect 50 20 150 100\n Visible false\n"
      " widget btn_yes\n {\n  AreaRect 10 60 50 20\n }\n"
      " widget btn_no\n {\n  AreaRect 90 60 50 20\n }\n}\n"
      "window WarningMessage\n{\n AreaRect 50 20 150 100\n Visible false\n"
      " statictext text\n {\n  AreaRect 10 10 130 40\n }\n"
      " widget Ok\n {\n  AreaRect 50 60 50 20\n }\n}\n"
      "window InGamePause\n{\n AreaRect 0 0 256 192\n Visible false\n}\n"
      "window Other\n{\n AreaRect 0 0 50 50\n}\n";

  // The script is loaded before the set is made and initialised, so its windows exist when InitAll
  // runs; the fixture owns the set.
  CInGameDialogs& dialogs() {
    if (!m_dialogs) {
      loadScript(kScript);
      m_dialogs = &own<CInGameDialogs>();
      m_dialogs->InitAll();
    }
    return *m_dialogs;
  }
  // A left click at (x, y) through the set's own update.
  void clickInPlay(int x, int y) {
    // A release first puts the pointer at (x, y), then a press and a release make one click;
    // Update after each step lets the GUI see it.
    for (bool down : {false, true, false}) {
      feed(x, y, down);
      dialogs().Update(0.02f);
    }
  }

 private:
  CInGameDialogs* m_dialogs = nullptr;
};

}  // namespace

TEST_F(InGameWindowsTest, MenuButtonsAnswerThroughTheSetsUpdate) {
  CDialogInGameMenu& menu = dialogs().GetInGameMenu();
  EXPECT_FALSE(find("InGameMenu")->IsVisible(true));
  menu.Show();
  EXPECT_TRUE(find("InGameMenu")->IsVisible(true));
  struct Case {
    int y;
    int32_t result;
  };
  // Each y falls inside one button: the menu's top of 20 plus the offsets 10, 40, 70 and 100 gives
  // bands starting at 30, 60, 90 and 120, each 20 high.
  for (const Case c : {Case{35, CDialogInGameMenu::Resume}, Case{65, CDialogInGameMenu::Options},
                       Case{95, CDialogInGameMenu::Exit}, Case{125, CDialogInGameMenu::Help}}) {
    clickInPlay(100, c.y);
    EXPECT_EQ(menu.GetState(), c.result) << c.y;
  }
  menu.Hide();
  EXPECT_FALSE(find("InGameMenu")->IsVisible(true));
}

TEST_F(InGameWindowsTest, ConfirmationAndWarningAnswerTheirButtons) {
  CDialogConfirmSaveExit& confirm = dialogs().GetConfirmSaveExit();
  confirm.Show();
  // On screen btn_no covers x 140 to 190 and y 80 to 100, and btn_yes covers x 60 to 110, so (150,
  // 85) answers No and (70, 85) answers Yes.
  clickInPlay(150, 85);
  EXPECT_EQ(confirm.GetState(), CDialogConfirmSaveExit::No);
  clickInPlay(70, 85);
  EXPECT_EQ(confirm.GetState(), CDialogConfirmSaveExit::Yes);
  confirm.Hide();

  addText("no_room", "No room left");
  CDialogWarningMessage& warning = dialogs().GetWarningMessage();
  warning.SetText("no_room", "");
  EXPECT_EQ(find("text")->GetText(), L"No room left");
  // An unknown key puts a not-found notice into the text widget instead of keeping the old text.
  warning.SetText("missing", "");
  EXPECT_EQ(find("text")->GetText(), L"String 'missing' not found!");
  warning.Show();
  clickInPlay(120, 85);
  EXPECT_EQ(warning.GetState(), CDialogWarningMessage::Ok);
}

TEST_F(InGameWindowsTest, PauseWindowIsTheScriptsWidgetBroughtToTheFront) {
  CInGameDialogs& set = dialogs();
  GUI::Widget* pause = find("InGamePause");
  ASSERT_EQ(set.GetPauseWindow(), pause);
  set.ShowPauseWindow(true);
  EXPECT_TRUE(pause->IsVisible(true));
  EXPECT_TRUE(set.IsPauseWindowShown());
  EXPECT_EQ(root->GetDrawOrder().back(), pause);

  set.GetCompleteEffect().Start(false);
  set.ShowPauseWindow(false);  // refused while the effect plays
  EXPECT_TRUE(pause->IsVisible(true));
  // HideAll still closes the pause window while the effect plays.
  set.HideAll();
  EXPECT_FALSE(pause->IsVisible(true));
}
