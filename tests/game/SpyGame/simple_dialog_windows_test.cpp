// The small in-game dialogs over their windows: each binds its window and buttons from the script,
// answers its result ids, and fills its texts, pictures and areas into the window's widgets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"
#include "game/SpyGame/Dialogs/DialogInvCard.h"
#include "game/SpyGame/Dialogs/DialogItemIdent.h"
#include "game/SpyGame/Dialogs/DialogPickEvidence.h"
#include "game/SpyGame/Dialogs/DialogTextMessage.h"
#include "game/SpyGame/Dialogs/InGameQuestions.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"

namespace {

// A button widget of 40 × 20 at x, y inside its window.
std::string button(const std::string& name, int x, int y) {
  return " widget " + name + "\n {\n  AreaRect " + std::to_string(x) + " " + std::to_string(y) + " 40 20\n }\n";
}
std::string window(const std::string& name, const std::string& body) {
  // Every window sits at 10, 10 with size 200 × 150 and starts hidden, so only Show makes it
  // visible.
  return "window " + name + "\n{\n AreaRect 10 10 200 150\n Visible false\n" + body + "}\n";
}
// A word-wrapped text named "text" in the mono font the fixture loads, with an area of 150 × 40.
const std::string kText = " statictext text\n {\n  AreaRect 10 10 150 40\n  Font mono\n  WordWrap 1\n }\n";

class SimpleDialogWindowsTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // The mono font has to be loaded before the scripts below name it in kText.
    loadMonoFont();
  }
};

}  // namespace

TEST_F(SimpleDialogWindowsTest, EveryDialogAnswersItsButtonsInItsWindow) {
  loadScript(window("ChooseMode", button("Timed", 10, 100) + button("Carefree", 100, 100)) +
             window("TimeIsOver", button("Yes", 10, 100) + button("No", 100, 100)) +
             window("DialogYesNo", kText + button("Yes", 10, 100) + button("No", 100, 100)) +
             window("SearchFinish", kText + button("Ok", 10, 100)) +
             window("LocFinish", kText + button("Ok", 10, 100)) +
             window("PickItem", kText + " widget ItemArea\n {\n  AreaRect 10 60 30 30\n }\n" + button("Continue", 10, 100)) +
             window("EventForItem", kText + " staticimage NPC\n {\n  AreaRect 160 10 30 30\n }\n" +
                                        button("Continue", 10, 100)) +
             window("ItemIdent", " widget DialogWindow\n {\n  AreaRect 0 0 200 60\n" + kText + " }\n" +
                                     button("Continue", 10, 100)) +
             window("InvCard", " staticimage InvCardArea\n {\n  AreaRect 5 5 10 10\n }\n" + button("Continue", 10, 100)) +
             window("DrevikOrganInstr", kText + button("Begin", 10, 100) + button("Continue", 100, 100)));
  // One button press: the dialog, its window, the click's x and the state the dialog must then
  // report.
  struct Case {
    CDialogBase* dialog;
    const char* window;
    int x;
    int32_t result;
  };
  auto& chooseMode = own<CDialogChooseMode>();
  auto& timeIsOver = own<CDialogTimeIsOver>();
  auto& yesNo = own<CDialogYesNo>();
  auto& searchFinish = own<CDialogSearchFinish>();
  auto& locFinish = own<CDialogLocFinish>();
  auto& pickItem = own<CDialogPickItem>();
  auto& eventForItem = own<CDialogEventForItem>();
  auto& itemIdent = own<CDialogItemIdent>();
  auto& invCard = own<CDialogInvCard>();
  auto& organ = own<CDialogDrevikOrganInst>();
  // Clicks go to y = 120, inside the buttons' rows from 110 to 130. x = 30 lands in the first
  // button (10 + 10 = 20 to 60) and x = 120 in the second (10 + 100 = 110 to 150).
  for (const Case c : {Case{&chooseMode, "ChooseMode", 120, CDialogChooseMode::Carefree},
                       Case{&chooseMode, "ChooseMode", 30, CDialogChooseMode::Timed},
                       Case{&timeIsOver, "TimeIsOver", 120, CDialogTimeIsOver::No},
                       Case{&yesNo, "DialogYesNo", 30, CDialogYesNo::Yes},
                       Case{&searchFinish, "SearchFinish", 30, 3}, Case{&locFinish, "LocFinish", 30, 3},
                       Case{&pickItem, "PickItem", 30, 3}, Case{&eventForItem, "EventForItem", 30, 3},
                       Case{&itemIdent, "ItemIdent", 30, 3}, Case{&invCard, "InvCard", 30, 3},
                       Case{&organ, "DrevikOrganInstr", 30, CDialogDrevikOrganInst::GoOn}}) {
    // Each case runs Init, then Show, then the click, then Hide on the same dialog. A dialog
    // listed twice goes through the cycle again.
    c.dialog->Init();
    c.dialog->Show();
    EXPECT_TRUE(find(c.window)->IsVisible(true)) << c.window;
    click(c.x, 120);
    EXPECT_EQ(c.dialog->GetState(), c.result) << c.window << " " << c.x;
    c.dialog->Hide();
    EXPECT_FALSE(find(c.window)->IsVisible(true)) << c.window;
  }
  // "Continue" answers when the organizer's instructions resume; "Begin" is then hidden.
  organ.SetBeginMode(false);
  EXPECT_FALSE(find("DrevikOrganInstr")->GetChild("Begin", true)->IsVisible(true));
  organ.Show();
  // x = 120 now lands on "Continue", the second button.
  click(120, 120);
  EXPECT_EQ(organ.GetState(), CDialogDrevikOrganInst::GoOn);
  EXPECT_TRUE(find("DrevikOrganInstr")->GetChild("Continue", true)->IsVisible(true));
}

