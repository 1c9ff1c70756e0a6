// Full screen from the game's window: maximising (and Alt+Enter, through the same check) switches on
// every landscape display that lets the window go full screen, whatever modes it lists.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/Main.h"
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
}

}  // namespace
