/*
 * Tests image buttons, checkboxes, radio buttons, option buttons and style buttons through a
 * widget fixture. Each test loads its widgets from layout text with loadAgui, finds them by name,
 * then drives them with step() mouse moves and rendered frames. It checks glyph rectangles, pixels
 * read back from the frame, or the event names a recorder took. The set-up writes and loads one
 * shared banded picture that most image-button cases slice into state glyphs. Tests that load
 * several widgets one after another give each a new name or destroy root's children, so that find
 * and the pixel reads meet only the current one.
 */
#include <gtest/gtest.h>

#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_image.h"
#include "platform/bmp_writer.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_optionButton.h"
#include "ox2k/gui/a_radioButton.h"
#include "ox2k/gui/a_styleButton.h"
#include "widget_fixture.h"

namespace gui_test {
namespace {

using V = std::vector<std::string>;
using State = GUI::ImageButton::State;

// Opaque ARGB values, so pixel() reads of drawn glyph bands compare equal without tolerance.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class ButtonTest : public WidgetTest {
 protected:
  // "glyphs": 8 × 64, four 16-pixel bands red, green, blue, white from the top; its left column is
  // transparent.
  void SetUp() override {
    WidgetTest::SetUp();
    // Column 0 returns 0, fully transparent; every other pixel takes its band from y / 16. For
    // example, y = 40 gives band 2, blue, and y = 63 gives band 3, white.
    png("glyphs.png", picture(8, 64, [](uint32_t x, uint32_t y) {
          const uint32_t bands[4] = {kRed, kGreen, kBlue, kWhite};
          return x == 0 ? 0u : bands[y / 16];
        }));
    // Loaded under the name that the layout texts use in their "Image glyphs" keys.
    images->LoadFile(dir.path(), "glyphs.png 8888 8888", "");
  }
  // A hover step, a press (left unless right is asked for) and a release, all at one point. The
  // button so sees the pointer over it before the button goes down and up.
  void click(int x, int y, bool right = false) {
    step(x, y);
    step(x, y, !right, right);
    step(x, y);
  }
};

// A text button whose state colour can be read.
class Probe : public GUI::StyleButton {
 public:
  using StyleButton::StyleButton;
  using ButtonBase::StateColor;
};

TEST_F(ButtonTest, GlyphSlicingByCountAndLayout) {
  struct Case {
    const char* keys;
    aRect normal, pushed, hover, disabled;
  };
  const aRect none;
  // Empty keys slice the 64-pixel image into four 16-high glyphs in the order normal, pushed,
  // hover, disabled. GlyphCount 2 gives two 32-high glyphs. The horizontal layout splits the
  // ImageRect's 8 width into two 4-wide glyphs. GlyphCount 0 counts as one glyph. An unknown
  // layout keeps the vertical slicing and is logged.
  const Case cases[] = {
      {"GlyphCount 2", {0, 0, 8, 32}, {0, 32, 8, 32}, none, none},
      {"", {0, 0, 8, 16}, {0, 16, 8, 16}, {0, 32, 8, 16}, {0, 48, 8, 16}},
      {"Layout horizontal\n GlyphCount 2\n ImageRect 0 16 8 16", {0, 16, 4, 16}, {4, 16, 4, 16}, none, none},
      {"GlyphCount 0", {0, 0, 8, 64}, none, none, none},  // read as one glyph
      {"Layout diagonal\n GlyphCount 4", {0, 0, 8, 16}, {0, 16, 8, 16}, {0, 32, 8, 16}, {0, 48, 8, 16}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new name per case, because earlier buttons stay under root and find would otherwise meet
    // the first one.
    const std::string name = "b" + std::to_string(n++);
    loadAgui("imagebutton " + name + "\n{\n AreaRect 0 0 0 0\n Image glyphs\n " + c.keys + "\n}\n");
    auto* b = find<GUI::ImageButton>(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetStateRect(State::Normal), c.normal);
    EXPECT_EQ(b->GetStateRect(State::Pushed), c.pushed);
    EXPECT_EQ(b->GetStateRect(State::Hover), c.hover);
    EXPECT_EQ(b->GetStateRect(State::Disabled), c.disabled);
    // A hover image exists only where the glyph count leaves a hover slice.
    EXPECT_EQ(b->GetStateImage(State::Hover) != nullptr, c.hover.height != 0);
    // A zero size takes the normal glyph's.
    EXPECT_EQ(b->GetAreaRect().width, c.normal.width);
    EXPECT_EQ(b->GetAreaRect().height, c.normal.height);
  }
  EXPECT_TRUE(log->hasLine("ImageButton::EndFillProperties - invalid layout type 'diagonal'"));
}

TEST_F(ButtonTest, SeparateStateImageKeysReplaceGlyphs) {
  // HoverRect picks the white band as hover glyph. PushedImage without a rectangle takes the whole
  // 8 × 64 picture. Normal keeps its slice of the two glyphs.
  loadAgui("imagebutton btn\n{\n Image glyphs\n GlyphCount 2\n HoverImage glyphs\n HoverRect 0 48 8 16\n"
           " PushedImage glyphs\n}\n");
  auto* b = find<GUI::ImageButton>("btn");
  EXPECT_EQ(b->GetStateRect(State::Hover), aRect(0, 48, 8, 16));
  EXPECT_EQ(b->GetStateRect(State::Pushed), aRect(0, 0, 8, 64));
  EXPECT_EQ(b->GetStateRect(State::Normal), aRect(0, 0, 8, 32));
}

TEST_F(ButtonTest, StateImageFollowsHoverPushAndDisable) {
  // The glyph order maps normal to red, pushed to green, hover to blue and disabled to white. That
  // is why hover shows blue and the push shows green below.
  loadAgui("imagebutton btn\n{\n AreaRect 10 10 8 16\n Image glyphs\n}\n");
  auto* b = find<GUI::ImageButton>("btn");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(14, 14), kRed);
  step(14, 14);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(14, 14), kBlue);  // no fade time: the hover image at once
  step(14, 14, true);
  EXPECT_TRUE(b->IsPushed());
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(14, 14), kGreen);
  step(14, 14);
  EXPECT_FALSE(b->IsPushed());
  b->SetEnabled(false);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(14, 14), kWhite);
}

