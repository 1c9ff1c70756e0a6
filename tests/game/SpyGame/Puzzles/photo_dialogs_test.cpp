// The photo dialogs over their windows: buttons and results, the zoom buttons' enabled state, the
// check lines with their ticks and texts, the outcome's buttons, and the photo drawn in each window.
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/PhotoDialogs.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gui/a_checkbox.h"
#include "photo_fixture.h"

namespace {

using PhotoCropping::CPhotoTask;
using room_test::ProbeRoom;

const char* const kChecks =
    "[T]\nTaskID=SHOT_1\n"
    "[T_Check_1]\nCondition=Presence\nItems=BOAT\nTextId=boat_in\n"
    "[T_Check_2]\nCondition=Exclude\nItems=GULL\nTextId=gull_out\n"
    "[T_Check_3]\nCondition=Centered\nItems=BOAT\nIsRequired=1\nTextId=centred\n"
    "[T_Check_4]\nCondition=CloseUp\nItems=BOAT\nIsRequired=1\nMinAreaOccupied=10\n"
    "[One]\nTaskID=SHOT_2\n[One_Check_1]\nCondition=Presence\nItems=BOAT\nTextId=boat_in\n";

class PhotoDialogsTest : public photo_test::PhotoTest<ProbeRoom> {
 protected:
  void addText(const std::string& id, const std::string& value) {
    const std::string line = id + " \"" + value + "\"\n";
    res->GetLocaleServer()->loadText(line.data(), line.size(), "texts_" + id + ".txt", kRoom);
  }
  GUI::Checkbox* check(int k) { return dynamic_cast<GUI::Checkbox*>(widget("Check_" + std::to_string(k))); }
  // A click on the widget through the GUI alone.
  void click(const std::string& name) {
    const aRect r = widget(name)->GetScreenRect();
    for (bool down : {false, true, false}) {
      input->setMousePos(r.x + r.width / 2, r.y + r.height / 2);
      plat::MouseState m;
      m.buttons[0] = down ? 0x80 : 0;
      input->applyMouse(m, 16, 500, 256, 192);
      gui->Update(0.016f);
    }
  }
};

}  // namespace

TEST_F(PhotoDialogsTest, BothDialogsAnswerTheirButtons) {
  CDialogPhotoCrop& crop = dialogs->GetPhotoCrop();
  CDialogPhotoAnalysing& analysing = dialogs->GetPhotoAnalysing();
  EXPECT_EQ(crop.GetWindow(), widget("PhotoCroppingPanel"));
  EXPECT_EQ(analysing.GetWindow(), widget("PhotoAnalysing"));
  struct Case {
    CDialogBase* dialog;
    const char* control;
    int32_t result;
  };
  for (const Case& c : {Case{&crop, "ZoomIn", 3}, Case{&crop, "ZoomOut", 4}, Case{&crop, "Snap", 5},
                        Case{&crop, "Cancel", 6}, Case{&analysing, "Continue", 3}, Case{&analysing, "Skip", 4},
                        Case{&analysing, "TryAgain", 5}}) {
    c.dialog->Show();
    click(c.control);
    EXPECT_EQ(c.dialog->GetState(), c.result) << c.control;
    c.dialog->Hide();
  }
  // The zoom buttons' enabled state is the widgets'.
  crop.SetZoomInEnabled(false);
  EXPECT_FALSE(widget("ZoomIn")->IsEnabled());
  crop.Show();
  click("ZoomIn");
  EXPECT_EQ(crop.GetState(), 2);
  crop.SetZoomInEnabled(true);
  crop.SetZoomOutEnabled(false);
  EXPECT_TRUE(widget("ZoomIn")->IsEnabled());
  EXPECT_FALSE(widget("ZoomOut")->IsEnabled());
  EXPECT_FALSE(crop.IsZoomOutEnabled());
}

