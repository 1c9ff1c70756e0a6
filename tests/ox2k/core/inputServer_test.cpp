#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "platform/keyboard.h"
#include "support/input_events.h"
#include "support/test_support.h"

namespace {

using testing_support::applyKey;

constexpr int kScreenW = 1024, kScreenH = 768;

// Every test starts with the input focus, nothing pressed and no device acquired.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setInputFocus(true);
    plat::clearInputState();
  }
  void TearDown() override {
    plat::setInputFocus(true);
    plat::clearInputState();
  }

  static plat::MouseState buttons(bool left, bool right = false) {
    plat::MouseState m;
    m.buttons[0] = left ? 0x80 : 0;
    m.buttons[1] = right ? 0x80 : 0;
    return m;
  }

  testing_support::LogCapture log;
};

TEST_F(InputTest, KeyStatesFollowPressAndRelease) {
  aInputServer input;
  uint8_t raw[256] = {};
  auto step = [&](bool down) {
    raw[0x1E] = down ? 0x80 : 0;
    input.applyKeyboard(raw);
    return int(input.getKeyState(0x1E));
  };
  EXPECT_EQ(step(true), 2);
  EXPECT_TRUE(input.isAnyKeyPressed());
  EXPECT_EQ(step(true), 3);
  EXPECT_FALSE(input.isAnyKeyPressed());
  EXPECT_TRUE(input.isKeyPressed(0x1E));
  EXPECT_EQ(step(true), 3);
  EXPECT_EQ(step(false), 1);
  EXPECT_FALSE(input.isKeyPressed(0x1E));
  EXPECT_EQ(step(false), 0);
}

// Every press and release the keyboard reports is seen by some update, in the order they came, however
// short the press and however long the frames.
TEST_F(InputTest, PressesBetweenUpdatesAreSeenOnceInOrder) {
  aInputServer input;
  auto states = [&] { return std::vector<int>{input.getKeyState(plat::DIK_A), input.getKeyState(plat::DIK_B)}; };
  applyKey(SDL_SCANCODE_A, true);  // a tap between two updates
  applyKey(SDL_SCANCODE_A, false);
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Pressed, aInputServer::Up}));
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Released, aInputServer::Up}));
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Up, aInputServer::Up}));

  applyKey(SDL_SCANCODE_A, true);  // held, then let go and pressed again, and B pressed after that
  input.update();
  applyKey(SDL_SCANCODE_A, false);
  applyKey(SDL_SCANCODE_A, true);
  applyKey(SDL_SCANCODE_B, true);
  input.update();  // B waits behind A's second change
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Released, aInputServer::Up}));
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Pressed, aInputServer::Pressed}));
  EXPECT_LT(input.getPressOrder(plat::DIK_A), input.getPressOrder(plat::DIK_B));
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Held, aInputServer::Held}));
  applyKey(SDL_SCANCODE_B, true);  // the system's own repeats change nothing
  input.update();
  EXPECT_EQ(states(), (std::vector<int>{aInputServer::Held, aInputServer::Held}));

  // A swallowed key reads up until it is let go; pressed again it is seen.
  input.swallowKey(plat::DIK_A);
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Up);
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Up);
  applyKey(SDL_SCANCODE_A, false);
  applyKey(SDL_SCANCODE_A, true);
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Up);
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
}

TEST_F(InputTest, WithoutApplicationTheServerLogsAndStillReads) {
  aInputServer input;
  EXPECT_TRUE(log.hasLine("aInputServer. aApplication object not created!"));
  EXPECT_TRUE(input.isMouseShared());
}

