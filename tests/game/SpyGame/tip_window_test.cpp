// The tip balloon over its window: the tips file read whole, the balloon laid out, styled and placed,
// its clicks, and the faults of a missing fade time and a tip placed by its own X and Y.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/player/Profile.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/gui/a_window.h"

namespace {

// The balloon template: anchor offset 20, top offset 10, width 150, minimum height 60, text margin 8,
// box gap 40, box height 16.
constexpr const char* kToolTip =
    "style tip_style0\n{\n}\nstyle tip_style1\n{\n}\nstyle tip_style2\n{\n}\nstyle tip_style3\n{\n}\n"
    "window ToolTip\n{\n AreaRect 0 0 256 192\n Visible false\n"
    " window balloon\n {\n  AreaRect 20 10 150 60\n"
    "  statictext text\n  {\n   AreaRect 8 8 130 20\n   Font mono\n   WordWrap 1\n  }\n"
    "  widget dont_show\n  {\n   AreaRect 10 40 16 16\n   widget dont_show_auto_check\n   {\n    AreaRect 0 0 16 16\n   }\n  }\n"
    "  widget close\n  {\n   AreaRect 120 40 20 16\n  }\n }\n}\n";

class TipWindowTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    Profile::Current().showTips = true;
    loadMonoFont();
  }
  void TearDown() override {
    Profile::Current().showTips = true;
    DialogWindowTest::TearDown();
  }
  // A frame as the game runs it: the GUI sees the input, then the tips step.
  void play(CTipManager& tips, int x, int y, bool left = false, float dt = 0.1f) {
    step(x, y, left, false, dt);
    tips.Update(dt);
  }
  CTipManager& init(const std::string& ini, const std::string& script = kToolTip) {
    loadScript(script);
    testing_support::writeFile(dir.file("tips.ini"), ini);
    auto& tips = own<CTipManager>();
    tips.Init(dir.file("tips.ini"));
    tips.ResetLevelCounters(true);
    return tips;
  }
};

}  // namespace

TEST_F(TipWindowTest, TheFileIsReadWholeAndItsFirstSectionIsNeverATip) {
  CTipManager& tips = init(
      "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 2\n"
      "[first_room]\nQuarter = 2\nTimesPerLevel = 1\nLevelsCount = 3\nX = 100\nY = 50\nWidth = 200\n"
      "[plain]\n");
  EXPECT_FLOAT_EQ(tips.GetFadeTime(), 0.5f);
  EXPECT_FLOAT_EQ(tips.GetCloseAnywhereTime(), 2.0f);
  ASSERT_EQ(tips.GetTips().size(), 2u);
  EXPECT_EQ(tips.GetTips().count("General"), 0u);
  const TipRecord& first = tips.GetTips().at("first_room");
  EXPECT_EQ(first.quarter, 2);
  EXPECT_EQ(first.timesPerLevel, 1);
  EXPECT_EQ(first.levelsCount, 3);
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 50);
  EXPECT_EQ(first.width, 200);
  const TipRecord& plain = tips.GetTips().at("plain");
  EXPECT_EQ(plain.quarter, -1);
  EXPECT_EQ(plain.timesPerLevel, -1);
  EXPECT_EQ(plain.x, 0);
  EXPECT_EQ(plain.width, 150);  // the balloon's width in the window
}

TEST_F(TipWindowTest, AWidthOfNoSizeTakesTheTemplatesAndAWiderOneIsCutToTheScreen) {
  CTipManager& tips = init(
      "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[negative]\nWidth = -40\n[zero]\nWidth = 0\n"
      "[wide]\nWidth = 70000\n[fits]\nWidth = 200\n");
  const int32_t screen = gui->GetRootWidget()->GetAreaRect().width;
  ASSERT_GT(screen, 200);
  const std::pair<const char*, int32_t> cases[] = {{"negative", 150}, {"zero", 150}, {"wide", screen}, {"fits", 200}};
  for (const auto& [name, width] : cases) {
    EXPECT_EQ(tips.GetTips().at(name).width, width) << name;
    ASSERT_TRUE(tips.ShowTip(name, 10, 10, L"abc")) << name;
    EXPECT_EQ(find("balloon")->GetAreaRect().width, width) << name;
  }
}