TEST_F(ButtonTest, FadeTimeCrossFadesNormalAndHover) {
  loadAgui("imagebutton btn\n{\n AreaRect 10 10 8 16\n Image glyphs\n FadeInTime 1\n}\n");
  // A move onto the button with 0.5 as the step's time, half of FadeInTime 1. Both the normal red
  // and the hover blue show in the mixed pixel.
  step(14, 14, false, false, {}, 0.5f);
  frame([&] { server->Render(); });
  const uint32_t p = pixel(14, 14);
  EXPECT_GT((p >> 16) & 0xFF, 0x60u);  // red stays under
  EXPECT_GT(p & 0xFF, 0x60u);          // blue half over it
}

TEST_F(ButtonTest, TransparentPixelsLetClicksThrough) {
  // The 16 × 16 area stretches the 8-wide glyph twice across. Local x 1 maps to image column 0,
  // which is transparent, so that click reaches "under". Local x 8 maps to column 4, which is
  // opaque, so that click reaches the button.
  loadAgui("widget under\n{\n AreaRect 0 0 100 100\n imagebutton btn\n {\n  AreaRect 10 10 16 16\n"
           "  Image glyphs\n  GlyphCount 4\n  TransparentAlpha 128\n }\n}\n");
  auto* b = find<GUI::ImageButton>("btn");
  EXPECT_TRUE(b->IsTransparentAt(1, 4));   // column 0 of the image (x scaled by 8/16)
  EXPECT_FALSE(b->IsTransparentAt(4, 4));
  rec.watch(find("under"), {"Click"});
  rec.watch(b, {"Click"});
  click(11, 12);
  click(18, 12);
  EXPECT_EQ(rec.take(), (V{"under:Click", "btn:Click"}));
}

