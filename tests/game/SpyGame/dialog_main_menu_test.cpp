/*
 * Tests CDialogMainMenu through MainMenuTest, whose kButtons table gives each button's name,
 * rectangle and result id. click and step drive the mouse, and render draws the window. The menu's
 * answer follows a lifecycle: 3 until LoadAmbientSounds runs, 0 once the sounds are queued, 1
 * after Init binds the window, and 2 while shown. A clicked button's id is held only until the
 * next render. The tests also cover the ambient sounds while shown, the particle layers and hover
 * sparkles, menus missing planes or their window, button visibility, user-name widening and the
 * filtering in OpenMoreGames.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogMainMenu.h"
#include "main_menu_fixture.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "support/test_support.h"

namespace {

using menu_test::kButtons;
using menu_test::MainMenuTest;
using menu_test::MenuButton;

// The screen point at the middle of a button.
int midX(const MenuButton& b) { return b.x + b.w / 2; }
// Integer division is used, so an odd width or height rounds the middle down.
int midY(const MenuButton& b) { return b.y + b.h / 2; }

TEST_F(MainMenuTest, ClicksAnswerEachButtonsResultId) {
  CDialogMainMenu& menu = shownMenu();
  // MoreGames is hidden unless enabled here, and a hidden button would not answer its click.
  menu.SetMoreGamesVisible(true);
  EXPECT_EQ(menu.GetState(), 2);
  for (const MenuButton& b : kButtons) {
    SCOPED_TRACE(b.name);
    click(midX(b), midY(b));
    EXPECT_EQ(menu.GetState(), b.id);
    render();  // the window's drawing takes the answer back to 2
    EXPECT_EQ(menu.GetState(), 2);
  }
  // (150, 170) hits no button, only the window's background.
  click(150, 170);  // the background answers nothing
  EXPECT_EQ(menu.GetState(), 2);
}

TEST_F(MainMenuTest, StartsInThreeAndInitialisesOnlyAfterTheAmbientSoundsAreQueued) {
  loadScript(menuScript());
  CDialogMainMenu& menu = own<CDialogMainMenu>();
  EXPECT_EQ(menu.GetState(), 3);
  // While the state is 3, Init, Show, Hide and OpenMoreGames have no effect, so the state stays 3
  // and no window is bound.
  menu.Init();  // too early: nothing bound
  menu.Show();
  menu.Hide();
  menu.OpenMoreGames("");
  EXPECT_EQ(menu.GetState(), 3);
  EXPECT_EQ(menu.GetWindow(), nullptr);
  // Queuing the ambient sounds moves the state to 0. Only after that does Init bind the window and
  // move it to 1, leaving it hidden.
  menu.LoadAmbientSounds();
  EXPECT_EQ(menu.GetState(), 0);
  menu.Init();
  EXPECT_EQ(menu.GetState(), 1);
  ASSERT_NE(menu.GetWindow(), nullptr);
  EXPECT_FALSE(menu.IsVisible());
  // The window and both planes ask to be notified when drawn; the layer test later checks that the
  // layers are drawn after their planes.
  EXPECT_TRUE(menu.GetWindow()->GetNotifyRender());
  EXPECT_TRUE(find("Background")->GetNotifyRender());
  EXPECT_TRUE(find("Foreground")->GetNotifyRender());
}

TEST_F(MainMenuTest, AmbientSetIsQueuedOnlyWhenEnabledAndPresent) {
  struct Case {
    bool ambient;
    bool setExists;
    int queued;
  };
  // Lists are created only when ambient sound is enabled in the game ini and the set file exists;
  // otherwise the system stays Empty.
  const Case cases[] = {
      {true, true, aAmbientSoundSystem::ListsCreated},
      {false, true, aAmbientSoundSystem::Empty},
      {true, false, aAmbientSoundSystem::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ambient) + " " + std::to_string(c.setExists));
    if (c.setExists)
      writeAmbientSet();
    else
      std::remove(dir.file("sounds/main_menu_ambient.ini").c_str());
    gameIni->Ambient = c.ambient;
    CDialogMainMenu menu;
    menu.LoadAmbientSounds();
    EXPECT_EQ(menu.GetState(), 0);
    EXPECT_EQ(menu.GetAmbient().GetState(), c.queued);
    // The second call changes nothing, because queuing happens only from state 3 and the state is
    // now 0.
    menu.LoadAmbientSounds();  // only once, from state 3
    EXPECT_EQ(menu.GetAmbient().GetState(), c.queued);
  }
}

TEST_F(MainMenuTest, AmbientSoundsPlayWhileTheMenuIsShown) {
  writeAmbientSet();
  CDialogMainMenu& menu = shownMenu();
  ASSERT_EQ(menu.GetAmbient().GetEntries().size(), 1u);
  EXPECT_NE(menu.GetAmbient().GetEntries()[0].sound, nullptr);
  // Showing the menu starts playback and hiding it stops playback. The menu then returns to state
  // 1, not 3.
  EXPECT_EQ(menu.GetAmbient().GetState(), aAmbientSoundSystem::Playing);
  menu.Update(0.5f);
  EXPECT_TRUE(menu.GetAmbient().GetEntries()[0].playing);
  menu.Hide();
  EXPECT_EQ(menu.GetAmbient().GetState(), aAmbientSoundSystem::Stopped);
  EXPECT_EQ(menu.GetState(), 1);
}

TEST_F(MainMenuTest, HoverSparklesStartAtTheButtonCentreSizedToHalfAndStopOnLeave) {
  CDialogMainMenu& menu = shownMenu();
  aParticleSystem* hover = menu.GetHoverParticles();
  ASSERT_NE(hover, nullptr);
  for (const MenuButton& b : kButtons) {
    // MoreGames is left out here; the next test shows it never sparkles.
    if (b.id == CDialogMainMenu::MoreGames) continue;
    SCOPED_TRACE(b.name);
    step(midX(b), midY(b));
    EXPECT_TRUE(hover->isEmitting());
    EXPECT_FLOAT_EQ(hover->position().x, b.x + b.w / 2.0f);
    EXPECT_FLOAT_EQ(hover->position().y, b.y + b.h / 2.0f);
    // The emitter takes half the button's width as its minimum and half its height as its maximum.
    // For example, a button 80 × 40 gives 40 and 20.
    EXPECT_FLOAT_EQ(hover->settings().emitterSize.min, b.w / 2.0f);
    EXPECT_FLOAT_EQ(hover->settings().emitterSize.max, b.h / 2.0f);
    // (240, 186) is off every button, so leaving the button ends the emission.
    step(240, 186);  // onto the background
    EXPECT_FALSE(hover->isEmitting());
  }
}

TEST_F(MainMenuTest, MoreGamesNeverShowsHoverSparkles) {
  CDialogMainMenu& menu = shownMenu();
  menu.SetMoreGamesVisible(true);
  const MenuButton& more = kButtons[7];
  step(midX(more), midY(more));
  EXPECT_FALSE(menu.GetHoverParticles()->isEmitting());
  // Hover tracking still reaches MoreGames; only the sparkles are withheld.
  EXPECT_EQ(find("MoreGames"), gui->GetHoverWidget());
}

TEST_F(MainMenuTest, SparklesFollowTheButtonOnTheScreenWhenTheWindowIsMoved) {
  // The window is moved to (10, 6), and the sparkle position is given in screen coordinates.
  // Play's centre (40, 30) within the window becomes (50, 36) on the screen.
  CDialogMainMenu& menu = shownMenu(menuScript("", 10, 6));
  step(10 + 40, 6 + 30);  // Play at (30, 26) on the screen
  EXPECT_FLOAT_EQ(menu.GetHoverParticles()->position().x, 50.0f);
  EXPECT_FLOAT_EQ(menu.GetHoverParticles()->position().y, 36.0f);
}

TEST_F(MainMenuTest, BackLayerStartsEightSecondsAheadAndBothFollowTheWindow) {
  CDialogMainMenu& menu = shownMenu(menuScript("", 10, 6));
  ASSERT_EQ(menu.GetBackLayer().GetItems().size(), 1u);
  ASSERT_EQ(menu.GetCoverLayer().GetItems().size(), 1u);
  const aParticleSystem& back = *menu.GetBackLayer().GetItems()[0].system;
  const aParticleSystem& cover = *menu.GetCoverLayer().GetItems()[0].system;
  // The back layer is run 8 s ahead when shown, within one 30 Hz frame, so particles are already
  // alive. The cover layer starts at 0 s with nothing alive.
  EXPECT_NEAR(back.clock(), 8.0f, 1.0f / 30);
  EXPECT_TRUE(back.hasLiveParticles());
  EXPECT_FLOAT_EQ(cover.clock(), 0.0f);
  EXPECT_FALSE(cover.hasLiveParticles());
  // The layer positions include the window offset: (230, 100) + (10, 6) = (240, 106) for the back
  // layer, and (200, 150) + (10, 6) = (210, 156) for the cover layer.
  EXPECT_FLOAT_EQ(back.position().x, 240.0f);
  EXPECT_FLOAT_EQ(back.position().y, 106.0f);
  EXPECT_FLOAT_EQ(cover.position().x, 210.0f);
  EXPECT_FLOAT_EQ(cover.position().y, 156.0f);
  // Update advances both layers by the same 0.5 s.
  menu.Update(0.5f);
  EXPECT_NEAR(back.clock(), 8.5f, 1.0f / 30);
  EXPECT_NEAR(cover.clock(), 0.5f, 1.0f / 30);
}

TEST_F(MainMenuTest, LayersAndSparklesAreDrawnAfterTheirPlanes) {
  CDialogMainMenu& menu = shownMenu();
  // This rectangle surrounds the Play button and should stay empty until Play is hovered.
  const plat::Rect aroundPlay{0, 0, 90, 60};
  menu.Update(0.5f);
  render();
  EXPECT_EQ(pixel(230, 100), 0xFFFFFFFFu);  // back layer
  EXPECT_EQ(pixel(200, 150), 0xFFFFFFFFu);  // cover layer
  EXPECT_EQ(coverage(aroundPlay), plat::Rect{});
  step(midX(kButtons[0]), midY(kButtons[0]));
  menu.Update(0.5f);
  render();
  EXPECT_NE(coverage(aroundPlay), plat::Rect{});  // sparkles around Play
}

TEST_F(MainMenuTest, MissingPlanesLeaveTheirLayersUndrawn) {
  testing_support::LogCapture log;
  // This script leaves out the Background and Foreground planes.
  CDialogMainMenu& menu = shownMenu(menuScript("|Background|Foreground|"));
  menu.Update(0.5f);
  render();
  // Without their planes, neither layer draws anywhere on the 256 × 192 screen.
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
  EXPECT_TRUE(log.hasLine("CDialogMainMenu: control 'Background' not found"));
  EXPECT_TRUE(log.hasLine("CDialogMainMenu: control 'Foreground' not found"));
  click(midX(kButtons[0]), midY(kButtons[0]));  // the buttons still answer
  EXPECT_EQ(menu.GetState(), CDialogMainMenu::Play);
}

TEST_F(MainMenuTest, MissingWindowLeavesAnInertMenu) {
  testing_support::LogCapture log;
  // The only window here is named Other, so no MainMenu window is bound.
  CDialogMainMenu& menu = shownMenu("window Other\n{\n AreaRect 0 0 10 10\n}\n");
  EXPECT_TRUE(log.hasLine("CDialogMainMenu: window 'MainMenu' not found"));
  EXPECT_FALSE(menu.IsVisible());
  // Without a window, these calls have no visible effect and do not bind anything.
  menu.ShowButtons(true);
  menu.SetUserName("Ann");
  menu.Update(0.1f);
  EXPECT_EQ(menu.GetWindow(), nullptr);
}

TEST_F(MainMenuTest, ShowButtonsKeepsMoreGamesToItsFlag) {
  CDialogMainMenu& menu = shownMenu();
  auto visible = [&](const char* name) { return find(name)->IsVisible(true); };
  menu.ShowButtons(false);
  for (const MenuButton& b : kButtons) EXPECT_FALSE(visible(b.name)) << b.name;
  EXPECT_FALSE(visible("GameLogo"));
  EXPECT_FALSE(visible("Welcome"));

  menu.ShowButtons(true);
  // ShowButtons(true) shows every button except MoreGames, whose visibility follows its own flag.
  for (const MenuButton& b : kButtons) EXPECT_EQ(visible(b.name), b.id != CDialogMainMenu::MoreGames) << b.name;
  EXPECT_TRUE(visible("GameLogo"));
  EXPECT_TRUE(visible("Welcome"));

  menu.SetMoreGamesVisible(true);
  EXPECT_TRUE(visible("MoreGames"));
  menu.ShowButtons(false);
  EXPECT_FALSE(visible("MoreGames"));
  menu.ShowButtons(true);
  EXPECT_TRUE(visible("MoreGames"));

  // ShowWelcome affects only the welcome text and leaves the buttons as they are.
  menu.ShowWelcome(false);
  EXPECT_FALSE(visible("Welcome"));
  EXPECT_TRUE(visible("Play"));
}

TEST_F(MainMenuTest, UserNameIsWidenedFromTheByteCodePage) {
  CDialogMainMenu& menu = shownMenu();
  // The byte 0xC0 is widened through the byte code page to U+0410, and "%s" is kept as literal
  // text.
  menu.SetUserName("\xC0nna %s");
  EXPECT_EQ(find("UserName")->GetText(), L"\u0410nna %s");
}

TEST_F(MainMenuTest, OpenMoreGamesRefusesAnythingButWebAddressesAndConsumesTheResult) {
  CDialogMainMenu& menu = shownMenu();
  menu.SetMoreGamesVisible(true);
  // None of these targets is a web address. The empty target is refused without a log line; each
  // of the others is logged.
  for (const char* target : {"file:///usr/bin/xterm", "/bin/sh", "ftp://example.org", ""}) {
    SCOPED_TRACE(target);
    testing_support::LogCapture log;
    click(midX(kButtons[7]), midY(kButtons[7]));
    ASSERT_EQ(menu.GetState(), CDialogMainMenu::MoreGames);
    menu.OpenMoreGames(target);
    // The More Games answer is consumed either way, so the state returns to 2.
    EXPECT_EQ(menu.GetState(), 2);
    EXPECT_EQ(log.hasLine(std::string("CDialogMainMenu::OpenMoreGames. Not a web address, not opened: '") + target +
                          "'"),
              *target != 0);
  }
}

}  // namespace
