/*
 * Checks how CDialogPickEvidence fits its script layout to the item and text it shows. The item
 * box grows to the item's size but never below the script's box, and the panel, text window, text
 * and window grow by that same amount, keeping the window's centre. An empty text hides the text
 * window and takes its height out of the panel.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogPickEvidence.h"

namespace {

// Window 300 × 400 at (362, 184); item box 100 × 100 at (100, 40); panel 200 × 300 at (50, 20); text
// window 180 × 80 at (60, 160); text 160 × 20 at (10, 10).
CDialogPickEvidence::Layout scriptLayout() {
  return {aRect(362, 184, 300, 400), aRect(100, 40, 100, 100), aRect(50, 20, 200, 300), aRect(60, 160, 180, 80),
          aRect(10, 10, 160, 20)};
}

}  // namespace

// The item is 40 wider and 30 taller than the box, so the window goes from 300 × 400 to 340 × 450
// and shifts by half of that, to (342, 159). The measured 39.6 rounds to 40, which adds 20 to the
// text window. The box on screen is the window's corner plus the box offset: (342 + 100, 159 +
// 40).
TEST(PickEvidence, ABiggerItemGrowsTheBoxThePanelAndTheWindowAroundItsCentre) {
  CDialogPickEvidence dialog;
  dialog.SetLayout(scriptLayout());
  dialog.SetTextMeasure([](const std::wstring&, int32_t) { return 39.6f; });
  dialog.SetContent(L"A letter", 140, 130);
  const CDialogPickEvidence::Layout& now = dialog.GetCurrentLayout();
  EXPECT_TRUE(dialog.IsTextWindowVisible());
  EXPECT_EQ(now.itemBox.width, 140);
  EXPECT_EQ(now.itemBox.height, 130);
  EXPECT_EQ(now.panel.width, 240);
  EXPECT_EQ(now.textWindow.width, 220);
  EXPECT_EQ(now.text.width, 200);
  EXPECT_EQ(now.text.height, 40);          // rounded
  EXPECT_EQ(now.textWindow.height, 100);   // 80 + (40 − 20)
  EXPECT_EQ(now.textWindow.y, 190);        // moved down by the box's growth
  EXPECT_EQ(now.panel.height, 350);        // 300 + 30 + 20
  EXPECT_EQ(now.window.width, 340);
  EXPECT_EQ(now.window.height, 450);
  EXPECT_EQ(now.window.x, 342);
  EXPECT_EQ(now.window.y, 159);
  const aRect box = dialog.GetItemBoxRect();
  EXPECT_EQ(box.x, 442);
  EXPECT_EQ(box.y, 199);
}

// The panel loses the stretch from the box's bottom (40 + 100) to the text window's bottom (160 +
// 80), which is 100. The window shrinks by that much and moves down by half of it, 184 + 50 = 234.
TEST(PickEvidence, WithoutTextTheTextWindowHidesAndThePanelShortens) {
  CDialogPickEvidence dialog;
  dialog.SetLayout(scriptLayout());
  dialog.SetContent(L"", 0, 0);
  const CDialogPickEvidence::Layout& now = dialog.GetCurrentLayout();
  EXPECT_FALSE(dialog.IsTextWindowVisible());
  EXPECT_EQ(now.itemBox.width, 100);  // never below the script's box
  EXPECT_EQ(now.textWindow.height, 0);
  EXPECT_EQ(now.panel.height, 200);   // 300 − ((160 + 80) − (40 + 100))
  EXPECT_EQ(now.window.height, 300);
  EXPECT_EQ(now.window.y, 234);       // stays centred
}