TEST_F(ButtonTest, CheckboxTogglesAndShowsItsCheck) {
  // Only "cb" has the cb_auto_check child whose visibility follows the check. "lone" lacks it,
  // which is logged, yet "lone" still toggles on click.
  loadAgui("checkbox cb\n{\n AreaRect 0 0 40 20\n Checked 1\n widget cb_auto_check\n {\n  AreaRect 0 0 4 4\n }\n}\n"
           "checkbox lone\n{\n AreaRect 50 0 40 20\n}\n");
  EXPECT_TRUE(log->hasLine("Checkbox::Initialize - Check widget for checkbox 'lone' not found"));
  auto* cb = find<GUI::Checkbox>("cb");
  GUI::Widget* check = find("cb_auto_check");
  EXPECT_TRUE(cb->IsChecked());
  EXPECT_TRUE(check->IsVisible(true));
  rec.watch(cb, {"CheckChanged", "Click"});
  click(20, 10);
  EXPECT_FALSE(cb->IsChecked());
  EXPECT_FALSE(check->IsVisible(true));
  cb->SetChecked(false);  // unchanged: no event
  EXPECT_EQ(rec.take(), (V{"cb:CheckChanged", "cb:Click"}));
  auto* lone = find<GUI::Checkbox>("lone");
  click(60, 10);
  EXPECT_TRUE(lone->IsChecked());
  // The kind chain runs Checkbox, ImageButton, ButtonBase and stops there: "Widget" is not
  // reported.
  EXPECT_TRUE(cb->IsKindOf("Checkbox") && cb->IsKindOf("ImageButton") && cb->IsKindOf("ButtonBase"));
  EXPECT_FALSE(cb->IsKindOf("Widget"));
}

TEST_F(ButtonTest, DoubleClickTogglesTwice) {
  // The first click checks the box. A second press within MultiClickTime toggles it back. The
  // result is two CheckChanged events and an unchecked box.
  loadAgui("checkbox cb\n{\n AreaRect 0 0 40 20\n MultiClick 1\n MultiClickTime 1\n}\n");
  auto* cb = find<GUI::Checkbox>("cb");
  rec.watch(cb, {"CheckChanged"});
  click(20, 10);
  step(20, 10, true);
  step(20, 10);
  EXPECT_FALSE(cb->IsChecked());
  EXPECT_EQ(rec.take().size(), 2u);
}

TEST_F(ButtonTest, RadioGroupsUncheckOnlyTheirSiblings) {
  // Groups act only among siblings. rd has group 3 too but sits under "right", so it stays
  // checked. rc is in group 4 and also stays checked.
  loadAgui(R"(
widget left
{
  AreaRect 0 0 100 100
  radiobutton ra
  {
    AreaRect 0 0 20 20
    GroupID 3
  }
  radiobutton rb
  {
    AreaRect 0 20 20 20
    GroupID 3
    Checked 1
  }
  radiobutton rc
  {
    AreaRect 0 40 20 20
    GroupID 4
    Checked 1
  }
  radiobutton free
  {
    AreaRect 0 60 20 20
  }
}
widget right
{
  AreaRect 100 0 100 100
  radiobutton rd
  {
    AreaRect 0 0 20 20
    GroupID 3
    Checked 1
  }
}
)");
  auto* a = find<GUI::RadioButton>("ra");
  rec.watch(a, {"CheckChanged", "Click"});
  click(5, 5);
  EXPECT_TRUE(a->IsChecked());
  EXPECT_FALSE(find<GUI::RadioButton>("rb")->IsChecked());
  EXPECT_TRUE(find<GUI::RadioButton>("rc")->IsChecked());
  EXPECT_TRUE(find<GUI::RadioButton>("rd")->IsChecked());
  click(5, 5);  // a checked radio button stays checked
  EXPECT_TRUE(a->IsChecked());
  EXPECT_EQ(rec.take(), (V{"ra:Click", "ra:Click"}));  // no CheckChanged from radio buttons
  // Group 0: checking never unchecks others.
  click(5, 65);
  EXPECT_TRUE(find<GUI::RadioButton>("free")->IsChecked());
  EXPECT_TRUE(a->IsChecked());
}