TEST_F(SimpleDialogWindowsTest, TextsGoIntoTheWindowsTextLaidOut) {
  loadScript(window("DialogYesNo", kText + button("Yes", 10, 100)) + window("LocFinish", kText + button("Ok", 10, 100)) +
             window("EventForItem", kText + button("Continue", 10, 100)) +
             window("ItemIdent", " statictext text\n {\n  AreaRect 0 0 10 10\n }\n widget DialogWindow\n {\n"
                                 "  AreaRect 0 0 200 60\n" + kText + " }\n" + button("Continue", 10, 100)) +
             window("DrevikOrganInstr", kText + button("Begin", 10, 100)));
  addText("question", "Leave now?");
  addText("loc_done", "All found");
  addText("event_plain", "Without group");
  // "ident" is stored with the extra argument "Keeper", while the other texts are stored without
  // one.
  addText("ident", "A key", "Keeper");
  auto& yesNo = own<CDialogYesNo>();
  auto& locFinish = own<CDialogLocFinish>();
  auto& eventForItem = own<CDialogEventForItem>();
  auto& itemIdent = own<CDialogItemIdent>();
  auto& organ = own<CDialogDrevikOrganInst>();
  for (CDialogBase* d : std::initializer_list<CDialogBase*>{&yesNo, &locFinish, &eventForItem, &itemIdent, &organ})
    d->Init();
  // Finds the "text" widget of a window, or of a named child inside it. ItemIdent has two "text"
  // widgets, and its dialog fills the one inside DialogWindow.
  auto text = [&](const char* window, const char* parent = nullptr) {
    GUI::Widget* w = find(window);
    if (parent) w = w->GetChild(parent, true);
    return dynamic_cast<GUI::StaticText*>(w->GetChild("text", true));
  };

  // ShowText both fills the text and makes the window visible.
  yesNo.ShowText("question", "");
  EXPECT_EQ(text("DialogYesNo")->GetText(), L"Leave now?");
  EXPECT_TRUE(yesNo.IsVisible());
  locFinish.SetText("loc_done", "");
  EXPECT_EQ(text("LocFinish")->GetText(), L"All found");
  // Laid out at once: 9 characters of 10 pixels in one 20-pixel line.
  EXPECT_FLOAT_EQ(text("LocFinish")->GetTextHeight(), 20.0f);
  // "event_plain" was stored without "Keeper", yet the text is still found when asked with it.
  eventForItem.SetText("event_plain", "Keeper");
  EXPECT_EQ(text("EventForItem")->GetText(), L"Without group");
  itemIdent.SetText("ident", "Keeper");
  EXPECT_EQ(text("ItemIdent", "DialogWindow")->GetText(), L"A key");
  organ.SetText("gone", "");
  // An unknown key puts this message into the text instead of leaving it empty.
  EXPECT_EQ(text("DrevikOrganInstr")->GetText(), L"String 'gone' not found!");
}

