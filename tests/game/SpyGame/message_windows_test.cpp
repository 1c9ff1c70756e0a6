// The message and hint dialogs over their windows: the slide moves the "Message" window, a click
// closes it, the hint sizes "Hint" to its text, and both give their windows back as the script set them.
#include <gtest/gtest.h>

#include <string>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "ox2k/gui/a_widget.h"

namespace {

class MessageWindowsTest : public dialog_test::DialogWindowTest {
 protected:
  static constexpr const char* kScript =
      "window Message\n{\n AreaRect 20 130 200 50\n Alpha 0.9\n"
      " statictext text\n {\n  AreaRect 40 5 150 40\n }\n"
      " staticimage PersIcon\n {\n  AreaRect 5 5 30 30\n }\n"
      " widget Close\n {\n  AreaRect 185 0 15 15\n }\n}\n"
      "window Hint\n{\n AreaRect 0 0 60 30\n"
      " statictext text\n {\n  AreaRect 5 5 50 20\n  Font mono\n  WordWrap 1\n }\n}\n";

  void SetUp() override {
    DialogWindowTest::SetUp();
    loadMonoFont();
    loadScript(kScript);
  }
};

}  // namespace

TEST_F(MessageWindowsTest, MessageSlidesItsWindowUpAndAClickClosesIt) {
  addText("found_it", "Found it!", "Hall");
  auto& message = own<CDialogMessage>();
  message.Init();
  GUI::Widget* window = find("Message");
  EXPECT_FALSE(window->IsVisible(true));
  message.ShowMessage("found_it", "Hall");
  EXPECT_TRUE(window->IsVisible(true));
  EXPECT_EQ(find("text")->GetText(), L"Found it!");
  EXPECT_EQ(window->GetAreaRect().y, 192);  // just below the screen
  message.Update(1.0f / 6.0f);
  EXPECT_EQ(window->GetAreaRect().y, 161);  // halfway up to 130
  EXPECT_NEAR(window->GetAlpha(true), 0.5f, 1e-5);
  message.Update(0.2f);
  EXPECT_EQ(window->GetAreaRect(), aRect(20, 130, 200, 50));
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill);

  message.Update(CDialogMessage::PressGuard);
  click(210, 135);  // "Close"
  EXPECT_FALSE(message.IsVisible());
  EXPECT_FALSE(window->IsVisible(true));
  message.ShowMessage("found_it", "Hall");
  message.Update(0.4f);
  message.Update(CDialogMessage::PressGuard);
  click(30, 172);  // the window itself
  EXPECT_FALSE(message.IsVisible());
}

// A message can come up by itself under a click already on its way (a won puzzle left as its jingle
// ends): a press in its first second, on the window or on "Close", leaves it up, even when let go after
// that second; a press after it closes it.
TEST_F(MessageWindowsTest, APressInTheMessagesFirstSecondDoesNotCloseIt) {
  auto& message = own<CDialogMessage>();
  message.Init();
  struct Case {
    float shown;  // seconds since Show at the press
    float held;   // seconds the button is held
    int x, y;
    bool closes;
  };
  const Case cases[] = {
      {0.3f, 0.0f, 30, 172, false},    // the window, still sliding in
      {0.5f, 0.0f, 210, 135, false},   // "Close", standing still
      {0.95f, 0.0f, 30, 172, false},   // the window, just before the second ends
      {0.5f, 1.0f, 30, 172, false},    // pressed early, let go late
      {1.05f, 0.0f, 210, 135, true},   // "Close" after the second
      {1.05f, 0.0f, 30, 172, true},    // the window after the second
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    message.ShowMessage("case" + std::to_string(n++), "");
    for (float t = 0.0f; t < c.shown - 1e-4f; t += 0.05f) message.Update(0.05f);
    step(c.x, c.y);
    step(c.x, c.y, true);
    if (c.held > 0.0f) message.Update(c.held);
    step(c.x, c.y);
    message.Update(0.4f);
    EXPECT_EQ(message.IsVisible(), !c.closes);
    message.Hide();
    message.Update(0.4f);
  }
}

TEST_F(MessageWindowsTest, MessageGivesTheWindowBackWhenDestroyedMidSlide) {
  auto& message = own<CDialogMessage>();
  message.Init();
  message.ShowMessage("x", "");
  message.Update(0.1f);
  ASSERT_NE(find("Message")->GetAreaRect().y, 130);
  dropOwned();
  EXPECT_EQ(find("Message")->GetAreaRect(), aRect(20, 130, 200, 50));
  EXPECT_NEAR(find("Message")->GetAlpha(true), 0.9f, 1e-5);
}

TEST_F(MessageWindowsTest, HintSizesItsWindowToTheTextAndFadesIn) {
  addText("lighthouse", "The old light tower", "Map");  // 19 characters: 5 per 50 px line
  auto& hint = own<CDialogHint>();
  hint.Init();
  GUI::Widget* window = find("Hint");
  hint.ShowAt(100, 150, 40, "lighthouse", "Map");
  // Lines "The ", "old ", "light", "tower": 80 px of text and a 5 px margin all round.
  EXPECT_EQ(window->GetAreaRect(), aRect(70, 58, 60, 90));
  EXPECT_EQ(window->GetChild("text")->GetAreaRect().height, 80);
  EXPECT_EQ(window->GetAlpha(true), 0.0f);
  hint.UpdateWithMouse(0.1f, 0, 0, false);  // resting
  EXPECT_NEAR(window->GetAlpha(true), 0.5f, 1e-5);
  hint.UpdateWithMouse(0.1f, 3, 0, false);  // the mouse moved
  EXPECT_FALSE(window->IsVisible(true));

  hint.ShowAt(100, 150, 120, "lighthouse", "Map");
  EXPECT_EQ(window->GetAreaRect().width, 120);
  dropOwned();
  EXPECT_EQ(window->GetAreaRect().width, 60);
  EXPECT_EQ(window->GetAreaRect().height, 30);
}