TEST_F(ButtonTest, OptionButtonCyclesThroughItsList) {
  loadAgui("optionbutton opt\n{\n AreaRect 0 0 60 20\n}\n");
  auto* opt = find<GUI::OptionButton>("opt");
  rec.watch(opt, {"Click", "OptionChanged"});
  // Without options a click changes nothing and only Click is raised.
  click(10, 10);
  EXPECT_EQ(opt->GetOptionIndex(), -1);
  EXPECT_EQ(rec.take(), (V{"opt:Click"}));
  opt->SetOptions({L"low", L"mid", L"high"});
  // From index -1 a left click goes to 0. From 2 it wraps to 0.
  click(10, 10);
  EXPECT_EQ(opt->GetOptionIndex(), 0);
  EXPECT_TRUE(opt->SetOptionIndex(2));
  click(10, 10);
  EXPECT_EQ(opt->GetOptionIndex(), 0);
  EXPECT_EQ(rec.take(), (V{"opt:Click", "opt:OptionChanged", "opt:Click", "opt:OptionChanged"}));
  GUI::MouseEventArgs right;
  right.button = 1;
  opt->OnClick(right);
  // A right click from 0 steps back and wraps to 2. From -1 it also lands on 2.
  EXPECT_EQ(opt->GetOptionIndex(), 2);  // right goes back, wrapping to the last
  EXPECT_TRUE(opt->SetOptionIndex(-1));
  opt->OnClick(right);
  EXPECT_EQ(opt->GetOptionIndex(), 2);
  // 3 is past the last of three options, so it is refused. A new option list resets the index to
  // -1.
  EXPECT_FALSE(opt->SetOptionIndex(3));
  opt->SetOptions({L"one"});
  EXPECT_EQ(opt->GetOptionIndex(), -1);
}

TEST_F(ButtonTest, TextColoursSingleKeysOverrideTheFourAndStateChoosesOne) {
  Probe p("p");
  root->AddChild(&p);
  p.BeginFillProperties();
  p.Set("TextColor", "ff000001 ff000002 ff000003 ff000004");
  p.Set("TextPushedColor", "80ffffff");
  p.Set("Alpha", "0.5");
  p.Set("ForceIntXY", "0");
  p.EndFillProperties();
  EXPECT_EQ(p.GetTextDrawFlags(), 0);
  EXPECT_EQ(p.StateColor(false), 0xFF000001u);
  // Alpha 0.5 times 0xFF is 127.5, truncated to 0x7F.
  EXPECT_EQ(p.StateColor(true), 0x7F000001u);  // alpha × own alpha, truncated
  p.SetEnabled(false);
  EXPECT_EQ(p.StateColor(false), 0xFF000004u);
  root->RemoveChild(&p);
}

TEST_F(ButtonTest, AlignmentWordsReadCaselessAndUnknownIsStart) {
  struct Case {
    const char* horz;
    const char* vert;
    int h, v;
  };
  // "Right" gives 2 and "center" gives 1. "middle" and "top" fall back to 0.
  for (const Case& c : {Case{"Right", "BOTTOM", 2, 2}, Case{"center", "Center", 1, 1}, Case{"middle", "top", 0, 0}}) {
    Probe p("p");
    p.BeginFillProperties();
    p.Set("TextHorzAlign", c.horz);
    p.Set("TextVertAlign", c.vert);
    p.EndFillProperties();
    EXPECT_EQ(p.GetTextHorzAlign(), c.h) << c.horz;
    EXPECT_EQ(p.GetTextVertAlign(), c.v) << c.vert;
  }
}