// Button states for a sequence of readings, each with the position stored before it.
TEST_F(InputTest, ButtonStatesInsideAndOutsideTheGameScreen) {
  struct Step {
    bool down;
    int x;  // position of the previous update
    int expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"held inside", {{true, 10, 2}, {true, 10, 3}, {true, 10, 3}, {false, 10, 1}, {false, 10, 0}}},
      {"pressed left of the screen", {{true, -1, 0}, {true, -1, 0}, {false, -1, 0}}},
      {"pressed right of the screen", {{true, kScreenW, 0}, {false, kScreenW, 0}}},
      {"pressed outside, then moved in while held", {{true, -5, 0}, {true, 10, 2}, {true, 10, 3}}},
      // A button that went down inside and is held out of the screen does not go down again.
      {"pressed inside, then held outside", {{true, 10, 2}, {true, -5, 3}, {true, -5, 3}, {false, -5, 1}}},
      {"released outside", {{true, 10, 2}, {false, 2000, 1}, {false, 2000, 0}}},
  };
  for (const Case& c : cases) {
    aInputServer input;
    int n = 0;
    for (const Step& s : c.steps) {
      input.setMousePos(s.x, 20);
      input.applyMouse(buttons(s.down), 16, 500, kScreenW, kScreenH);
      EXPECT_EQ(int(input.getButtonState(0)), s.expected) << c.name << ", step " << n;
      EXPECT_EQ(int(input.getButtonState(1)), 0) << c.name;
      ++n;
    }
  }
}

TEST_F(InputTest, RawMovementAndWheelOfThisUpdate) {
  aInputServer input;
  plat::MouseState m = buttons(false, true);
  m.dx = 7;
  m.dy = -2;
  m.wheel = -240;
  input.applyMouse(m, 16, 500, kScreenW, kScreenH);
  int dx = 0, dy = 0;
  input.getMouseDelta(dx, dy);
  EXPECT_EQ(dx, 7);
  EXPECT_EQ(dy, -2);
  EXPECT_EQ(input.getWheelDelta(), -240);
  EXPECT_EQ(input.getButtonState(1), aInputServer::Pressed);
  EXPECT_TRUE(input.isAnyMouseButtonPressed());
  input.applyMouse(buttons(false, true), 16, 500, kScreenW, kScreenH);
  EXPECT_FALSE(input.isAnyMouseButtonPressed());
  EXPECT_EQ(input.getWheelDelta(), 0);
}

// Press, release and press, each reading taken `ms` after the previous one, at a position.
TEST_F(InputTest, DoubleClicks) {
  struct Step {
    bool down;
    uint32_t ms;
    int x;
    bool clicked;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"100 ms apart", {{true, 100, 50, false}, {false, 100, 50, false}, {true, 100, 50, true}, {true, 100, 50, false}}},
      {"moved a pixel", {{true, 100, 50, false}, {false, 100, 50, false}, {true, 100, 51, false}}},
      {"second press too late", {{true, 100, 50, false}, {false, 100, 50, false}, {true, 500, 50, false}}},
      {"held too long", {{true, 100, 50, false}, {true, 300, 50, false}, {false, 300, 50, false}, {true, 100, 50, false}}},
      // The second press of a double click starts the next record.
      {"four clicks",
       {{true, 10, 50, false}, {false, 10, 50, false}, {true, 10, 50, true}, {false, 10, 50, false},
        {true, 10, 50, true}}},
  };
  for (const Case& c : cases) {
    aInputServer input;
    int n = 0;
    for (const Step& s : c.steps) {
      input.setMousePos(s.x, 40);
      input.applyMouse(buttons(s.down), s.ms, 500, kScreenW, kScreenH);
      EXPECT_EQ(input.isDoubleClick(0), s.clicked) << c.name << ", step " << n;
      EXPECT_FALSE(input.isDoubleClick(1)) << c.name;
      ++n;
    }
  }
}

TEST_F(InputTest, StatesStayWhileTheApplicationIsInactive) {
  aApplication app;
  aInputServer input;
  applyKey(SDL_SCANCODE_A, true);
  input.update();
  ASSERT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
  app.toggleActive();
  ASSERT_FALSE(app.isActive());
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
  applyKey(SDL_SCANCODE_A, false);
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
  app.toggleActive();
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Released);
}

TEST_F(InputTest, LostDevicesAreAcquiredAgainAfterTheFailedRead) {
  aInputServer input;
  applyKey(SDL_SCANCODE_A, true);
  input.update();
  ASSERT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);

  plat::setInputFocus(false);
  plat::setInputFocus(true);
  applyKey(SDL_SCANCODE_A, true);  // down again, but this read fails
  input.update();
  EXPECT_TRUE(log.hasLine("aInputServer. Keyboard GetDeviceState failed (DIERR_INPUTLOST)"));
  EXPECT_TRUE(log.hasLine("aInputServer. Mouse GetDeviceState failed (DIERR_INPUTLOST)"));
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Released);  // a failed read counts as up
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
  EXPECT_EQ(log.countLines("aInputServer. Keyboard GetDeviceState failed (DIERR_INPUTLOST)"), 1u);
  EXPECT_FALSE(log.contains("Acquire failed"));
}