// The template's close button (x 120, 20 wide, 10 from the right edge) stays where the script puts it in
// a balloon as wide as the template or wider; a narrower balloon keeps it inside at the same margin from
// its right edge, on the box's row while the two do not overlap and on a row of its own below the box
// (the balloon taller by that row) when they would. A click on it closes the tip.
TEST_F(TipWindowTest, ANarrowBalloonKeepsItsCloseButtonInside) {
  CTipManager& tips = init(
      "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 100\n[template]\nWidth = 150\n[wide]\nWidth = 200\n"
      "[narrow]\nWidth = 60\n[narrower]\nWidth = 40\n");
  struct Case {
    const char* name;
    int32_t closeX;
    bool below;
  };
  const Case cases[] = {{"template", 120, false}, {"wide", 120, false}, {"narrow", 30, false}, {"narrower", 10, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(tips.ShowTip(c.name, 10, 10, L"abc")) << c.name;
    tips.Update(0.6f);
    const aRect balloon = find("balloon")->GetAreaRect();
    const aRect box = find("dont_show")->GetAreaRect();
    const aRect close = find("close")->GetAreaRect();
    EXPECT_EQ(close.x, c.closeX) << c.name;
    EXPECT_LE(close.x + close.width, balloon.width) << c.name;
    EXPECT_LE(close.y + close.height, balloon.height) << c.name;
    EXPECT_EQ(close.y, c.below ? box.y + box.height + 4 : box.y) << c.name;
    click(balloon.x + close.x + close.width / 2, balloon.y + close.y + close.height / 2);
    for (int i = 0; i < 10; ++i) tips.Update(0.1f);
    EXPECT_FALSE(tips.IsShown()) << c.name;
  }
}

TEST_F(TipWindowTest, ATipAtItsOwnFarPlaceOpensAboveAndLeftWithItsTextLaidOut) {
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[far]\nX = 900\nY = 700\n");
  ASSERT_TRUE(tips.ShowTip("far", -1, -1, L"abc"));
  GUI::Widget* window = find("ToolTip");
  GUI::Widget* balloon = find("balloon");
  EXPECT_TRUE(window->IsVisible(true));
  EXPECT_EQ(tips.GetBalloon().quadrant, 3);
  // One line of 20 pixels: height max(60, 20 + 2·8 + 10 + 16 + 40) = 102. Above and left of a point
  // beyond this 256 × 192 screen, it is moved onto it, into its bottom right corner.
  EXPECT_EQ(balloon->GetAreaRect(), aRect(256 - 150, 192 - 102, 150, 102));
  EXPECT_EQ(find("text")->GetAreaRect().y, 8);
  EXPECT_EQ(find("text")->GetText(), L"abc");
  EXPECT_EQ(find("dont_show")->GetAreaRect().y, 8 + 40 + 20);
  EXPECT_EQ(find("close")->GetAreaRect().y, 8 + 40 + 20);
  EXPECT_FALSE(find("dont_show_auto_check")->IsVisible(true));
  EXPECT_EQ(dynamic_cast<GUI::Window*>(balloon)->GetNormalStyle(), gui->GetStyle("tip_style3"));
  EXPECT_FLOAT_EQ(balloon->GetAlpha(true), 0.0f);
  tips.Update(0.25f);
  tips.Update(0.0f);
  EXPECT_FLOAT_EQ(balloon->GetAlpha(true), 0.5f);
}

// Wherever its tip or the game puts it, a balloon (150 × 102 with one line) lies wholly on the 256 × 192
// screen, moved the least; one that finds no clear place in the area where balloons open lies in that
// area, nearest its own place.
TEST_F(TipWindowTest, EveryBalloonLiesWhollyOnTheScreen) {
  CTipManager& tips = init(
      "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[right]\n[left]\nQuarter = 1\n[above]\nQuarter = 2\n"
      "[corner]\nX = 900\nY = 700\n");
  struct Case {
    const char* what;
    const char* tip;
    int32_t x, y;
    aRect area;                // where balloons may open; empty: anywhere
    std::vector<aRect> things;  // what they keep clear of
    aRect balloon;
  };
  const aRect screen(0, 0, 256, 192);
  const aRect room(0, 0, 256, 150);
  const Case cases[] = {
      {"on the screen as placed", "right", 60, 40, {}, {}, aRect(40, 40, 150, 102)},
      {"past the left edge", "right", 10, 40, {}, {}, aRect(0, 40, 150, 102)},
      {"left of a point near the left edge", "left", 50, 40, {}, {}, aRect(0, 40, 150, 102)},
      {"above a point near the top", "above", 60, 30, {}, {}, aRect(40, 0, 150, 102)},
      {"past the right and bottom edges", "right", 200, 150, {}, {}, aRect(106, 90, 150, 102)},
      {"its own place beyond the screen", "corner", -1, -1, {}, {}, aRect(106, 90, 150, 102)},
      {"nothing clear on the whole screen", "right", 10, 150, screen, {screen}, aRect(0, 90, 150, 102)},
      {"nothing clear in the room", "right", 200, 120, room, {room}, aRect(106, 48, 150, 102)},
  };
  for (const Case& c : cases) {
    tips.SetKeepClear(c.area, c.things);
    ASSERT_NE(tips.FindTip(c.tip), nullptr) << c.what;
    tips.ShowBalloon(*tips.FindTip(c.tip), c.x, c.y, true, L"abc");
    EXPECT_EQ(tips.GetBalloon().area, c.balloon) << c.what;
    EXPECT_EQ(find("balloon")->GetAreaRect(), c.balloon) << c.what;
    tips.HideBalloon();
  }
}

TEST_F(TipWindowTest, ClicksOnTheWindowCloseTheBalloonAndTheBoxTogglesTheSetting) {
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[near]\nX = 30\nY = 10\n");
  ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
  // Quadrant 0: the balloon at (30 − 20, 10); its box at 8 + 10 + 40 + 20 = 78 inside it.
  tips.Update(0.1f);
  click(10 + 10 + 4, 10 + 78 + 4);  // the don't-show box
  EXPECT_FALSE(Profile::Current().showTips);
  EXPECT_TRUE(find("dont_show_auto_check")->IsVisible(true));
  click(10 + 120 + 4, 10 + 78 + 4);  // the close button: fades out
  EXPECT_LT(tips.GetTimer(), 0.0f);
  for (int i = 0; i < 10; ++i) tips.Update(0.1f);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_FALSE(find("ToolTip")->IsVisible(true));
}

// Under the 256 × 192 screen of these tests: "spot" beside the balloon of the tip "near" and "under"
// beneath it.
constexpr const char* kPanel =
    "window Panel\n{\n AreaRect 0 0 256 192\n widget spot\n {\n  AreaRect 200 150 20 20\n }\n"
    " widget under\n {\n  AreaRect 20 40 20 20\n }\n}\n";
constexpr const char* kNearTip = "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[near]\nX = 10\nY = 10\n";

// The window covers the screen but holds only the balloon. A press beside the balloon goes to what lies
// beneath, as with no balloon up, and closes the balloon once it may close anywhere (FadeTime +
// CloseAnywhereTime, 1.5 s); a modal balloon's window takes every press itself once the balloon is
// fully shown, its click closing the balloon from the same time on.
TEST_F(TipWindowTest, APressBesideTheBalloonGoesBeneathUnlessAModalBalloonIsFullyShown) {
  CTipManager& tips = init(kNearTip, std::string(kPanel) + kToolTip);
  GUI::Widget* spot = find("spot");
  GUI::Widget* window = find("ToolTip");
  struct Case {
    bool modal;
    float shownFor;
    bool windowTakes;
    bool closes;
  };
  const Case cases[] = {
      {false, 0.3f, false, false}, {false, 1.6f, false, true}, {true, 0.3f, false, false}, {true, 1.6f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modal ? "modal" : "not modal") + " after " + std::to_string(c.shownFor) + " s");
    ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
    EXPECT_FALSE(tips.IsModal());
    tips.SetModal(c.modal);
    // The anchor (10, 10) less the anchor offset would put the balloon past the left edge: it lies at
    // (0, 10), 150 × 102, and the spot is beside it.
    ASSERT_EQ(find("balloon")->GetScreenRect(), aRect(0, 10, 150, 102));
    for (float t = 0.0f; t < c.shownFor; t += 0.1f) play(tips, 210, 160);
    play(tips, 210, 160, true);
    EXPECT_EQ(gui->GetPressWidget(), c.windowTakes ? window : spot);
    play(tips, 210, 160);
    EXPECT_EQ(tips.IsShown() && tips.GetTimer() >= 0.0f, !c.closes);
    tips.HideBalloon();
    EXPECT_FALSE(tips.IsModal());
  }
}

