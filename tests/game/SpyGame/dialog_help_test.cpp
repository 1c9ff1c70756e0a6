/*
 * Tests CDialogHelp by loading a script with three page widgets, a previous-page button named
 * Privios, a Next button and a Close button, then clicking at points inside those buttons.
 * shownHelp must run after loadScript so that Init finds the widgets; Show then opens the dialog
 * on page 0. pages() reads which pages are visible, and the tests compare that against which
 * turning buttons are enabled. While the dialog is open its answer stays 2. Close answers 3 until
 * the next render, and widgets missing from the script are logged and skipped.
 */
#include <gtest/gtest.h>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogHelp.h"
#include "support/test_support.h"

namespace {

class HelpTest : public dialog_test::DialogWindowTest {
 protected:
  // Three pages, the two turning buttons and Close.
  static constexpr const char* kScript =
      "window HelpMenu\n{\n AreaRect 0 0 256 192\n"
      " widget help1\n {\n  AreaRect 0 0 256 150\n }\n"
      " widget help2\n {\n  AreaRect 0 0 256 150\n }\n"
      " widget help3\n {\n  AreaRect 0 0 256 150\n }\n"
      " widget Privios\n {\n  AreaRect 10 160 40 20\n }\n"
      " widget Next\n {\n  AreaRect 60 160 40 20\n }\n"
      " widget Close\n {\n  AreaRect 200 160 40 20\n }\n}\n";

  // The order is loadScript, own, Init, Show. Init binds the widgets by name, so calling it before
  // the script is loaded would leave nothing bound.
  CDialogHelp& shownHelp() {
    loadScript(kScript);
    CDialogHelp& help = own<CDialogHelp>();
    help.Init();
    help.Show();
    return help;
  }
  // (30, 170) lies inside Privios at 10..50 × 160..180, and (80, 170) lies inside Next at 60..100
  // × 160..180.
  void previous() { click(30, 170); }
  void next() { click(80, 170); }
  // Which pages are visible, as "100" for the first alone.
  std::string pages() {
    std::string shown;
    // Pages are read in order help1, help2, help3, one character each. For example, after a single
    // Next click the result is "010".
    for (const char* name : {"help1", "help2", "help3"}) shown += find(name)->IsVisible(true) ? '1' : '0';
    return shown;
  }
  bool enabled(const char* name) { return find(name)->IsEnabled(true); }
};

TEST_F(HelpTest, PagesTurnWithTheButtonsEnabledOnlyWhereTheyCanTurn) {
  CDialogHelp& help = shownHelp();
  struct Step {
    const char* action;
    const char* pages;
    bool previousEnabled, nextEnabled;
  };
  // Each step performs its action and then checks the result. The extra "next" on the last page
  // and the extra "previous" on the first page leave the page unchanged, and the button at that
  // end stays disabled.
  const Step steps[] = {
      {"open", "100", false, true},   {"next", "010", true, true},  {"next", "001", true, false},
      {"next", "001", true, false},   {"previous", "010", true, true}, {"previous", "100", false, true},
      {"previous", "100", false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    if (std::string(s.action) == "next") next();
    if (std::string(s.action) == "previous") previous();
    EXPECT_EQ(pages(), s.pages);
    EXPECT_EQ(enabled("Privios"), s.previousEnabled);
    EXPECT_EQ(enabled("Next"), s.nextEnabled);
    EXPECT_EQ(help.GetState(), 2);  // turning answers nothing
  }
}

TEST_F(HelpTest, AlwaysOpensOnTheFirstPage) {
  CDialogHelp& help = shownHelp();
  next();
  next();
  ASSERT_EQ(pages(), "001");
  // Hiding and showing again resets the dialog to page 0, so the last page reached is not
  // remembered.
  help.Hide();
  help.Show();
  EXPECT_EQ(help.GetPage(), 0);
  EXPECT_EQ(pages(), "100");
  EXPECT_FALSE(enabled("Privios"));
  EXPECT_TRUE(enabled("Next"));
}

TEST_F(HelpTest, CloseAnswersThree) {
  CDialogHelp& help = shownHelp();
  next();
  // (220, 170) lies inside Close at 200..240 × 160..180.
  click(220, 170);
  EXPECT_EQ(help.GetState(), CDialogHelp::Close);
  // Drawing the window takes the answer back to 2, so Close is seen for one frame only.
  render();
  EXPECT_EQ(help.GetState(), 2);
}

TEST_F(HelpTest, MissingPagesAreSkipped) {
  testing_support::LogCapture log;
  // This script has only help1 and Next; help2, help3 and Privios are absent.
  loadScript("window HelpMenu\n{\n AreaRect 0 0 256 192\n widget help1\n {\n  AreaRect 0 0 256 150\n }\n"
             " widget Next\n {\n  AreaRect 60 160 40 20\n }\n}\n");
  CDialogHelp& help = own<CDialogHelp>();
  help.Init();
  help.Show();
  EXPECT_TRUE(log.hasLine("CDialogHelp: control 'help2' not found"));
  // Two Next clicks still count the page up to 2 even though the widgets for pages 2 and 3 are
  // missing. help1 is hidden and Next is disabled at the last page.
  next();
  next();
  EXPECT_EQ(help.GetPage(), 2);
  EXPECT_FALSE(find("help1")->IsVisible(true));
  EXPECT_FALSE(enabled("Next"));
}

}  // namespace
