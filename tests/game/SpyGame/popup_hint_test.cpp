#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/SpyGame/Dialogs/PopUpHint.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/sound/a_sound.h"

namespace {

// The hint window is 100 × 30 with its text 5 px in and 4 px down; a line of the mono font is 20 px
// high and each character 10 px wide, so a one-line hint is 28 px high.
const char* const kScript =
    "window Hint\n{\n AreaRect 0 0 100 30\n"
    " statictext text\n {\n  AreaRect 5 4 90 22\n  Font mono\n }\n"
    "}\n"
    "widget Play\n{\n AreaRect 100 100 40 20\n}\n"
    "widget Quit\n{\n AreaRect 20 150 40 20\n}\n";

class PopUpHintTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    loadMonoFont();
    loadScript(kScript);
    addText("hint.Play", "Start");
  }
  CPopUpHint& initialised() {
    CPopUpHint& hint = own<CPopUpHint>();
    hint.Init();
    return hint;
  }
  // Frames with the mouse at (x, y): the input, the GUI update, then the hint's update.
  void frames(CPopUpHint& hint, int x, int y, int count, float dt = 0.125f, bool left = false) {
    for (int i = 0; i < count; ++i) {
      step(x, y, left, false, dt);
      hint.Update(dt);
    }
  }
  GUI::Widget* window() { return find("Hint"); }
};

}  // namespace

TEST_F(PopUpHintTest, InitFindsTheWindowHidesItAndRegistersTheSingleton) {
  CPopUpHint& hint = own<CPopUpHint>();
  EXPECT_EQ(CPopUpHint::getSingleton(), &hint);
  EXPECT_EQ(hint.GetState(), 0);
  EXPECT_TRUE(hint.IsEnabled());
  hint.Hide();  // nothing before Init
  EXPECT_EQ(hint.GetState(), 0);
  hint.Init();
  EXPECT_EQ(hint.GetState(), 1);
  EXPECT_EQ(hint.GetWindow(), window());
  EXPECT_EQ(hint.GetTextWidget(), find("text"));
  EXPECT_FALSE(window()->IsVisible(true));
}