// A font whose "A" is a white 4 × 8 block; the text of a 40 × 20 button at (10, 10) placed by its keys.
TEST_F(ButtonTest, TextLinesFollowAlignmentExtentAndPush) {
  // A 16 × 16 all-white texture. The ini maps character 0x41 to its top-left 4 × 8 rectangle.
  std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
  ASSERT_TRUE(plat::writeBmp24(dir.file("glyphs.bmp"), white.data(), 16, 16, 16));
  testing_support::writeFile(dir.file("mini.ini"), "[General]\nFormat16 = 8888\nFormat32 = 8888\n"
                                                   "Texture = glyphs.bmp\n[Charlist]\n41 = 0 0 4 8 0 0\n");
  aFont font(dir.file("mini.ini"));
  struct Case {
    const char* keys;
    int x, y;  // top-left of the glyph
  };
  // Traced in the 40 × 20 box at (10, 10) with a 4 × 8 glyph. Right with extent 2 gives x = 10 +
  // 40 − 2 − 4 = 44. Top with extent 3 gives y = 13. Bottom gives y = 10 + 20 − 3 − 8 = 19.
  // Centring gives x = 10 + 18 = 28 and y = 10 + 6 = 16. Line spacing does not move a single line.
  const Case cases[] = {
      {"TextHorzAlign right\n TextVertAlign top\n TextExtent 2 3", 44, 13},
      {"TextHorzAlign left\n TextVertAlign bottom\n TextExtent 2 3", 12, 19},
      {"", 28, 16},                                               // centred both ways
      {"TextHorzAlign left\n LineSpacing 4\n TextVertAlign top", 10, 10},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string name = "tb" + std::to_string(n++);
    loadAgui("stylebutton " + name + "\n{\n AreaRect 10 10 40 20\n Text A\n TextNormalColor ffff0000\n " + c.keys +
             "\n}\n");
    GUI::Widget* b = find(name);
    b->SetFont(&font);
    frame([&] { server->Render(); });
    EXPECT_EQ(pixel(c.x, c.y), kRed);
    EXPECT_EQ(pixel(c.x + 3, c.y + 7), kRed);
    // Black just left and right of the glyph proves it is exactly 4 wide at that spot.
    EXPECT_EQ(pixel(c.x - 1, c.y + 4), 0xFF000000u);
    EXPECT_EQ(pixel(c.x + 4, c.y + 4), 0xFF000000u);
    // Clears the case's button so the next case's pixels show only its own text.
    root->DestroyChildren();
  }
  // Pushed: the push offset moves the text and the pushed colour applies.
  loadAgui("stylebutton pb\n{\n AreaRect 10 10 40 20\n Text A\n TextPushedColor ff00ff00\n"
           " TextPushOffset 1 2\n}\n");
  find("pb")->SetFont(&font);
  step(20, 20);
  step(20, 20, true);
  frame([&] { server->Render(); });
  // The centred glyph at (28, 16) moves by the push offset (1, 2) to (29, 18).
  EXPECT_EQ(pixel(29, 18), kGreen);
  EXPECT_EQ(pixel(28, 18), 0xFF000000u);
  step(20, 20);
  root->DestroyChildren();
}

TEST_F(ButtonTest, StyleButtonTakesServerStylesAndLogsMissingOnes) {
  // A style name the server lacks leaves the normal style null. Rendering must then still run.
  loadAgui("stylebutton sb\n{\n NormalStyle nothere\n}\n");
  auto* sb = find<GUI::StyleButton>("sb");
  ASSERT_NE(sb, nullptr);
  EXPECT_EQ(sb->GetNormalStyle(), nullptr);
  frame([&] { server->Render(); });  // draws nothing, no crash
  EXPECT_TRUE(sb->IsKindOf("ButtonBase"));
}

}  // namespace
}  // namespace gui_test
