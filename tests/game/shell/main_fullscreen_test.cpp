// Full screen from the game's window: maximising (and Alt+Enter, through the same check) switches on
// every landscape display that lets the window go full screen, whatever modes it lists.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/Main.h"
#include "game/player/Profile.h"
#include "game/shell/Profiles/ProfilesManager.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/display_modes.h"
#include "platform/pixel_formats.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {

TEST(GameMain, MaximisingGoesFullScreenWhereverTheDesktopAllowsIt) {
  constexpr uint32_t kX8 = uint32_t(plat::D3DFMT_X8R8G8B8);
  struct Case {
    const char* what;
    plat::DisplayMode desktop;
    bool refuses;
    bool offered;   // before the first try: a desktop tells that it refuses only when asked
    bool switches;  // and is offered afterwards
  };
  const Case cases[] = {
      {"only the native mode", {1280, 1024, 60, kX8}, false, true, true},
      {"a desktop that refuses full screen", {1280, 1024, 60, kX8}, true, true, false},
      {"a portrait desktop", {1024, 1280, 60, kX8}, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FakeDisplay d;
    d.desktop = c.desktop;
    d.modes = {c.desktop};
    d.workArea = {0, 0, c.desktop.width, c.desktop.height};
    d.frame = {2, 24, 2, 2};
    d.refusesFullscreen = c.refuses;
    plat::setFakeDisplay(&d);
    Profile::Current() = Profile("Ann");
    Profile::Current().fullScreen = false;  // the profile plays in a window
    cMain game;
    ASSERT_EQ(game.init("ShellFullscreen" + std::to_string(n++), nullptr, "", "TestCo"), 1);
    aGraphServer* graph = game.graphServer();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isFullscreen());
    EXPECT_EQ(game.canSwitchFullscreen(), c.offered);
    testing_support::LogCapture log;
    game.windowProc(game.window(), plat::WM_SIZE, plat::SIZE_MAXIMIZED, 0);
    EXPECT_EQ(graph->isFullscreen(), c.switches);
    EXPECT_EQ(plat::isFullscreen(game.window()), c.switches);
    EXPECT_EQ(log.hasLine("aGraphServer. No fullscreen mode 1024x768, switch to windowed mode"), c.refuses);
    // From full screen, back to the window is offered.
    EXPECT_EQ(game.canSwitchFullscreen(), c.switches);
    game.shutdown();
    plat::setFakeDisplay(nullptr);
  }
  Profile::Current() = Profile("Player");
}

// A game size that reaches the work area's width or height starts full screen even when the profile
// says windowed, and the profile then stores full screen.
TEST(GameMain, AGameAsLargeAsTheWorkAreaStartsFullScreen) {
  constexpr uint32_t kX8 = uint32_t(plat::D3DFMT_X8R8G8B8);
  struct Case {
    const char* what;
    plat::Rect workArea;
    bool fullScreen;
  };
  const Case cases[] = {
      {"the work area as large as the game", {0, 0, 1024, 768}, true},
      {"only as high as the game", {0, 0, 1600, 768}, true},
      {"a larger work area", {0, 0, 1280, 1000}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::FakeDisplay d;
    d.desktop = {1600, 1200, 60, kX8};
    d.modes = {d.desktop, {1024, 768, 60, kX8}};
    d.workArea = c.workArea;
    plat::setFakeDisplay(&d);
    Profile::Current() = Profile("Ann");
    Profile::Current().fullScreen = false;
    cMain game;
    // The test program's folder holds no language texts: start-up stops after the graph server.
    ASSERT_EQ(game.init("ShellWorkArea" + std::to_string(n++), nullptr, "", "TestCo"), 1);
    ASSERT_NE(game.graphServer(), nullptr);
    EXPECT_EQ(game.graphServer()->isFullscreen(), c.fullScreen);
    EXPECT_EQ(Profile::Current().fullScreen, c.fullScreen);
    game.shutdown();
    plat::setFakeDisplay(nullptr);

    // Stored at shutdown.
    Profile::Current().fullScreen = !c.fullScreen;
    ProfilesManager stored;
    stored.Load();
    EXPECT_EQ(Profile::Current().fullScreen, c.fullScreen);
  }
  Profile::Current() = Profile("Player");
}

}  // namespace