TEST_F(InputTest, WithoutTheFocusDevicesStayUnacquired) {
  aInputServer input;
  plat::setInputFocus(false);
  input.update();
  input.update();
  EXPECT_TRUE(log.hasLine("aInputServer. Keyboard Acquire failed (E_ACCESSDENIED)"));
  EXPECT_TRUE(log.hasLine("aInputServer. Mouse Acquire failed (E_ACCESSDENIED)"));
  EXPECT_TRUE(log.hasLine("aInputServer. Keyboard GetDeviceState failed (DIERR_NOTACQUIRED)"));
  plat::setInputFocus(true);
  input.update();  // not acquired: acquired after this read
  applyKey(SDL_SCANCODE_A, true);
  input.update();
  EXPECT_EQ(input.getKeyState(plat::DIK_A), aInputServer::Pressed);
}

TEST_F(InputTest, ExclusiveMouseAndClearing) {
  aInputServer input;
  input.setMousePos(10, 10);
  input.applyMouse(buttons(true), 16, 500, kScreenW, kScreenH);
  input.createMouse(false, false);
  EXPECT_FALSE(input.isMouseShared());
  EXPECT_TRUE(plat::isMouseExclusive());
  EXPECT_EQ(input.getButtonState(0), aInputServer::Pressed);  // kept without clear
  input.createMouse(true, true);
  EXPECT_TRUE(input.isMouseShared());
  EXPECT_FALSE(plat::isMouseExclusive());
  EXPECT_EQ(input.getButtonState(0), aInputServer::Up);
  EXPECT_EQ(input.doubleClick(0).elapsed, -1);
}

TEST_F(InputTest, ClientPointsMapThroughTheShownFrame) {
  struct Case {
    int cx, cy, cw, ch;  // client point and client size
    int x, y;            // game point of a 1024 × 768 screen
  };
  const Case cases[] = {
      {100, 50, 512, 384, 200, 100},   // windowed at half size
      {0, 0, 1024, 768, 0, 0},         // unscaled
      {1023, 767, 1024, 768, 1023, 767},
      {128, 0, 1280, 768, 0, 0},       // bars left and right: the frame starts at 128
      {127, 10, 1280, 768, -1, 10},    // on the left bar
      {1152, 10, 1280, 768, 1024, 10}, // on the right bar
      {0, 0, 2048, 1536, 0, 0},        // shown at twice the size
      {1, 1, 2048, 1536, 0, 0},
      {0, 100, 1024, 968, 0, 0},       // bars above and below
      {0, 99, 1024, 968, 0, -1},
  };
  for (const Case& c : cases) {
    int x = 99999, y = 99999;
    EXPECT_TRUE(aInputServer::clientToGame(c.cx, c.cy, c.cw, c.ch, kScreenW, kScreenH, x, y));
    EXPECT_EQ(x, c.x) << c.cx << "," << c.cy << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(y, c.y) << c.cx << "," << c.cy << " in " << c.cw << "x" << c.ch;
  }
  int cx = 0, cy = 0;
  EXPECT_TRUE(aInputServer::gameToClient(200, 100, 512, 384, kScreenW, kScreenH, cx, cy));
  EXPECT_EQ(cx, 100);
  EXPECT_EQ(cy, 50);
  EXPECT_TRUE(aInputServer::gameToClient(0, 767, 1280, 768, kScreenW, kScreenH, cx, cy));
  EXPECT_EQ(cx, 128);
  EXPECT_EQ(cy, 767);
}