TEST_F(PhotoDialogsTest, TheCheckLinesFollowTheConditionsAndOnlyRequiredOnesDecide) {
  ProbeRoom& room = studio(kChecks);
  addText("boat_in", "Boat in frame");
  addText("centred", "Boat in the middle");
  CDialogPhotoAnalysing& analysing = dialogs->GetPhotoAnalysing();
  ASSERT_EQ(analysing.GetChecks().size(), 3u);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(check(k)->IsEnabled()) << k;  // display only

  // Boat in and centred, gull out, close-up enough: every line ticked, only Continue.
  CPhotoTask good = loadTask(room, "T");
  good.GetPhoto().Shot({70, 60, 100, 50});
  analysing.SetPhoto(&good);
  EXPECT_FALSE(analysing.IsVisible());  // it does not show itself
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(check(k)->IsVisible(true)) << k;
    EXPECT_TRUE(check(k)->IsChecked()) << k;
  }
  EXPECT_EQ(check(1)->GetText(), L"Boat in frame");
  EXPECT_EQ(check(3)->GetText(), L"Boat in the middle");
  EXPECT_TRUE(good.IsCompletedFlag());
  EXPECT_TRUE(widget("Continue")->IsVisible(true));
  EXPECT_FALSE(widget("Skip")->IsVisible(true));
  EXPECT_FALSE(widget("TryAgain")->IsVisible(true));

  // The gull is in: its line fails and the centred line, met, shows unticked under it; the close-up,
  // beyond the window's lines, still fails the photo.
  CPhotoTask wide = loadTask(room, "T");
  wide.GetPhoto().Shot({0, 0, 160, 120});
  analysing.SetPhoto(&wide);
  EXPECT_TRUE(check(1)->IsChecked());
  EXPECT_FALSE(check(2)->IsChecked());
  EXPECT_TRUE(wide.IsConditionMet(2));
  EXPECT_FALSE(check(3)->IsChecked());
  EXPECT_FALSE(wide.IsCompletedFlag());
  EXPECT_FALSE(widget("Continue")->IsVisible(true));
  EXPECT_TRUE(widget("Skip")->IsVisible(true));
  EXPECT_TRUE(widget("TryAgain")->IsVisible(true));
  EXPECT_FALSE(analysing.IsContinueVisible());

  // A task of one condition hides the lines it does not need.
  CPhotoTask one = loadTask(room, "One");
  one.GetPhoto().Shot({70, 60, 100, 50});
  analysing.SetPhoto(&one);
  EXPECT_TRUE(check(1)->IsVisible(true));
  EXPECT_FALSE(check(2)->IsVisible(true));
  EXPECT_FALSE(check(3)->IsVisible(true));
  EXPECT_TRUE(analysing.IsContinueVisible());
}

TEST_F(PhotoDialogsTest, CheckLinesEndAtTheFirstMissingNumber) {
  std::string script = photo_test::photoWindows(3);
  const std::string fifth =
      " checkbox Check_5\n {\n  AreaRect 100 90 90 16\n  widget Check_5_auto_check\n  {\n   AreaRect 0 0 4 4\n  }\n }\n";
  script.insert(script.rfind("}\n"), fifth);
  dialogs.reset();
  gui.reset();
  gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
  loadWindows(script);
  ASSERT_NE(widget("Check_5"), nullptr);
  EXPECT_EQ(dialogs->GetPhotoAnalysing().GetChecks().size(), 3u);
  EXPECT_TRUE(widget("Check_5")->IsEnabled());  // not one of the lines
}

TEST_F(PhotoDialogsTest, EachWindowDrawsThePhotoInItsPhotoArea) {
  ProbeRoom& room = studio(kChecks);
  CPhotoTask task = loadTask(room, "T");
  task.GetPhoto().Shot({90, 70, 60, 40});
  CDialogPhotoCrop& crop = dialogs->GetPhotoCrop();
  EXPECT_EQ(crop.GetPhotoAreaRect(), aRect(30, 30, 60, 40));
  crop.SetPhoto(&task.GetPhoto());
  crop.Show();
  frame([&] { gui->Render(); });
  EXPECT_EQ(pixel(40, 40), photo_test::kBoat);  // the live scene, the boat at (10, 10) of the photo
  EXPECT_EQ(pixel(35, 35), photo_test::kSea);
  task.GetPhoto().CaptureImage(crop.GetPhotoAreaRect());
  crop.Hide();

  // The check dialog draws the captured picture fitted, while the room has moved on.
  task.GetPhoto().SetScale(2.0f);
  CDialogPhotoAnalysing& analysing = dialogs->GetPhotoAnalysing();
  analysing.SetPhoto(&task);
  analysing.Show();
  frame([&] { gui->Render(); });
  EXPECT_EQ(pixel(40, 40), photo_test::kBoat);
  EXPECT_EQ(pixel(35, 35), photo_test::kSea);
  EXPECT_EQ(pixel(39, 39), photo_test::kSea);
}