TEST_F(SimpleDialogWindowsTest, PicturesAndAreasComeFromTheWindow) {
  loadScript(window("ItemIdent", " staticimage NPC\n {\n  AreaRect 150 10 40 40\n }\n"
                                 " widget IdentItem\n {\n  AreaRect 20 30 64 48\n }\n" + button("Continue", 10, 100)) +
             window("InvCard", " staticimage InvCardArea\n {\n  AreaRect 5 5 10 10\n }\n" + button("Continue", 10, 100)));
  auto& itemIdent = own<CDialogItemIdent>();
  auto& invCard = own<CDialogInvCard>();
  itemIdent.Init();
  invCard.Init();
  const aRect ident = itemIdent.GetIdentItemRect();
  // IdentItem at 20, 30 inside the window at 10, 10 gives 30, 40 on screen, with its 64 × 48 size
  // kept.
  EXPECT_EQ(ident, aRect(30, 40, 64, 48));

  aImage picture;
  // A 24 × 16 picture, whose size shows up again in the InvCard area.
  picture.create(24, 16);
  itemIdent.SetNpcImage(&picture);
  EXPECT_NE(find<GUI::StaticImage>("NPC")->GetNormalImage(), nullptr);

  auto* area = find<GUI::StaticImage>("InvCardArea");
  invCard.SetImage(&picture);
  EXPECT_NE(area->GetNormalImage(), nullptr);
  // SetImage keeps the area's corner at 5, 5 and resizes it to the picture, 24 × 16.
  EXPECT_EQ(area->GetAreaRect(), aRect(5, 5, 24, 16));
  invCard.Show();
  invCard.Hide();
  // Show followed by Hide leaves the area without an image.
  EXPECT_EQ(area->GetNormalImage(), nullptr);
}

TEST_F(SimpleDialogWindowsTest, PickEvidenceLaysOutItsWindowFromTheScript) {
  loadScript(
      "window PickEvidence\n{\n AreaRect 20 10 200 160\n Visible false\n"
      " widget panel\n {\n  AreaRect 10 10 180 120\n"
      "  widget item_box\n  {\n   AreaRect 10 10 60 40\n  }\n"
      "  widget over_style\n  {\n   AreaRect 0 0 180 120\n  }\n"
      "  widget text_window\n  {\n   AreaRect 10 60 160 50\n"
      "   widget text_window_over_style\n   {\n    AreaRect 0 0 160 50\n   }\n"
      "   statictext text\n   {\n    AreaRect 5 5 150 40\n    Font mono\n    WordWrap 1\n   }\n  }\n }\n" +
      button("Continue", 80, 135) + "}\n");
  auto& pick = own<CDialogPickEvidence>();
  pick.Init();
  // Two lines of the mono font at the text's width (150 pixels hold 15 characters).
  pick.SetContent(L"abcdefghij klmnopqrst", 0, 0);
  GUI::Widget* textWindow = find("text_window");
  EXPECT_TRUE(textWindow->IsVisible(true));
  EXPECT_EQ(find("text")->GetAreaRect(), aRect(5, 5, 150, 40));
  EXPECT_EQ(textWindow->GetAreaRect(), aRect(10, 60, 160, 50));
  EXPECT_EQ(find("PickEvidence")->GetAreaRect(), aRect(20, 10, 200, 160));

  // A wider item box widens the panel, the text window and the window around its centre.
  pick.SetContent(L"", 100, 40);
  // Empty text hides the text window.
  EXPECT_FALSE(textWindow->IsVisible(true));
  EXPECT_EQ(find("item_box")->GetAreaRect(), aRect(10, 10, 100, 40));
  EXPECT_EQ(find("panel")->GetAreaRect(), aRect(10, 10, 220, 60));
  EXPECT_EQ(find("over_style")->GetAreaRect(), aRect(0, 0, 220, 60));
  // The box grows from 60 to 100 wide, so the panel and window each grow by 40. The panel height
  // becomes 10 + 40 + 10 = 60, and the window shrinks from 160 to 100. The centre stays put: 20 +
  // 100 = 0 + 120 in x and 10 + 80 = 40 + 50 in y.
  EXPECT_EQ(find("PickEvidence")->GetAreaRect(), aRect(0, 40, 240, 100));
  EXPECT_EQ(pick.GetItemBoxRect(), aRect(10, 50, 100, 40));
}