TEST_F(InputTest, AMinimisedWindowMapsNothing) {
  int x = 7, y = 8;
  EXPECT_FALSE(aInputServer::clientToGame(10, 10, 0, 0, kScreenW, kScreenH, x, y));
  EXPECT_FALSE(aInputServer::clientToGame(10, 10, 300, 0, kScreenW, kScreenH, x, y));
  EXPECT_FALSE(aInputServer::gameToClient(10, 10, 0, 0, kScreenW, kScreenH, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

// Stand-in cursor animations: the cursor logic only copies, plays and deletes them.
struct FakeAnim {
  int id = 0;
  bool playing = false;
};
aAnim* asAnim(FakeAnim* f) { return reinterpret_cast<aAnim*>(f); }
FakeAnim* asFake(aAnim* a) { return reinterpret_cast<FakeAnim*>(a); }

class CursorTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    aInputServer::CursorAnimOps ops;
    ops.clone = [this](const aAnim& a) {
      ++clones;
      auto* f = new FakeAnim(*reinterpret_cast<const FakeAnim*>(&a));
      f->playing = false;
      return asAnim(f);
    };
    ops.assign = [this](aAnim& to, const aAnim& from) {
      ++assigns;
      *asFake(&to) = *reinterpret_cast<const FakeAnim*>(&from);
      asFake(&to)->playing = false;
    };
    ops.play = [](aAnim& a) { asFake(&a)->playing = true; };
    ops.destroy = [this](aAnim* a) {
      ++destroys;
      delete asFake(a);
    };
    aInputServer::setCursorAnimOps(std::move(ops));
  }
  void TearDown() override {
    aInputServer::setCursorAnimOps({});
    InputTest::TearDown();
  }
  FakeAnim* cursor() { return asFake(app.animatedCursor()); }

  aApplication app;
  int clones = 0, assigns = 0, destroys = 0;
  FakeAnim arrow{1}, hand{2};
};

TEST_F(CursorTest, SetCursorCopiesReplacesAndRemovesTheAnimation) {
  auto input = std::make_unique<aInputServer>();
  int16_t hx = -1, hy = -1;
  input->getCursorHotSpot(hx, hy);
  EXPECT_EQ(hx, 0);
  EXPECT_EQ(hy, 0);

  input->setCursor(asAnim(&arrow), 3, 4);
  ASSERT_NE(cursor(), nullptr);
  EXPECT_NE(cursor(), &arrow);  // the application owns a copy
  EXPECT_EQ(cursor()->id, 1);
  EXPECT_TRUE(cursor()->playing);
  EXPECT_EQ(input->cursorSource(), asAnim(&arrow));
  FakeAnim* first = cursor();

  // The same animation again only moves the hot spot.
  first->playing = false;
  input->setCursor(asAnim(&arrow), 7, 8);
  EXPECT_EQ(cursor(), first);
  EXPECT_FALSE(cursor()->playing);
  input->getCursorHotSpot(hx, hy);
  EXPECT_EQ(hx, 7);
  EXPECT_EQ(hy, 8);
  EXPECT_EQ(clones, 1);
  EXPECT_EQ(assigns, 0);

  // Another animation is copied over the existing cursor and started.
  input->setCursor(asAnim(&hand), 1, 1);
  EXPECT_EQ(cursor(), first);
  EXPECT_EQ(cursor()->id, 2);
  EXPECT_TRUE(cursor()->playing);
  EXPECT_EQ(assigns, 1);

  // Null brings the system cursor back.
  input->setCursor(nullptr, 0, 0);
  EXPECT_EQ(app.animatedCursor(), nullptr);
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(input->cursorSource(), nullptr);

  // The input server deletes the cursor it made when it goes.
  input->setCursor(asAnim(&arrow), 0, 0);
  input.reset();
  EXPECT_EQ(app.animatedCursor(), nullptr);
  EXPECT_EQ(destroys, 2);
}

TEST_F(CursorTest, SystemCursorReplacesTheAnimatedOne) {
  aInputServer input;
  input.setCursor(asAnim(&arrow), 2, 2);
  input.setSystemCursor(32649);
  EXPECT_EQ(app.animatedCursor(), nullptr);
  EXPECT_EQ(app.systemCursor(), 32649u);
  EXPECT_EQ(input.cursorSource(), nullptr);
  // After the system cursor the same animation makes a new animated cursor.
  input.setCursor(asAnim(&arrow), 2, 2);
  EXPECT_NE(app.animatedCursor(), nullptr);
  EXPECT_EQ(clones, 2);
}

TEST_F(CursorTest, TheServerRegistersInTheApplication) {
  {
    aInputServer input;
    EXPECT_EQ(app.inputServer(), &input);
  }
  EXPECT_EQ(app.inputServer(), nullptr);
}

}  // namespace
