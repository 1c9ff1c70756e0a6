// Drawing the investigation, read back from the frame: the room stack with close-ups that hide, dim and
// frame what lies behind them, what each state draws, and the debug overlay.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_style.h"
#include "ox2k/gui/a_window.h"
#include "platform/bmp_writer.h"
#include "platform/keyboard.h"
#include "room_fixture.h"

namespace room_test {
namespace {

using testing_support::hex;
using testing_support::near;

// kBlack is also what an undrawn pixel reads, so tests expect it where nothing should be drawn.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// The members the drawing reads, open to the test.
class DrawnInvestigation : public CInvestigation {
 public:
  using CInvestigation::m_backStack;
  using CInvestigation::m_collectedItem;
  using CInvestigation::m_debugBlinkPhase;
  using CInvestigation::m_debugOutline;
  using CInvestigation::m_dialogs;
  using CInvestigation::m_frameStyle;
  using CInvestigation::m_frameWindow;
  using CInvestigation::m_identifiedItem;
  using CInvestigation::m_playArea;
  using CInvestigation::m_resManager;
  using CInvestigation::m_state;
  using CInvestigation::m_zoomFactor;
};

// One channel of src blended over dst at alpha a (0..1).
uint32_t over(uint32_t dst, uint32_t src, float a) {
  // The alpha byte is fixed at opaque. The loop blends the bytes at shifts 0, 8 and 16 and rounds
  // each by adding 0.5 before truncating. For example, over(kRed, kGreen, 0.5) gives 0xFF808000.
  uint32_t out = 0xFF000000;
  for (int s = 0; s < 24; s += 8) {
    const float d = float(dst >> s & 0xFF), c = float(src >> s & 0xFF);
    out |= uint32_t(d * (1.0f - a) + c * a + 0.5f) << s;
  }
  return out;
}
// The play area darkened with black of this alpha byte.
uint32_t dim(uint32_t dst, int alpha) { return over(dst, kBlack, float(alpha) / 255.0f); }

class InvestigationRenderTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // The input server and the GUI server are made anew for each test, after the room fixture has
    // built its resources.
    input = std::make_unique<aInputServer>();
    gui = std::make_unique<GUI::Server>(res->GetImageManager(), nullptr);
    // The investigation is wired by hand: resource manager, room manager, a 256 × 192 play area,
    // an empty frame window and the play state.
    inv.m_resManager = res.get();
    inv.SetRoomsManager(&rooms);
    inv.m_playArea = aRect(0, 0, 256, 192);
    inv.m_frameWindow = std::make_shared<GUI::Window>("");
    inv.m_state = InvPlaying;
  }
  void TearDown() override {
    // The investigation is set back to its constructed state and the frame window dropped before
    // the GUI server and input are destroyed.
    inv.m_state = InvConstructed;
    inv.m_frameWindow.reset();
    gui.reset();
    input.reset();
    RoomTest::TearDown();
  }

  // A room of one picture of w × h in the colour, placed at (x, y); more pictures are laid out as
  // "name {X=.., Y=..}" lines after it.
  ProbeRoom& room(const std::string& name, uint32_t w, uint32_t h, uint32_t argb, int x, int y,
                  std::vector<std::pair<std::string, plat::Image>> more = {}, const std::string& layout = "",
                  const std::string& items = "") {
    // The room's size equals its background picture, which is laid out first at the origin. The
    // extra pictures and layout lines follow it, and items stay optional.
    RoomFiles files;
    files.roomIni = "[Room]\nRoomSize = " + std::to_string(w) + " " + std::to_string(h) + "\n";
    files.layout = "background {X=0, Y=0}\n" + layout;
    files.pictures = {{"background", solid(w, h, argb)}};
    for (auto& picture : more) files.pictures.push_back(std::move(picture));
    files.items = items;
    ProbeRoom& made = ready(name, files);
    made.SetPos({float(x), float(y)});
    return made;
  }

