#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "ox2k/core/a_inputServer.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace gfx_test {
namespace {

// The input server reads the window's cursor and maps it through the shown frame.
TEST_F(GraphTest, MousePositionFollowsTheWindowsCursorThroughTheShownFrame) {
  make();
  plat::setInputFocus(true);
  aInputServer input;
  plat::WindowHandle w = graph->window();
  int cw = 0, ch = 0;
  plat::clientSize(w, cw, ch);
  ASSERT_EQ(cw, kWidth);
  ASSERT_EQ(ch, kHeight);

  input.setMousePos(10, 20);
  int cx = 0, cy = 0;
  plat::cursorPos(w, cx, cy);
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 20);

  // Twice as wide as the frame: bars of 32 pixels on both sides.
  plat::setClientSize(w, kWidth * 2, kHeight);
  plat::setCursorPos(w, 32 + 5, 7);
  input.update();
  int x = 0, y = 0;
  input.getMousePos(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
  plat::setCursorPos(w, 3, 7);  // on the left bar: outside the game screen
  input.update();
  input.getMousePos(x, y);
  EXPECT_EQ(x, -29);

  // setMousePos puts the system cursor where the point is shown.
  input.setMousePos(64 - 1, 0);
  plat::cursorPos(w, cx, cy);
  EXPECT_EQ(cx, 32 + 63);
  EXPECT_EQ(cy, 0);
}

}  // namespace
}  // namespace gfx_test
