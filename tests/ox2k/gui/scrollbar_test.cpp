#include <gtest/gtest.h>

#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/gui/a_slider.h"
#include "widget_fixture.h"

namespace gui_test {
namespace {

using V = std::vector<std::string>;

// A horizontal slider 100 wide (and tall enough to hold its buttons) with a 20-pixel thumb (track 80) and both buttons, at (0, 0).
const char* kSlider = R"(
slider vol
{
  AreaRect 0 0 100 120
  StepValue 0.1
  widget vol_auto_thumb
  {
    AreaRect 0 0 20 10
  }
  widget vol_auto_incbtn
  {
    AreaRect 0 100 10 10
  }
  widget vol_auto_decbtn
  {
    AreaRect 20 100 10 10
  }
}
)";

// A vertical scroll bar 200 high at (0, 0) with a thumb and both buttons below it.
std::string scrollbar(const std::string& extra) {
  return R"(
scrollbar bar
{
  AreaRect 0 0 10 200
  Vertical 1
  StepValue 30
)" + extra + R"(
  widget bar_auto_thumb
  {
    AreaRect 0 0 10 20
  }
  widget bar_auto_incbtn
  {
    AreaRect 50 0 10 10
  }
  widget bar_auto_decbtn
  {
    AreaRect 50 20 10 10
  }
}
)";
}

TEST_F(WidgetTest, SliderFiresPositionChangedEvenWhenUnchanged) {
  loadAgui(kSlider);
  auto* s = find<GUI::Slider>("vol");
  ASSERT_NE(s, nullptr);
  rec.watch(s, {"PositionChanged"});
  s->SetCurrentPosition(1.0f);
  EXPECT_EQ(find("vol_auto_thumb")->GetAreaRect().x, 80);
  s->SetCurrentPosition(1.0f);
  EXPECT_EQ(rec.take(), (V{"vol:PositionChanged", "vol:PositionChanged"}));
  s->SetCurrentPosition(5.0f);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 1.0f);
  s->SetCurrentPosition(-1.0f);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 0.0f);
}

TEST_F(WidgetTest, SliderButtonsStepAndClamp) {
  loadAgui(kSlider);
  auto* s = find<GUI::Slider>("vol");
  s->SetCurrentPosition(0.95f);
  step(5, 105);
  step(5, 105, true);
  step(5, 105);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 1.0f);
  s->SetCurrentPosition(0.05f);
  step(25, 105);
  step(25, 105, true);
  step(25, 105);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 0.0f);
}

TEST_F(WidgetTest, SliderThumbDragSetsPositionFromOffset) {
  loadAgui(kSlider);
  auto* s = find<GUI::Slider>("vol");
  rec.watch(s, {"ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged"});
  step(5, 5);
  step(5, 5, true);  // grab 5 pixels into the thumb
  step(45, 5, true);
  EXPECT_EQ(find("vol_auto_thumb")->GetAreaRect().x, 40);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 0.5f);
  step(200, 5, true);  // past the end: stops at the track's end
  EXPECT_EQ(find("vol_auto_thumb")->GetAreaRect().x, 80);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 1.0f);
  // Back towards the start while the pointer is still beyond the grab point: no movement.
  step(150, 5, true);
  EXPECT_EQ(find("vol_auto_thumb")->GetAreaRect().x, 80);
  step(70, 5, true);  // now 10 pixels before the grab point (85)
  EXPECT_EQ(find("vol_auto_thumb")->GetAreaRect().x, 0);  // moved by the whole delta, stopped at 0
  step(70, 5, false);
  EXPECT_FALSE(s->IsTracking());
  EXPECT_EQ(rec.take(), (V{"vol:ThumbTrackStarted", "vol:PositionChanged", "vol:PositionChanged",
                           "vol:PositionChanged", "vol:ThumbTrackFinished"}));
}

TEST_F(WidgetTest, BarsWithoutThumbLogAndStillChangePosition) {
  loadAgui("slider lone\n{\n  AreaRect 0 0 10 10\n}\nscrollbar bare\n{\n  AreaRect 0 0 10 10\n}\n");
  EXPECT_TRUE(log->hasLine("Slider::Initialize - Thumb for slider 'lone' not found"));
  EXPECT_TRUE(log->hasLine("Scrollbar::Initialize - Thumb for scrollbar 'bare' not found"));
  auto* s = find<GUI::Slider>("lone");
  auto* b = find<GUI::Scrollbar>("bare");
  rec.watch(s, {"PositionChanged"});
  rec.watch(b, {"PositionChanged"});
  s->SetCurrentPosition(0.25f);
  b->SetPageSize(10);
  b->SetDocumentSize(50);
  b->SetScrollPosition(20);
  EXPECT_FLOAT_EQ(s->GetCurrentPosition(), 0.25f);
  EXPECT_FLOAT_EQ(b->GetScrollPosition(), 20.0f);
  EXPECT_EQ(rec.take(), (V{"lone:PositionChanged", "bare:PositionChanged"}));
}