  // The frame style "ravoz_style_gb": a white picture of 3 × 3 cells of cw × ch, edges only; its
  // minimum size is two cells each way.
  void frameStyle(uint32_t cw, uint32_t ch) {
    // With frameStyle(30, 20), the picture is 90 × 60. AutoSlice cuts it into the 3 × 3 cells, and
    // FillType none leaves the centre cell undrawn.
    png("frame.png", solid(3 * cw, 3 * ch, kWhite));
    res->GetImageManager()->LoadFile(dir.path(), "frame.png 8888 8888", "");
    testing_support::writeFile(dir.file("frame.agui"),
                               "style ravoz_style_gb\n{\nImage frame\nAutoSlice all\nEdgeGlobal stretch\n"
                               "FillType none\n}\n");
    gui->LoadScript(dir.file("frame.agui"));
    inv.m_frameStyle = gui->GetStyle("ravoz_style_gb");
    ASSERT_NE(inv.m_frameStyle, nullptr);
    inv.m_frameWindow->SetStyles(inv.m_frameStyle, nullptr, nullptr);
  }

  // The item drawn from the object of that name.
  static CSpyItem* itemOf(CRoomBase& room, const std::string& object) {
    // ADD_FAILURE marks the test failed without stopping it, so callers check the returned null
    // with ASSERT_NE.
    for (CSpyItem* item : room.GetItemManager().GetItems())
      if (item->GetObjectName() == object) return item;
    ADD_FAILURE() << "no item draws " << object;
    return nullptr;
  }

  void stack(CRoomBase* current, std::vector<CRoomBase*> back) {
    // The back list is assigned directly, outermost room first; the last entry lies right under
    // the current room.
    inv.SetCurrentRoom(current);
    inv.m_backStack = std::move(back);
  }
  void render() {
    frame([&] { inv.Render(); });
  }
  uint32_t pixel(int x, int y) { return read({x, y, 1, 1})[0]; }
  // The default tolerance of 3 allows for rounding in the blends; exact colours pass 0.
  void expectPixel(int x, int y, uint32_t expected, int tolerance = 3) {
    const uint32_t got = pixel(x, y);
    EXPECT_TRUE(near(got, expected, tolerance)) << "at " << x << "," << y << ": " << hex(got) << " expected "
                                                << hex(expected);
  }
  void holdKeys(std::vector<uint8_t> keys) {
    // Every key listed gets the held bit 0x80 in a 256-byte table and the rest are zeroed, so each
    // call also releases the keys not listed.
    uint8_t raw[256] = {};
    for (uint8_t k : keys) raw[k] = 0x80;
    input->applyKeyboard(raw);
  }

  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> gui;
  DrawnInvestigation inv;
};

// The close-up covers the whole play area, so no pixel of the red hall shows at either corner.
TEST_F(InvestigationRenderTest, AFullSizeCloseUpHidesTheRoomsBehind) {
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0);
  ProbeRoom& shelf = room("Shelf", 256, 192, kGreen, 0, 0);
  stack(&shelf, {&hall});
  render();
  expectPixel(5, 5, kGreen, 0);
  expectPixel(250, 186, kGreen, 0);
}

TEST_F(InvestigationRenderTest, AZoomingCloseUpShowsTheRoomBehindDimmedByItsFactor) {
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0);
  ProbeRoom& shelf = room("Shelf", 256, 192, kGreen, 0, 0);
  stack(&shelf, {&hall});
  for (float factor : {0.5f, 0.25f}) {
    shelf.SetItemsAlpha(factor);
    inv.m_zoomFactor = factor;
    render();
    // The hall, the play area darkened by 176 × factor, the close-up at the factor's alpha.
    const uint32_t behind = dim(kRed, int(176.0f * factor));
    expectPixel(100, 100, over(behind, kGreen, factor));
  }
}

