#include <gtest/gtest.h>

#include "game/shell/Main.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace {

// The test program's folder holds no game data: start-up stops after the graph server and the input
// server, at the missing language text, which is as far as drawing needs.
TEST(GameMain, RenderRetriesWhileTheDeviceIsLost) {
  cMain game;
  ASSERT_EQ(game.init("ShellRender", nullptr, "", "TestCo"), 1);
  aGraphServer* graph = game.graphServer();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->screenWidth(), 1024);
  EXPECT_EQ(graph->screenHeight(), 768);
  EXPECT_FALSE(graph->showFps());
  EXPECT_EQ(graph->fpsX(), 10);
  EXPECT_EQ(graph->fpsY(), 10);

  plat::useManualClock(true);
  uint64_t before = plat::sleptMs();
  EXPECT_EQ(game.render(), 0);
  EXPECT_EQ(plat::sleptMs() - before, 0u);
  EXPECT_FALSE(graph->isSceneStarted());

  // Lost: 32 refused scene starts, 100 ms apart, and no frame.
  graph->device()->simulateState(plat::DeviceState::Lost);
  before = plat::sleptMs();
  EXPECT_EQ(game.render(), 1);
  EXPECT_EQ(plat::sleptMs() - before, 3200u);

  // Ready for reset: the first start resets the device, the second draws.
  graph->device()->simulateState(plat::DeviceState::NotReset);
  before = plat::sleptMs();
  EXPECT_EQ(game.render(), 0);
  EXPECT_EQ(plat::sleptMs() - before, 100u);
  plat::useManualClock(false);
  game.shutdown();
}

}  // namespace
