/*
 * Checks, through the WidgetTest fixture, how shapes and static animations draw and read their
 * properties from agui scripts, and how menu and tooltip types report their names. loadAgui builds
 * widgets from script text, find returns them by name, frame runs a render, and pixel reads the
 * result. AnimTest adds an image strip of four coloured 8 × 8 cells that the animation tests cut
 * into frames.
 */
#include <gtest/gtest.h>

#include <set>

#include "ox2k/gfx/a_anim.h"
#include "ox2k/gui/a_menuBase.h"
#include "ox2k/gui/a_mouseCursor.h"
#include "ox2k/gui/a_shape.h"
#include "ox2k/gui/a_staticAnim.h"
#include "ox2k/gui/a_tooltip.h"
#include "ox2k/util/a_random.h"
#include "widget_fixture.h"

namespace gui_test {
namespace {

constexpr uint32_t kBlack = 0xFF000000;

TEST_F(WidgetTest, RectangleShapeFillsInsideItsOutline) {
  // The box covers 10 to 29 with a 2-pixel pen, so the outline covers 10 to 11 and 28 to 29. The
  // fill covers 12 to 27, and column 30 is outside.
  loadAgui("shape box\n{\n AreaRect 10 10 20 20\n PenWidth 2\n PenColor ffff0000\n FillColor ff0000ff\n}\n");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(pixel(11, 20), 0xFFFF0000u);
  EXPECT_EQ(pixel(28, 20), 0xFFFF0000u);
  EXPECT_EQ(pixel(20, 29), 0xFFFF0000u);
  EXPECT_EQ(pixel(12, 12), 0xFF0000FFu);
  EXPECT_EQ(pixel(20, 20), 0xFF0000FFu);
  EXPECT_EQ(pixel(30, 20), kBlack);
}

TEST_F(WidgetTest, ShapeFillWithAlphaZeroOrNoRoomDrawsOnlyTheOutline) {
  // A fill with alpha 0 draws nothing inside the outline. A 12-pixel pen on a 20-pixel shape
  // leaves no room for a fill, so the middle shows only the half-transparent pen over black: red
  // above 0x60 and no blue.
  loadAgui("shape clear\n{\n AreaRect 10 10 20 20\n PenWidth 2\n PenColor ffff0000\n FillColor 000000ff\n}\n"
           "shape thick\n{\n AreaRect 40 10 20 20\n PenWidth 12\n PenColor 80ff0000\n FillColor ff0000ff\n}\n");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(20, 20), kBlack);
  EXPECT_EQ(pixel(10, 20), 0xFFFF0000u);
  const uint32_t middle = pixel(50, 20);  // only the half-transparent pen, no blue fill
  EXPECT_EQ(middle & 0xFF, 0u);
  EXPECT_GT((middle >> 16) & 0xFF, 0x60u);
}

TEST_F(WidgetTest, EllipseShapeFillsItsMiddleAndLeavesCorners) {
  loadAgui("shape round\n{\n AreaRect 10 10 40 40\n ShapeStyle Ellipse\n PenWidth 3\n PenColor ffff0000\n"
           " FillColor ff00ff00\n}\n");
  auto* s = find<GUI::Shape>("round");
  EXPECT_EQ(s->GetShapeStyle(), GUI::Shape::Ellipse);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(30, 30), 0xFF00FF00u);
  EXPECT_EQ(pixel(11, 30), 0xFFFF0000u);
  // A point near the left edge on the middle row lies on the ellipse's outline, while the box
  // corner lies outside it and stays black.
  EXPECT_EQ(pixel(11, 11), kBlack);
}

TEST_F(WidgetTest, AnimTypeWordsGiveThePlayFlags) {
  struct Case {
    const char* text;
    int32_t flags;
  };
  const std::string longWord(300, 'x');
  // An empty type gives Loop; noloop clears it; back adds Reverse; unknown words are ignored.
  const Case cases[] = {
      {"", aAnim::Loop},
      {"noloop pingpong", aAnim::PingPong},
      {"BACK", aAnim::Loop | aAnim::Reverse},
      {"noloop back pingpong", aAnim::Reverse | aAnim::PingPong},
      {"loop wobble", aAnim::Loop},
      {"a b c back", aAnim::Loop},  // only three words are read
  };
  for (const Case& c : cases) EXPECT_EQ(GUI::StaticAnim::ParseAnimType(c.text), c.flags) << c.text;
  // A 300-character first word does not stop the next word from being read.
  EXPECT_EQ(GUI::StaticAnim::ParseAnimType(longWord + " back"), aAnim::Loop | aAnim::Reverse);
}