TEST_F(InvestigationRenderTest, TwoSmallCloseUpsDeepDimTheOutermostRoomTwice) {
  frameStyle(4, 4);
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0);
  // The drawer (28 + 200 + 28 = 256) and the box (78 + 100 + 78 = 256) are both centred and
  // smaller both ways, so each gets a frame.
  ProbeRoom& drawer = room("Drawer", 200, 150, kBlue, 28, 21);
  ProbeRoom& box = room("Box", 100, 80, kGreen, 78, 56);
  stack(&box, {&hall, &drawer});
  inv.m_zoomFactor = 0.5f;
  render();
  const int nearDim = int(176.0f * 0.5f);
  // The hall lies under the drawer's full darkening of 176 and then under the current close-up's
  // darkening of 176 × 0.5.
  expectPixel(5, 5, dim(dim(kRed, 176), nearDim));  // under both darkenings
  expectPixel(40, 160, dim(kBlue, nearDim));         // the drawer: darkened once
  expectPixel(120, 90, kGreen, 0);                   // the current close-up on top
  // The drawer's frame at full alpha, darkened with it; the box's frame at the zoom factor.
  expectPixel(24, 17, dim(kWhite, nearDim));
  expectPixel(74, 52, over(dim(kBlue, nearDim), kWhite, 0.5f));
  EXPECT_FLOAT_EQ(inv.m_frameWindow->GetAlpha(), 0.5f);
}

TEST_F(InvestigationRenderTest, FramesOnlyAroundRoomsSmallerBothWaysAndNeverBelowTheStylesMinimum) {
  frameStyle(30, 20);  // minimum 60 × 40
  ASSERT_EQ(inv.m_frameStyle->GetMinWidth(), 60);
  ASSERT_EQ(inv.m_frameStyle->GetMinHeight(), 40);
  struct Case {
    const char* name;
    uint32_t w, h;
    int x, y;
    bool framed;
    aRect frame;
  } cases[] = {
      {"Tiny", 30, 20, 100, 80, true, aRect(85, 70, 60, 40)},   // raised to the minimum
      {"Small", 100, 80, 78, 56, true, aRect(73, 51, 110, 90)},  // 5 pixels all round
      {"Odd", 51, 31, 11, 21, true, aRect(6, 16, 61, 41)},       // halves truncated
      {"Wide", 256, 100, 0, 40, false, aRect()},
      {"Tall", 100, 192, 50, 0, false, aRect()},
  };
  // Tiny grows by 10 to 40 × 30 and is then raised to 60 × 40, centred at 100 + (30 − 60) / 2 = 85
  // and 80 + (20 − 40) / 2 = 70. Wide and Tall each fill one dimension of the play area, so
  // neither gets a frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeRoom& current = room(c.name, c.w, c.h, kBlue, c.x, c.y);
    stack(&current, {});
    // A marker rectangle set before drawing shows whether the render moved the frame window at
    // all.
    const aRect untouched(1, 2, 3, 4);
    inv.m_frameWindow->SetAreaRect(untouched);
    render();
    if (!c.framed) {
      EXPECT_EQ(inv.m_frameWindow->GetAreaRect(), untouched);
      continue;
    }
    EXPECT_EQ(inv.m_frameWindow->GetAreaRect(), c.frame);
    expectPixel(c.frame.x, c.frame.y, kWhite, 0);
    expectPixel(c.frame.right() - 1, c.frame.bottom() - 1, kWhite, 0);
    // The pixel one past the frame's bottom-right corner lies outside both frame and room, so it
    // reads black.
    expectPixel(c.frame.right(), c.frame.bottom(), kBlack, 0);
  }
}

TEST_F(InvestigationRenderTest, EachStateDrawsTheRoomOrNot) {
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0);
  stack(&hall, {});
  struct Case {
    int32_t state;
    bool room;
  } cases[] = {
      {InvPlaying, true}, {InvZoomIn, true},    {InvOnMap, true},     {InvPhoneCall, true},
      {InvMenu, true},    {InvHelp, true},      {InvComics, false},   {InvFlash, false},
      {InvClip, false},   {InvCompleteEffect, true}, {InvPaused, false}, {InvReset, false},
      {InvClosed, false}, {InvQuit, false},    {99, false},
  };
  // State 99 is one the render does not know, and, like the non-room states, it leaves the centre
  // unset.
  for (const Case& c : cases) {
    inv.m_state = c.state;
    render();
    expectPixel(128, 96, c.room ? kRed : kBlack, 0);
  }
}