TEST_F(PopUpHintTest, AfterHalfASecondOfRestTheHintShowsAndFadesIn) {
  CPopUpHint& hint = initialised();
  frames(hint, 110, 110, 4);  // the first frame moves the mouse there: 0.375 s of rest
  EXPECT_FALSE(hint.IsVisible());
  frames(hint, 110, 110, 1);
  ASSERT_TRUE(hint.IsVisible());
  EXPECT_EQ(hint.GetState(), 2);
  EXPECT_EQ(find("text")->GetText(), L"Start");
  EXPECT_FLOAT_EQ(hint.GetAlpha(), 0.0f);
  EXPECT_EQ(gui->GetHoverWidget(), nullptr);

  frames(hint, 110, 110, 1, 0.1f);
  EXPECT_FLOAT_EQ(hint.GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(window()->GetAlpha(true), 0.5f);
  frames(hint, 110, 110, 1, 0.1f);  // in within 0.2 s
  EXPECT_FLOAT_EQ(hint.GetAlpha(), 1.0f);
  frames(hint, 110, 110, 1, 0.1f);
  EXPECT_FLOAT_EQ(hint.GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(hint.GetShownTime(), 0.3f);
}

TEST_F(PopUpHintTest, OnlyWidgetsWithAHintTextAndOnlyWhileEnabled) {
  CPopUpHint& hint = initialised();
  frames(hint, 30, 160, 20);  // "Quit" has no "hint." text
  EXPECT_FALSE(hint.IsVisible());
  hint.SetEnabled(false);
  frames(hint, 110, 110, 20);
  EXPECT_FALSE(hint.IsVisible());
  hint.SetEnabled(true);
  frames(hint, 110, 110, 1);
  EXPECT_TRUE(hint.IsVisible());
}

TEST_F(PopUpHintTest, AMoveAButtonOrTwentySecondsHideIt) {
  struct Case {
    const char* what;
    int x, y;
    bool left;
    float dt;
    int frames;
  };
  const Case cases[] = {
      {"move", 111, 110, false, 0.125f, 1},
      {"button", 110, 110, true, 0.125f, 1},
      {"19 s stay", 110, 110, false, 1.0f, 19},
      {"20 s", 110, 110, false, 1.0f, 20},
  };
  for (const Case& c : cases) {
    CPopUpHint& hint = initialised();
    frames(hint, 5, 5, 1);  // away, so that the hint may appear at (110, 110) again
    frames(hint, 110, 110, 5);
    ASSERT_TRUE(hint.IsVisible()) << c.what;
    frames(hint, c.x, c.y, c.frames, c.dt, c.left);
    const bool stays = std::string(c.what) == "19 s stay";
    EXPECT_EQ(hint.IsVisible(), stays) << c.what;
    EXPECT_EQ(hint.GetState(), stays ? 2 : 1) << c.what;
    if (!stays) {
      EXPECT_FLOAT_EQ(hint.GetHoverTime(), 0.0f) << c.what;
    }
    frames(hint, c.x, c.y, 1, 0.0f);  // the button up again
    dropOwned();
  }
}

TEST_F(PopUpHintTest, NotAgainAtTheSamePointButOnePixelAwayItReturns) {
  CPopUpHint& hint = initialised();
  frames(hint, 110, 110, 5);
  ASSERT_TRUE(hint.IsVisible());
  frames(hint, 120, 110, 1);
  EXPECT_FALSE(hint.IsVisible());
  frames(hint, 110, 110, 16);  // back to where it appeared, 2 s of rest
  EXPECT_FALSE(hint.IsVisible());
  EXPECT_FALSE(hint.ShouldShow(110, 110));
  EXPECT_TRUE(hint.ShouldShow(111, 110));
  frames(hint, 111, 110, 4);
  EXPECT_FALSE(hint.IsVisible());
  frames(hint, 111, 110, 1);
  EXPECT_TRUE(hint.IsVisible());
}

// A click made before the hint appeared: the rest goes on while the button is held, but the hint does
// not appear as the button comes up, nor later at that point; one pixel away it returns.
TEST_F(PopUpHintTest, APressPutsTheHintAwayUntilTheMouseMoves) {
  CPopUpHint& hint = initialised();
  frames(hint, 110, 110, 4);  // 0.375 s of rest
  frames(hint, 110, 110, 2, 0.125f, true);
  frames(hint, 110, 110, 1);  // the button up: 0.625 s without a move
  EXPECT_FALSE(hint.IsVisible());
  frames(hint, 110, 110, 16);
  EXPECT_FALSE(hint.IsVisible());
  frames(hint, 111, 110, 5);
  EXPECT_TRUE(hint.IsVisible());
}

// A dialog that appears puts a shown hint away, and the hint stays away while the mouse rests.
TEST_F(PopUpHintTest, ADialogThatShowsPutsTheHintAway) {
  loadScript("window Question\n{\n AreaRect 150 120 80 40\n}\n");
  struct Question : CDialogBase {
    void Init() override {
      BindWindow("Question", "Question");
      CDialogBase::Init();
    }
  };
  CPopUpHint& hint = initialised();
  Question& question = own<Question>();
  question.Init();
  frames(hint, 110, 110, 5);
  ASSERT_TRUE(hint.IsVisible());
  question.Show();
  EXPECT_FALSE(hint.IsVisible());
  EXPECT_EQ(hint.GetState(), 1);
  frames(hint, 110, 110, 16);
  EXPECT_FALSE(hint.IsVisible());
  // Shown again while it is up: nothing new appeared, the hint is left alone.
  frames(hint, 111, 110, 5);
  ASSERT_TRUE(hint.IsVisible());
  question.Show();
  EXPECT_TRUE(hint.IsVisible());
}

TEST_F(PopUpHintTest, AHeldButtonKeepsTheHintAway) {
  CPopUpHint& hint = initialised();
  frames(hint, 110, 110, 8, 0.125f, true);
  EXPECT_GE(hint.GetHoverTime(), CPopUpHint::RestSeconds);
  EXPECT_FALSE(hint.ShouldShow(110, 110));
  EXPECT_FALSE(hint.IsVisible());
}

TEST_F(PopUpHintTest, ThePlacementKeepsTheWindowOnScreen) {
  // The screen is 256 × 192; the window 100 × 28.
  struct Case {
    const char* what;
    int x, y, width;
    aRect area;
  };
  const Case cases[] = {
      {"above, centred", 128, 100, 0, {78, 70, 100, 28}},
      {"near the top: 24 px below", 128, 20, 0, {78, 44, 100, 28}},
      {"exactly fits above", 128, 30, 0, {78, 0, 100, 28}},
      {"left edge", 20, 100, 0, {0, 70, 100, 28}},
      {"right edge: shifted left", 250, 100, 0, {156, 70, 100, 28}},
      {"a wider request", 128, 100, 160, {48, 70, 160, 28}},
  };
  CPopUpHint& hint = initialised();
  for (const Case& c : cases) {
    hint.ShowAt(c.x, c.y, c.width, "hint.Play", "");
    EXPECT_EQ(window()->GetAreaRect(), c.area) << c.what;
    EXPECT_EQ(find("text")->GetAreaRect(), aRect(5, 4, c.area.width - 10, 20)) << c.what;
    hint.Hide();
  }
}

TEST_F(PopUpHintTest, ALongTextWrapsWithinTheWidthAndTheWindowGrows) {
  addText("hint.Long", "aaaa bbbb cccc dddd eeee ffff gggg hhhh");  // 390 px on one line
  CPopUpHint& hint = initialised();
  hint.ShowAt(200, 150, CPopUpHint::HintWidth, "hint.Long", "");
  EXPECT_EQ(window()->GetAreaRect().width, 300);
  EXPECT_EQ(window()->GetAreaRect().height, 48);  // two lines
  EXPECT_EQ(find("text")->GetAreaRect(), aRect(5, 4, 290, 40));
  EXPECT_EQ(dynamic_cast<GUI::StaticText*>(find("text"))->GetLineCount(), 2u);

  hint.ShowAt(200, 150, 0, "hint.None", "");
  EXPECT_EQ(find("text")->GetText(), L"String 'hint.None' not found!");
  EXPECT_EQ(window()->GetAreaRect().width, 100);  // the scripted width at least
}

TEST_F(PopUpHintTest, TheShowSoundPlaysAsTheHintAppears) {
  aSound* sound = commonSound("show_hint");
  ASSERT_NE(sound, nullptr);
  CPopUpHint& hint = initialised();
  EXPECT_FALSE(sound->IsPlaying());
  frames(hint, 110, 110, 5);
  ASSERT_TRUE(hint.IsVisible());
  EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(PopUpHintTest, DestructionGivesTheWindowItsScriptedSizeBack) {
  CPopUpHint& hint = initialised();
  hint.ShowAt(128, 100, 300, "hint.Play", "");
  EXPECT_EQ(window()->GetAreaRect().width, 300);
  dropOwned();
  EXPECT_EQ(window()->GetAreaRect().width, 100);
  EXPECT_EQ(window()->GetAreaRect().height, 30);
}

TEST_F(PopUpHintTest, WithoutItsWindowTheHintNeverShows) {
  GUI::Widget* scripted = window();
  scripted->SetParent(nullptr);
  delete scripted;
  CPopUpHint& hint = initialised();
  EXPECT_TRUE(log->hasLine("CPopUpHint: window 'Hint' not found"));
  EXPECT_EQ(hint.GetState(), 1);
  frames(hint, 110, 110, 8);
  hint.ShowAt(110, 110, 300, "hint.Play", "");
  EXPECT_FALSE(hint.IsVisible());
  EXPECT_EQ(hint.GetState(), 1);
}

TEST_F(PopUpHintTest, AHintThatOutlivesItsGuiServerLeavesTheFreedWindowAlone) {
  auto hint = std::make_unique<CPopUpHint>();
  hint->Init();
  hint->ShowAt(128, 100, 300, "hint.Play", "");
  gui.reset();
  hint.reset();  // the sanitizer would catch a touch of the freed window
  EXPECT_TRUE(log->contains("aSingleton<class GUI::Server>::getSingleton: ms_Singleton"));
}