class AnimTest : public WidgetTest {
 protected:
  // "strip": four 8 × 8 cells side by side, red, green, blue, white.
  void SetUp() override {
    WidgetTest::SetUp();
    png("strip.png", picture(32, 8, [](uint32_t x, uint32_t) {
          const uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
          return c[x / 8];
        }));
    // After this load the four cells of strip.png are available to scripts under the name strip.
    images->LoadFile(dir.path(), "strip.png 8888 8888", "");
  }
};

TEST_F(AnimTest, FramesFromTheGridWithZeroSizeTakingTheFrame) {
  loadAgui("staticanim anim\n{\n AreaRect 10 10 0 0\n NumFrames 4\n FrameSize 8 8\n FPS 10\n StartFrame 1\n"
           " NormalImage strip\n AnimType noloop\n Color ff00ffff\n}\n");
  auto* a = find<GUI::StaticAnim>("anim");
  ASSERT_NE(a, nullptr);
  // An AreaRect of 0 × 0 takes the frame size. FPS 10 gives a frame time of 0.1, and noloop leaves
  // no default flags.
  EXPECT_EQ(a->GetAreaRect(), aRect(10, 10, 8, 8));
  EXPECT_EQ(a->GetNormalAnim().getFrameCount(), 4);
  EXPECT_EQ(a->GetNormalAnim().getCurrentFrame(), 1);
  EXPECT_FLOAT_EQ(a->GetNormalAnim().getFrameTime(), 0.1f);
  EXPECT_EQ(a->GetNormalAnim().getDefaultFlags(), 0);
  frame([&] { server->Render(); });
  // Start frame 1 is the green cell, and a tint without red leaves pure green unchanged.
  EXPECT_EQ(pixel(13, 13), 0xFF00FF00u);  // green cell, tinted by Color without red
  // One frame time later, frame 2, the blue cell, is drawn.
  server->Update(0.1f);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(13, 13), 0xFF0000FFu);
  a->SetEnabled(false);  // no disabled animation: the normal one still draws
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(13, 13), 0xFF0000FFu);
}

TEST_F(AnimTest, DisabledAnimationDrawsWhileDisabled) {
  loadAgui("staticanim anim\n{\n AreaRect 10 10 8 8\n NumFrames 1\n FrameSize 8 8\n StartFrame 0\n"
           " NormalImage strip\n DisabledImage strip\n DisabledRect 24 0 8 8\n Enabled 0\n}\n");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(13, 13), 0xFFFFFFFFu);
}

TEST_F(AnimTest, RandomStartFramesAndCountsBelowOne) {
  // A fixed seed keeps the run repeatable; the eight animations have no StartFrame, so their start
  // frames are picked at random and should not all be the same.
  a_srand(7);
  std::string script;
  for (int i = 0; i < 8; ++i)
    script += "staticanim an" + std::to_string(i) + "\n{\n NumFrames 4\n FrameSize 8 8\n NormalImage strip\n}\n";
  script += "staticanim none\n{\n NumFrames 0\n FrameSize 8 8\n NormalImage strip\n FPS 0\n}\n";
  // A negative frame count and FPS still produce a widget instead of failing the load.
  script += "staticanim neg\n{\n NumFrames -3\n FPS -5\n}\n";
  loadAgui(script);
  std::set<int> starts;
  for (int i = 0; i < 8; ++i) starts.insert(find<GUI::StaticAnim>("an" + std::to_string(i))->GetNormalAnim().getCurrentFrame());
  EXPECT_GT(starts.size(), 1u);
  auto* none = find<GUI::StaticAnim>("none");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetNormalAnim().getFrameCount(), 1);  // a count of 0 cuts one frame
  EXPECT_FLOAT_EQ(none->GetNormalAnim().getFrameTime(), 1.0f / 40.0f);
  ASSERT_NE(find<GUI::StaticAnim>("neg"), nullptr);
}