// A balloon the game waits for takes no press while it appears, not even on itself: the press goes to
// what lies beneath, as with no balloon up. Fully shown, its window takes every press and the balloon
// holds the screen, but not while the player still holds a press that went beneath: the rest of that
// click is the player's too.
TEST_F(TipWindowTest, AModalBalloonTakesNoPressUntilFullyShown) {
  CTipManager& tips = init(kNearTip, std::string(kPanel) + kToolTip);
  GUI::Widget* window = find("ToolTip");
  struct Case {
    const char* what;
    float pressAt;        // seconds after the balloon opened (it is fully shown from 0.5 s)
    int x, y;
    const char* beneath;  // the widget that takes the press; none: the tip's window or balloon
  };
  const Case cases[] = {
      {"on the balloon as it appears", 0.2f, 30, 50, "under"},
      {"beside it as it appears", 0.2f, 210, 160, "spot"},
      {"on the balloon fully shown", 0.8f, 30, 50, nullptr},
      {"beside it fully shown", 0.8f, 210, 160, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
    tips.SetModal(true);
    ASSERT_TRUE(find("balloon")->GetScreenRect().Contains(30, 50));
    for (float t = 0.0f; t < c.pressAt; t += 0.1f) play(tips, c.x, c.y);
    EXPECT_EQ(tips.HoldsScreen(), c.beneath == nullptr);
    // The button goes down and is held past the fade-in.
    for (int i = 0; i < 10; ++i) play(tips, c.x, c.y, true);
    const GUI::Widget* pressed = gui->GetPressWidget();
    if (c.beneath) {
      EXPECT_EQ(pressed, find(c.beneath));
      EXPECT_FALSE(tips.HoldsScreen());
    } else {
      while (pressed && pressed != window) pressed = pressed->GetParent();
      EXPECT_EQ(pressed, window);
      EXPECT_TRUE(tips.HoldsScreen());
    }
    play(tips, c.x, c.y);
    EXPECT_TRUE(tips.HoldsScreen());
    EXPECT_TRUE(tips.IsShown());
    tips.HideBalloon();
    EXPECT_FALSE(tips.HoldsScreen());
  }
}

TEST_F(TipWindowTest, WithoutFadeTimeAClosingBalloonHidesAtOnce) {
  CTipManager& tips = init("[General]\nCloseAnywhereTime = 1\n[t]\n");
  EXPECT_FLOAT_EQ(tips.GetFadeTime(), 0.0f);
  ASSERT_TRUE(tips.ShowTip("t", 100, 100, L"abc"));
  tips.Update(0.1f);
  tips.OnClick(true);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_FALSE(find("ToolTip")->IsVisible(true));
}

TEST_F(TipWindowTest, WithoutTheWindowNoTipShows) {
  testing_support::LogCapture log;
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[t]\n",
                           "window Other\n{\n AreaRect 0 0 10 10\n}\n");
  EXPECT_TRUE(log.contains("CTipManager: window 'ToolTip' not found")) << log.text();
  EXPECT_FALSE(tips.ShowTip("t", 100, 100, L"abc"));
  EXPECT_FALSE(tips.IsShown());
}

