// The animated cursor drawn by the graph server where the input server puts the mouse.
#include <gtest/gtest.h>

#include "image_fixture.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_animatedCursor.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace gfx_test {
namespace {

// Four 8 × 8 frames in a row, each of its own colour.
uint32_t frameColour(uint32_t x, uint32_t) { return 0xFF000000u | (40 + 50 * (x / 8)) << 16 | 0x8040; }

class AnimatedCursorTest : public ImageTest {
 protected:
  void SetUp() override {
    plat::useManualClock(true);
    makeScreen();
    plat::setInputFocus(true);
    input = std::make_unique<aInputServer>();
    aAnimatedCursor::install(*graph);
    sheet = aImage(bmp("cursor.bmp", picture(32, 8, frameColour)), plat::D3DFMT_A8R8G8B8, plat::D3DFMT_A8R8G8B8);
    source.setFramesFromGrid(&sheet, nullptr, 8, 8, 4);
    source.setFrameTime(0.09f);  // a little under the 0.1 s between scenes
    scene();  // the first scene starts the frame clock
  }
  void TearDown() override {
    input.reset();
    aInputServer::setCursorAnimOps({});
    plat::useManualClock(false);
    ImageTest::TearDown();
  }
  // One scene 0.1 s after the previous one.
  void scene() {
    plat::advanceManualClock(100000000);
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
  }

  std::unique_ptr<aInputServer> input;
  aImage sheet;
  aAnim source;
};

TEST_F(AnimatedCursorTest, TheCursorIsDrawnAtTheMouseMinusTheHotSpotAndAdvances) {
  EXPECT_FALSE(aAnimatedCursor::shown());
  input->setCursor(&source, 2, 3);
  ASSERT_NE(app.animatedCursor(), nullptr);
  EXPECT_NE(app.animatedCursor(), &source);
  EXPECT_FALSE(app.animatedCursor()->isStopped());
  EXPECT_TRUE(aAnimatedCursor::shown());
  input->setMousePos(40, 30);
  scene();
  EXPECT_EQ(pixel(38, 27), frameColour(0, 0));
  EXPECT_EQ(pixel(45, 34), frameColour(0, 0));
  EXPECT_EQ(pixel(37, 27), 0xFF000000u);
  // The scene advanced the cursor by the time since the previous frame.
  EXPECT_EQ(app.animatedCursor()->getCurrentFrame(), 1);
  scene();
  EXPECT_EQ(pixel(38, 27), frameColour(8, 0));
  EXPECT_EQ(source.getCurrentFrame(), 0);  // the source is not played

  // A new hot spot moves the drawing.
  input->setCursor(&source, 0, 0);
  scene();
  EXPECT_EQ(pixel(40, 30), frameColour(16, 0));
  EXPECT_EQ(pixel(38, 27), 0xFF000000u);
}

TEST_F(AnimatedCursorTest, NothingIsDrawnWithAnExclusiveMouseOrWithoutCursor) {
  input->setCursor(&source, 0, 0);
  input->setMousePos(10, 10);
  input->createMouse(false, false);
  EXPECT_FALSE(aAnimatedCursor::shown());
  scene();
  EXPECT_EQ(pixel(10, 10), 0xFF000000u);
  EXPECT_EQ(app.animatedCursor()->getCurrentFrame(), 0);  // not drawn, not advanced

  input->createMouse(true, false);
  input->setSystemCursor(aApplication::ArrowCursor);
  EXPECT_EQ(app.animatedCursor(), nullptr);
  EXPECT_FALSE(aAnimatedCursor::shown());
  scene();
  EXPECT_EQ(pixel(10, 10), 0xFF000000u);
}

}  // namespace
}  // namespace gfx_test