TEST_F(InvestigationRenderTest, ThePickedItemIsDrawnOverTheDialogsOnlyInThePlayStates) {
  ProbeRoom& hall = room("Hall", 256, 192, kBlack, 0, 0, {{"seal", solid(10, 10, kWhite)}}, "seal {X=10, Y=10}\n",
                         "[Seal]\nObject = seal\nIsQuestItem = Cursor\n");
  // The room is set to playing directly, so the picked item can be set without running a frame.
  hall.m_state = RoomPlaying;
  stack(&hall, {});
  CSpyItem* seal = itemOf(hall, "seal");
  ASSERT_NE(seal, nullptr);
  seal->SetVisible(false);  // only the cursor shows it
  // The mouse position is where the cursor item is drawn.
  input->setMousePos(150, 100);
  hall.SetPickedItem(seal, nullptr, nullptr);
  struct Case {
    int32_t state;
    bool drawn;
  } cases[] = {{InvPlaying, true}, {InvZoomOut, true}, {InvInCards, true}, {InvTip, true},
               {InvPhoneCall, false}, {InvMenu, false}, {InvPaused, false}};
  for (const Case& c : cases) {
    inv.m_state = c.state;
    render();
    // The room's background is black, so any drawn coverage can only be the picked seal.
    EXPECT_EQ(coverage({0, 0, 256, 192}) != plat::Rect{}, c.drawn) << c.state;
  }
}

TEST_F(InvestigationRenderTest, AnUnknownStateWritesItsErrorInRed) {
  // A white 16 × 16 glyph texture, with every printable character from 32 to 126 mapped to the
  // same 8 × 8 cell, lets any text show as solid blocks in the text's colour.
  std::vector<uint32_t> glyphs(16 * 16, 0xFFFFFFFF);
  ASSERT_TRUE(plat::writeBmp24(dir.file("glyphs.bmp"), glyphs.data(), 16, 16, 16));
  std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = glyphs.bmp\n\n[Charlist]\n";
  for (unsigned c = 32; c < 127; ++c) {
    char line[32];
    std::snprintf(line, sizeof line, "%X = 0 0 8 8 0 0\n", c);
    ini += line;
  }
  testing_support::writeFile(dir.file("sys.ini"), ini);
  testing_support::writeFile(dir.file("fonts.agui"), "fontlist\n{\nsys_s " + dir.file("sys.ini") + "\n}\n");
  gui->LoadScript(dir.file("fonts.agui"));
  ProbeRoom& hall = room("Hall", 256, 192, kGreen, 0, 0);
  stack(&hall, {});
  // InvQuit is a state whose drawing writes an error: the text at the top left is red, and no room
  // is drawn behind it.
  inv.m_state = InvQuit;
  render();
  expectPixel(2, 2, kRed, 0);
  expectPixel(128, 96, kBlack, 0);
}

TEST_F(InvestigationRenderTest, HintTargetingDrawsTheEyeRightOfTheMouseAndCentredOnIt) {
  png("eye.png", solid(8, 6, 0xFFFFFF00));
  res->GetImageManager()->LoadFile(dir.path(), "eye.png 8888 8888", "GamePanel");
  // No room is current, so the eye is the only thing drawn.
  stack(nullptr, {});
  inv.m_state = InvHintTargeting;
  input->setMousePos(100, 50);
  render();
  const plat::Rect drawn = coverage({0, 0, 256, 192});
  EXPECT_EQ(drawn.x, 100);
  // The eye is 6 pixels high, so centring it on the mouse at y = 50 puts its top at 47; its left
  // edge sits at the mouse x.
  EXPECT_EQ(drawn.y, 47);
  EXPECT_EQ(drawn.width, 8);
  EXPECT_EQ(drawn.height, 6);
}

TEST_F(InvestigationRenderTest, TheCollectedItemShowsAsItsIconInItsDialog) {
  ProbeRoom& hall = room("Hall", 256, 192, kBlack, 0, 0, {{"seal", solid(10, 10, kWhite)}}, "seal {X=150, Y=100}\n",
                         "[Seal]\nObject = seal\nIsQuestItem = Inventory\n");
  stack(&hall, {});
  CSpyItem* seal = itemOf(hall, "seal");
  ASSERT_NE(seal, nullptr);
  // The collected item is drawn at its own room position even though the room no longer shows it.
  seal->SetVisible(false);  // the dialog shows it, not the room
  inv.m_collectedItem = seal;
  inv.m_state = InvCollectedItem;
  render();
  const plat::Rect drawn = coverage({0, 0, 256, 192});
  EXPECT_EQ(drawn.x, 150);
  EXPECT_EQ(drawn.y, 100);
  EXPECT_EQ(drawn.width, 10);
}