// The demo's box is a check box, which toggles its own tick on a click: the setting still changes once
// per click and the tick shows it, also when the setting was switched back elsewhere in between.
TEST_F(TipWindowTest, ACheckBoxForTheBoxTogglesTheSettingOncePerClick) {
  std::string script = kToolTip;
  const std::string plain = "  widget dont_show\n";
  script.replace(script.find(plain), plain.size(), "  checkbox dont_show\n");
  // As in the demo, the tick lets the clicks through to its box.
  const std::string tickArea = "    AreaRect 0 0 16 16\n";
  script.insert(script.find(tickArea) + tickArea.size(), "    Static 1\n");
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[near]\nX = 30\nY = 10\n[again]\n"
                           "X = 30\nY = 10\n",
                           script);
  ASSERT_NE(dynamic_cast<GUI::Checkbox*>(find("dont_show")), nullptr);
  GUI::Widget* tick = find("dont_show_auto_check");
  ASSERT_TRUE(tick->IsStatic());
  ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
  tips.Update(0.1f);
  const int boxX = 10 + 10 + 4, boxY = 10 + 78 + 4;
  for (const bool shown : {false, true, false}) {
    click(boxX, boxY);
    EXPECT_EQ(Profile::Current().showTips, shown);
    EXPECT_EQ(tick->IsVisible(true), !shown);
  }
  tips.OnClick(true);
  for (int i = 0; i < 10; ++i) tips.Update(0.1f);
  ASSERT_FALSE(tips.IsShown());

  Profile::Current().showTips = true;  // switched on again in the options
  ASSERT_TRUE(tips.ShowTip("again", -1, -1, L"abc"));
  tips.Update(0.1f);
  EXPECT_FALSE(tick->IsVisible(true));
  click(boxX, boxY);
  EXPECT_FALSE(Profile::Current().showTips);
  EXPECT_TRUE(tick->IsVisible(true));
}