// Static animations and mouse cursors take 1 / FPS only when that is a finite time above 0; any other
// FPS falls back to 40 with a log line instead of failing the frame-time assertion.
TEST_F(AnimTest, FpsThatGivesNoFiniteFrameTimeFallsBackTo40) {
  struct Case {
    const char* fps;
    float frameTime;
    bool logged;
  };
  const Case cases[] = {
      {"8", 0.125f, false},       {"0.5", 2.0f, false},        {"1e30", 1e-30f, false},
      {"0", 1 / 40.0f, true},     {"-5", 1 / 40.0f, true},     {"abc", 1 / 40.0f, true},
      {"inf", 1 / 40.0f, true},   {"-inf", 1 / 40.0f, true},   {"nan", 1 / 40.0f, true},
      {"1e999", 1 / 40.0f, true}, {"1e-50", 1 / 40.0f, true},  {"1e-39", 1 / 40.0f, true},
  };
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i), fps = cases[i].fps;
    script += "staticanim a" + n + "\n{\n NumFrames 4\n FrameSize 8 8\n NormalImage strip\n FPS " + fps + "\n}\n";
    script += "cursor c" + n + "\n{\n Image strip\n NumFrames 4\n FrameSize 8 8\n FPS " + fps + "\n}\n";
  }
  // An animation with no FPS line uses the same 1/40 default without a log line.
  script += "staticanim plain\n{\n NormalImage strip\n}\n";
  loadAgui(script);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto* anim = find<GUI::StaticAnim>("a" + std::to_string(i));
    GUI::MouseCursor* cursor = server->GetMouseCursor("c" + std::to_string(i));
    ASSERT_NE(anim, nullptr) << c.fps;
    ASSERT_NE(cursor, nullptr) << c.fps;
    EXPECT_FLOAT_EQ(anim->GetNormalAnim().getFrameTime(), c.frameTime) << c.fps;
    EXPECT_FLOAT_EQ(cursor->GetAnim().getFrameTime(), c.frameTime) << c.fps;
    const std::string value = std::string(" - invalid FPS = '") + c.fps + "'";
    EXPECT_EQ(log->countLines("StaticAnim::EndFillProperties" + value), c.logged ? 1u : 0u) << c.fps;
    EXPECT_EQ(log->countLines("MouseCursor::EndFillProperties" + value), c.logged ? 1u : 0u) << c.fps;
  }
  EXPECT_FLOAT_EQ(find<GUI::StaticAnim>("plain")->GetNormalAnim().getFrameTime(), 1 / 40.0f);
  EXPECT_FALSE(log->contains("t>0"));
  server->Update(0.04f);  // a frame time far under a millisecond still ends its update
}

TEST_F(WidgetTest, MenusAndTooltipsAreNamedPlainWidgets) {
  loadAgui("mainmenu mm\n{\n menuitem item\n {\n  AreaRect 0 0 5 5\n }\n}\npopupmenu pm\n{\n AreaRect 0 0 5 5\n}\n"
           "tooltip tip\n{\n AreaRect 0 0 5 5\n}\n");
  struct Case {
    const char* name;
    const char* type;
    std::vector<const char*> kinds;
  };
  // Each type reports its own name and its MenuBase base where it has one, but never Widget; a
  // MenuItem is not a MenuBase.
  const Case cases[] = {{"mm", "MainMenu", {"MainMenu", "MenuBase"}},
                        {"pm", "PopupMenu", {"PopupMenu", "MenuBase"}},
                        {"item", "MenuItem", {"MenuItem"}},
                        {"tip", "Tooltip", {"Tooltip"}}};
  for (const Case& c : cases) {
    GUI::Widget* w = find(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_STREQ(w->GetType(), c.type);
    for (const char* k : c.kinds) EXPECT_TRUE(w->IsKindOf(k)) << c.name << " " << k;
    EXPECT_FALSE(w->IsKindOf("Widget"));
  }
  EXPECT_FALSE(find("item")->IsKindOf("MenuBase"));
}

}  // namespace
}  // namespace gui_test