TEST_F(InvestigationRenderTest, TheCollectedEvidenceIsLeftOutOfTheRoomAndDrawnOnceOnTop) {
  // A half-transparent seal in the hall, under a small close-up: drawn twice, its colour would double.
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0, {{"seal", solid(10, 10, 0x80FFFFFF)}}, "seal {X=10, Y=10}\n");
  ProbeRoom& box = room("Box", 100, 80, kGreen, 78, 56);
  stack(&box, {&hall});
  CSpyItem* seal = itemOf(hall, "seal");
  ASSERT_NE(seal, nullptr);
  inv.m_collectedItem = seal;
  inv.m_state = InvCollectedEvidence;
  render();
  // The seal's alpha byte 0x80 is blended once over the hall, which is darkened by 176 under the
  // small box. Afterwards the seal is visible again.
  expectPixel(15, 15, over(dim(kRed, 176), kWhite, 128.0f / 255.0f));
  EXPECT_TRUE(seal->IsVisible());
}

TEST_F(InvestigationRenderTest, TheIdentifiedItemIsDrawnCentredAtZoomOneThenPutBack) {
  CInGameDialogs dialogs;
  inv.m_dialogs = &dialogs;
  dialogs.GetItemIdent().SetIdentItemArea(aRect(100, 100, 41, 31));
  ProbeRoom& hall = room("Hall", 256, 192, kBlack, 0, 0, {{"seal", solid(10, 10, kWhite)}}, "seal {X=10, Y=10}\n");
  stack(&hall, {});
  CSpyItem* seal = itemOf(hall, "seal");
  ASSERT_NE(seal, nullptr);
  seal->SetZoom({2.0f, 2.0f}, false, false);
  seal->SetVisible(false);
  inv.m_identifiedItem = seal;
  inv.m_state = InvItemIdent;
  render();
  const plat::Rect drawn = coverage({0, 0, 256, 192});
  // At zoom 1 the seal is drawn as 10 × 10, so the render must set its zoom, position and
  // visibility for the draw only, and restore all three afterwards, as the next checks show.
  EXPECT_EQ(drawn.x, 115);  // 100 + (41 − 10) / 2
  EXPECT_EQ(drawn.y, 110);  // 100 + (31 − 10) / 2
  EXPECT_EQ(drawn.width, 10);
  EXPECT_EQ(drawn.height, 10);
  EXPECT_FLOAT_EQ(seal->GetPos().x, 10.0f);
  EXPECT_FLOAT_EQ(seal->GetPos().y, 10.0f);
  EXPECT_FLOAT_EQ(seal->GetZoom().x, 2.0f);
  EXPECT_FALSE(seal->IsVisible());
  // The dialogs pointer is cleared because the dialogs object is local and dies before the
  // fixture's investigation.
  inv.m_dialogs = nullptr;
}

TEST_F(InvestigationRenderTest, TheFinaleFadesTheRoomUnderTheSameBlackAsThePanel) {
  // The panel and the other windows lie under the finale's overlay; the room must lie there too, not
  // turn black at once while they are still bright.
  CInGameDialogs dialogs;
  // The effect draws from the dialogs, so the investigation must reach them through the pointer
  // set here.
  inv.m_dialogs = &dialogs;
  CInvestigationCompleteEffect& effect = dialogs.GetCompleteEffect();
  effect.Init();
  ProbeRoom& hall = room("Hall", 256, 192, kRed, 0, 0);
  stack(&hall, {});
  effect.Start(false);
  effect.Update(CInvestigationCompleteEffect::DefaultDuration / 4.0f);  // half-way through the zoom
  inv.m_state = InvCompleteEffect;
  render();
  // Half-way through the effect the room reads as red under a black of alpha 127.
  expectPixel(128, 96, dim(kRed, 127));
  effect.Stop();
  // The effect is stopped and the pointer to the local dialogs cleared before both go out of
  // scope.
  inv.m_dialogs = nullptr;
}