TEST_F(TipWindowTest, ReadingTheTipsAgainKeepsTheTemplateAndOneHandlerPerWidget) {
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[near]\nX = 30\nY = 10\n");
  ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
  const aRect laidOut = find("balloon")->GetAreaRect();
  for (int reading = 0; reading < 5; ++reading) {
    tips.Init(dir.file("tips.ini"));  // the balloon up goes with the old binding
    EXPECT_FALSE(tips.IsShown());
    EXPECT_FALSE(find("ToolTip")->IsVisible(true));
    EXPECT_EQ(tips.GetTemplate().minHeight, 60);  // as the script lays the balloon out
    EXPECT_EQ(tips.GetTemplate().boxGap, 40);
    ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
    EXPECT_EQ(find("balloon")->GetAreaRect(), laidOut) << reading;
  }
  for (const char* name : {"ToolTip", "balloon", "close", "dont_show"})
    EXPECT_EQ(find(name)->GetEvent("Click")->GetSubscriberCount(), 1u) << name;
  tips.Update(0.1f);
  click(10 + 10 + 4, 10 + 78 + 4);  // the don't-show box, as in the test above
  EXPECT_FALSE(Profile::Current().showTips);
  EXPECT_TRUE(find("dont_show_auto_check")->IsVisible(true));
}

// After a reload of the GUI the balloon that was up went with the old tree: reading the tips again binds
// the new window without writing into the old one, and the new balloon shows.
TEST_F(TipWindowTest, ReadingTheTipsAfterAGuiReloadLeavesTheOldWindowAlone) {
  CTipManager& tips = init("[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n[near]\nTimesPerLevel = 2\nX = 30\nY = 10\n");
  ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
  gui.reset();  // the whole widget tree goes
  gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
  root = gui->GetRootWidget();
  loadMonoFont();
  loadScript(kToolTip);
  tips.Init(dir.file("tips.ini"));
  EXPECT_FALSE(tips.IsShown());
  EXPECT_FALSE(find("ToolTip")->IsVisible(true));
  ASSERT_TRUE(tips.ShowTip("near", -1, -1, L"abc"));
  EXPECT_TRUE(find("ToolTip")->IsVisible(true));
  EXPECT_EQ(find("balloon")->GetAreaRect().x, 10);
}

// A scrambled tips file: its lines outside a section and its missing [General] are each told once,
// naming the file; the tips after it are still read.
TEST_F(TipWindowTest, AScrambledTipsFileIsToldOnceByName) {
  testing_support::LogCapture log;
  CTipManager& tips = init("FadeTime = 0.5\nCloseAnywhereTime = 1\nX = 1\nY = 2\nWidth = 3\nQuarter = 1\n"
                           "TimesPerLevel = 1\nLevelsCount = 1\n[first]\n[second]\nX = 10\n");
  const std::string path = dir.file("tips.ini");
  EXPECT_EQ(log.countLines("aOptionsFile. Incorrect file: " + path), 1u) << log.text();
  EXPECT_EQ(log.countLines("CTipManager: no [General] section in " + path), 1u) << log.text();
  EXPECT_FALSE(log.contains("Cannot find section")) << log.text();
  EXPECT_FLOAT_EQ(tips.GetFadeTime(), 0.0f);
  ASSERT_EQ(tips.GetTips().count("second"), 1u);  // the first section is never a tip
  EXPECT_EQ(tips.GetTips().at("second").x, 10);
}