TEST_F(WidgetTest, ScrollbarStretchesThumbAndPlacesIt) {
  loadAgui(scrollbar("  Stretch 1"));
  auto* b = find<GUI::Scrollbar>("bar");
  GUI::Widget* thumb = find("bar_auto_thumb");
  EXPECT_FALSE(thumb->GetClipByParent());
  EXPECT_FALSE(find("bar_auto_incbtn")->GetClipByParent());
  b->SetPageSize(100);
  b->SetDocumentSize(400);
  EXPECT_EQ(thumb->GetAreaRect().height, 50);
  rec.watch(b, {"PositionChanged"});
  b->SetScrollPosition(150);
  EXPECT_EQ(thumb->GetAreaRect().y, 75);
  b->SetScrollPosition(150);  // unchanged: no event
  b->SetScrollPosition(1000);
  EXPECT_FLOAT_EQ(b->GetScrollPosition(), 300.0f);
  EXPECT_EQ(thumb->GetAreaRect().y, 150);
  EXPECT_EQ(rec.take(), (V{"bar:PositionChanged", "bar:PositionChanged"}));
}

TEST_F(WidgetTest, ScrollbarButtonsStepByStepValue) {
  loadAgui(scrollbar(""));
  auto* b = find<GUI::Scrollbar>("bar");
  b->SetPageSize(100);
  b->SetDocumentSize(150);
  step(55, 5);
  step(55, 5, true);
  step(55, 5);
  EXPECT_FLOAT_EQ(b->GetScrollPosition(), 30.0f);
  for (int i = 0; i < 3; ++i) {
    step(55, 5, true);
    step(55, 5);
  }
  EXPECT_FLOAT_EQ(b->GetScrollPosition(), 50.0f);
  step(55, 25);
  step(55, 25, true);
  step(55, 25);
  EXPECT_FLOAT_EQ(b->GetScrollPosition(), 20.0f);
}

TEST_F(WidgetTest, ScrollbarAutoHideFollowsTheFit) {
  loadAgui(scrollbar("  AutoHide 1"));
  auto* b = find<GUI::Scrollbar>("bar");
  b->SetPageSize(100);
  b->SetDocumentSize(80);
  EXPECT_FALSE(b->IsVisible(true));
  b->SetDocumentSize(120);
  EXPECT_TRUE(b->IsVisible(true));
}

TEST_F(WidgetTest, ScrollbarWithoutStretchHidesThumbAndDisablesButtonsWhileFitting) {
  loadAgui(scrollbar("  Stretch 0"));
  auto* b = find<GUI::Scrollbar>("bar");
  GUI::Widget* thumb = find("bar_auto_thumb");
  b->SetPageSize(100);
  b->SetDocumentSize(80);
  EXPECT_FALSE(thumb->IsVisible(true));
  EXPECT_FALSE(find("bar_auto_incbtn")->IsEnabled(true));
  EXPECT_FALSE(find("bar_auto_decbtn")->IsEnabled(true));
  b->SetDocumentSize(120);
  EXPECT_TRUE(thumb->IsVisible(true));
  EXPECT_TRUE(find("bar_auto_incbtn")->IsEnabled(true));
  EXPECT_EQ(thumb->GetAreaRect().height, 20);  // length kept without stretch
}

// A document shorter than its page, a zero range and a thumb longer than the bar scroll nothing and
// keep the thumb at the start instead of dividing by zero or going negative.
TEST_F(WidgetTest, ScrollbarDegenerateRangesStayAtZero) {
  struct Case {
    float page, document;
    int thumbLength;
  };
  for (const Case& c : {Case{100, 80, 20}, Case{100, 100, 20}, Case{0, 0, 20}, Case{100, 400, 300}}) {
    SCOPED_TRACE(c.page);
    server.reset();
    server = std::make_unique<GUI::Server>(images.get(), nullptr);
    root = server->GetRootWidget();
    loadAgui(scrollbar("  Stretch 0"));
    auto* b = find<GUI::Scrollbar>("bar");
    GUI::Widget* thumb = find("bar_auto_thumb");
    thumb->SetHeight(c.thumbLength);
    b->SetPageSize(c.page);
    b->SetDocumentSize(c.document);
    b->SetScrollPosition(50);
    const float range = c.document > c.page ? c.document - c.page : 0.0f;
    EXPECT_FLOAT_EQ(b->GetScrollPosition(), std::min(50.0f, range));
    EXPECT_EQ(thumb->GetAreaRect().y, 0);
    // Dragging gives a position within the range; a thumb with no track does not move.
    thumb->SetVisible(true);
    step(5, 5);
    step(5, 5, true);
    step(5, 60, true);
    step(5, 60);
    EXPECT_EQ(thumb->GetAreaRect().y, c.thumbLength > 200 ? 0 : 55);
    EXPECT_GE(b->GetScrollPosition(), 0.0f);
    EXPECT_LE(b->GetScrollPosition(), range);
  }
}

}  // namespace
}  // namespace gui_test