class InvestigationDebugTest : public InvestigationRenderTest {
 protected:
  void SetUp() override {
    InvestigationRenderTest::SetUp();
    // A grey 10 × 10 seal at (20, 20) sits on a black hall, and the mouse at (25, 25) lies inside
    // it.
    hall = &room("Hall", 256, 192, kBlack, 0, 0, {{"seal", solid(10, 10, 0xFF808080)}}, "seal {X=20, Y=20}\n");
    hall->m_state = RoomPlaying;
    stack(hall, {});
    seal = itemOf(*hall, "seal");
    background = itemOf(*hall, "background");
    ASSERT_NE(seal, nullptr);
    ASSERT_NE(background, nullptr);
    // Both items are listed for outlining, so the background's edge at x = 0 and the seal's edge
    // both get drawn.
    inv.m_debugOutline = {background, seal};
    input->setMousePos(25, 25);
  }
  void overlay() {
    frame([&] { inv.RenderDebugInfo(); });
  }

  ProbeRoom* hall = nullptr;
  CSpyItem* seal = nullptr;
  CSpyItem* background = nullptr;
};

TEST_F(InvestigationDebugTest, OutlinesInTheDebugColourBlinkingAndWhiteUnderTheMouse) {
  overlay();
  expectPixel(0, 100, kBlue, 0);    // the background's outline
  expectPixel(20, 25, kWhite, 0);   // the seal's, under the mouse
  // The overlay does not draw the seal's grey fill, and no key is held, so the seal's inside stays
  // black.
  expectPixel(25, 25, kBlack, 0);   // no points without a key
  inv.m_debugBlinkPhase = 0.5f;
  overlay();
  // At a blink phase of 0.5 the outline switches to its other colour, and at 0.49 it stays in the
  // debug colour.
  expectPixel(0, 100, 0xFFFFFF00, 0);
  inv.m_debugBlinkPhase = 0.49f;
  overlay();
  expectPixel(0, 100, kBlue, 0);
}

TEST_F(InvestigationDebugTest, KeysShowAllOrTopmostHitPointsOfTheItemUnderTheMouse) {
  static_assert(plat::DIK_LCONTROL == 0x1D && plat::DIK_X == 0x2D && plat::DIK_Z == 0x2C);
  holdKeys({plat::DIK_X});  // every point the seal accepts
  overlay();
  // The X and Z keys both give the same count because no other item covers the seal's rectangle.
  EXPECT_EQ(inv.GetHitPoints().GetCount(), 200u);
  expectPixel(25, 25, kWhite, 0);

  holdKeys({plat::DIK_Z});  // the seal is topmost everywhere in its rectangle
  overlay();
  EXPECT_EQ(inv.GetHitPoints().GetCount(), 200u);
  expectPixel(25, 25, kWhite, 0);

  // Holding left Ctrl suppresses the points, even with X held.
  holdKeys({plat::DIK_LCONTROL, plat::DIK_X});  // left Ctrl held: no points
  overlay();
  expectPixel(25, 25, kBlack, 0);

  // The item the room itself focuses gets no points either.
  holdKeys({plat::DIK_X});
  // A room frame with the mouse at (25, 25) makes the seal the room's focused item, and then the
  // overlay skips its points but keeps its white outline.
  ASSERT_EQ(hall->FrameMove(0.01f, false), RoomPlaying);
  ASSERT_EQ(hall->GetFocusedItem(), seal);
  overlay();
  expectPixel(25, 25, kBlack, 0);
  expectPixel(20, 25, kWhite, 0);
}

TEST_F(InvestigationDebugTest, NothingWithoutACurrentRoom) {
  stack(nullptr, {});
  holdKeys({plat::DIK_X});
  overlay();
  // With no current room the overlay draws nothing at all, even with X held.
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
}

}  // namespace
}  // namespace room_test
