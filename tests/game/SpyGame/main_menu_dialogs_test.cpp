/*
 * Tests the main-menu dialog set, which holds the menu, options, new-game question, hint, yes/no
 * and help dialogs over one window script. Each test builds the set through initialisedSet, which
 * loads the mono font and the script, lets the fixture own a new set, queues the menu's ambient
 * sounds and then calls InitAll. tick feeds one frame of mouse input before the set's Update, so
 * every dialog sees that frame's mouse state. The tests check the order in which InitAll reaches
 * its members and that HideAll hides each one. They also check that Update runs the GUI so a
 * click's result can be read before Render, and that it advances the hint, the particles and the
 * glow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/MainMenuDialogs.h"
#include "main_menu_fixture.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "support/test_support.h"

namespace {

using menu_test::kButtons;

// Every window of the set: the menu, options, the new-game question, the hint, yes/no and help.
class MenuDialogsTest : public menu_test::MainMenuTest {
 protected:
  // The menu window from menuScript, followed by the five other windows; each window that holds a
  // "text" static sets it in the mono font, which loadMonoFont provides.
  static std::string allWindows() {
    return menuScript() +
           "window OptionsMenu\n{\n AreaRect 20 20 200 150\n widget btn_cancel\n {\n  AreaRect 10 120 40 20\n }\n"
           " widget btn_apply\n {\n  AreaRect 60 120 40 20\n }\n}\n"
           "window StartNewGame\n{\n AreaRect 20 20 200 150\n statictext text\n {\n  AreaRect 10 10 180 40\n"
           "  Font mono\n }\n widget Timed\n {\n  AreaRect 10 120 40 20\n }\n"
           " widget Carefree\n {\n  AreaRect 60 120 40 20\n }\n widget No\n {\n  AreaRect 110 120 40 20\n }\n}\n"
           "window MainMenuYesNo\n{\n AreaRect 20 20 200 150\n statictext text\n {\n  AreaRect 10 10 180 40\n"
           "  Font mono\n }\n widget Yes\n {\n  AreaRect 10 120 40 20\n }\n"
           " widget No\n {\n  AreaRect 60 120 40 20\n }\n}\n"
           "window HelpMenu\n{\n AreaRect 0 0 256 192\n widget help1\n {\n  AreaRect 0 0 256 150\n }\n"
           " widget Close\n {\n  AreaRect 200 160 40 20\n }\n}\n"
           "window Hint\n{\n AreaRect 0 0 100 30\n statictext text\n {\n  AreaRect 5 4 90 22\n  Font mono\n }\n}\n";
  }

  // The set made over the given script, the menu's ambient sounds queued, every member initialised.
  CMainMenuDialogs& initialisedSet(const std::string& script = allWindows()) {
    loadMonoFont();
    loadScript(script);
    CMainMenuDialogs& set = own<CMainMenuDialogs>();
    // Ambient sounds are queued before InitAll, the same order shownMenu uses for the menu on its
    // own.
    set.mainMenu.LoadAmbientSounds();
    set.InitAll();
    return set;
  }
  // One frame's input and the set's update, as the game flow runs it; the owner looks after it.
  void tick(CMainMenuDialogs& set, int x, int y, bool left = false, float dt = 0.02f) {
    feed(x, y, left, false, dt);
    set.Update(dt);
  }
  // The order here (menu, options, new game, hint, yes/no, help) matches the order of the members
  // in the tests' state lists.
  std::vector<bool> visibility(CMainMenuDialogs& set) {
    return {set.mainMenu.IsVisible(), set.options.IsVisible(), set.startNewGame.IsVisible(),
            set.popUpHint.IsVisible(), set.yesNo.IsVisible(),  set.help.IsVisible()};
  }
};

TEST_F(MenuDialogsTest, InitAllInitialisesEveryMemberInOrderAndHidesThem) {
  CMainMenuDialogs& set = initialisedSet();
  // Every member reads state 1 right after InitAll, the same value HideAll leaves behind.
  for (int32_t state : {set.mainMenu.GetState(), set.options.GetState(), set.startNewGame.GetState(),
                        set.popUpHint.GetState(), set.yesNo.GetState(), set.help.GetState()})
    EXPECT_EQ(state, 1);
  EXPECT_EQ(visibility(set), std::vector<bool>(6, false));
  // Both the dialog objects and the script windows under them must be hidden.
  for (const char* window : {"MainMenu", "OptionsMenu", "StartNewGame", "Hint", "MainMenuYesNo", "HelpMenu"})
    EXPECT_FALSE(find(window)->IsVisible(true)) << window;
}

TEST_F(MenuDialogsTest, InitAllFollowsTheMemberOrder) {
  testing_support::LogCapture log;
  // This script has none of the six windows, so each member's Init logs a "not found" line, and
  // the log shows the order of the calls.
  initialisedSet("widget Other\n{\n AreaRect 0 0 10 10\n}\n");
  const std::vector<std::string> lines = {
      "CDialogMainMenu: window 'MainMenu' not found",  "CDialogOptions: window 'OptionsMenu' not found",
      "CDialogStartNewGame: window 'StartNewGame' not found", "CPopUpHint: window 'Hint' not found",
      "CMainMenuYesNo: window 'MainMenuYesNo' not found", "CDialogHelp: window 'HelpMenu' not found"};
  const std::string text = log.text();
  size_t at = 0;
  for (const std::string& line : lines) {
    // Each search starts just past the previous match, so a line logged out of order is not found
    // and fails the assertion.
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + line.size();
  }
}

TEST_F(MenuDialogsTest, HideAllHidesEveryMember) {
  CMainMenuDialogs& set = initialisedSet();
  set.mainMenu.Show();
  set.options.Show();
  set.startNewGame.Show();
  set.yesNo.ShowText("exit_game_main_menu", "");
  set.help.Show();
  set.popUpHint.ShowAt(100, 100, 300, "hint.Play", "");  // last: a dialog that shows puts it away
  EXPECT_EQ(visibility(set), std::vector<bool>(6, true));
  set.HideAll();
  EXPECT_EQ(visibility(set), std::vector<bool>(6, false));
  for (int32_t state : {set.mainMenu.GetState(), set.options.GetState(), set.startNewGame.GetState(),
                        set.popUpHint.GetState(), set.yesNo.GetState(), set.help.GetState()})
    EXPECT_EQ(state, 1);
}

TEST_F(MenuDialogsTest, UpdateRunsTheGuiSoTheOwnerReadsAClickBeforeRender) {
  CMainMenuDialogs& set = initialisedSet();
  set.mainMenu.Show();
  const menu_test::MenuButton& exit = kButtons[4];
  // Three frames over Exit: a move, a press and a release. The state reads Exit after the release
  // frame, and no Render has run yet.
  tick(set, exit.x + 5, exit.y + 5);
  tick(set, exit.x + 5, exit.y + 5, true);
  tick(set, exit.x + 5, exit.y + 5);
  EXPECT_EQ(set.mainMenu.GetState(), CDialogMainMenu::Exit);
  frame([&] { set.Render(); });  // the menu's window is drawn: the answer is gone
  EXPECT_EQ(set.mainMenu.GetState(), 2);
}

TEST_F(MenuDialogsTest, UpdateAdvancesTheHintAndTheMenusParticles) {
  addText("hint.Play", "Start");
  CMainMenuDialogs& set = initialisedSet();
  set.mainMenu.Show();
  // Item 0 of the cover layer is the system listed in OverCover's _auto_particles.list; its clock
  // shows how much time Update gave it.
  const aParticleSystem& cover = *set.mainMenu.GetCoverLayer().GetItems()[0].system;
  const menu_test::MenuButton& play = kButtons[0];
  // Six rests of 0.125 s on Play add up to 0.75 s, enough for the hint to show. The cover clock
  // may differ by one 30 fps frame.
  for (int i = 0; i < 6; ++i) tick(set, play.x + 5, play.y + 5, false, 0.125f);
  EXPECT_TRUE(set.popUpHint.IsVisible());
  EXPECT_EQ(find("Hint")->GetChild("text")->GetText(), L"Start");
  EXPECT_NEAR(cover.clock(), 0.75f, 1.0f / 30);
  EXPECT_TRUE(set.mainMenu.GetHoverParticles()->hasLiveParticles());
}

// The menu's click on Options after a short rest, as the flow answers it: the options window opens
// over the button and no hint of the button shows with it, while the mouse rests there.
TEST_F(MenuDialogsTest, NoHintOfTheButtonWithTheDialogItsClickOpened) {
  addText("hint.Options", "Settings");
  CMainMenuDialogs& set = initialisedSet();
  set.mainMenu.Show();
  const menu_test::MenuButton& options = kButtons[1];
  const int x = options.x + 5, y = options.y + 5;
  // A 0.4 s rest, two frames held down, then a release on Options makes the menu answer Options.
  for (int i = 0; i < 4; ++i) tick(set, x, y, false, 0.1f);
  for (int i = 0; i < 2; ++i) tick(set, x, y, true, 0.1f);
  tick(set, x, y, false, 0.1f);
  ASSERT_EQ(set.mainMenu.GetState(), CDialogMainMenu::Options);
  set.options.Show();
  // Twenty frames of 0.1 s (2 s in all) resting on the button, with the options window open, must
  // never bring up the button's hint.
  for (int i = 0; i < 20; ++i) {
    tick(set, x, y, false, 0.1f);
    ASSERT_FALSE(set.popUpHint.IsVisible()) << "frame " << i;
  }
}

TEST_F(MenuDialogsTest, UpdateAdvancesTheNewGameQuestionsGlow) {
  CMainMenuDialogs& set = initialisedSet();
  set.startNewGame.Show();
  // Four ticks of 0.25 s (1 s) away from every button; at 0.7 a second the phase reaches 0.7.
  for (int i = 0; i < 4; ++i) tick(set, 250, 190, false, 0.25f);
  EXPECT_NEAR(set.startNewGame.GetBlinkPhase(), 0.7f, 1e-5f);
}

}  // namespace
