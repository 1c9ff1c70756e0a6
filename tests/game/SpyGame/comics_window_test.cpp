// The comics player over its window: pages fade in the picture, the buttons take clicks.
#include <gtest/gtest.h>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/ScenePlayer.h"
#include "ox2k/gui/a_staticImage.h"

namespace {

class ComicsWindowTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    loadScript("window Comics\n{\n AreaRect 0 0 256 192\n"
               " staticimage picture\n {\n  AreaRect 0 0 256 160\n  FadeInTime 0.5\n  FadeOutTime 0.25\n }\n"
               " widget skip\n {\n  AreaRect 10 165 40 20\n }\n"
               " widget prev\n {\n  AreaRect 60 165 40 20\n  Tag -1\n }\n"
               " widget next\n {\n  AreaRect 110 165 40 20\n  Tag 1\n }\n"
               " widget finish\n {\n  AreaRect 160 165 40 20\n }\n}\n");
    jpeg("Comic_p1.jpg", solidPicture(16, 16, 0xFFFF0000));
    jpeg("Comic_p2.jpg", solidPicture(16, 16, 0xFF0000FF));
  }
  // One frame: the input, the GUI and the player.
  void frameStep(ScenePlayer& player, int x, int y, bool left, float dt) {
    step(x, y, left, false, dt);
    player.UpdateWithInput(dt, left);
  }
};

TEST_F(ComicsWindowTest, PagesCrossFadeAndTheButtonsTurnThem) {
  auto& player = own<ScenePlayer>();
  player.Init();
  EXPECT_FALSE(find("Comics")->IsVisible());
  player.PlayScene(dir.path(), "Comic", true, "", "");
  EXPECT_TRUE(find("Comics")->IsVisible());
  frameStep(player, 0, 0, false, 0.02f);  // loads page 1 at alpha 0
  auto* picture = find<GUI::StaticImage>("picture");
  ASSERT_NE(picture->GetNormalImage(), nullptr);
  EXPECT_EQ(picture->GetNormalImage()->getWidth(), 16);
  EXPECT_EQ(picture->GetAlpha(true), 0.0f);
  frameStep(player, 0, 0, false, 0.25f);
  EXPECT_FLOAT_EQ(picture->GetAlpha(true), 0.5f);  // fade-in of 0.5 s
  EXPECT_TRUE(find("next")->IsVisible());
  EXPECT_FALSE(find("prev")->IsVisible());
  EXPECT_FALSE(find("finish")->IsVisible());
  frameStep(player, 0, 0, false, 0.25f);
  render();
  EXPECT_EQ(pixel(100, 100) & 0xFFF0F0F0, 0xFFF00000u);  // the red page, fully shown

  click(130, 175);  // next: Tag 1
  EXPECT_EQ(player.GetTargetPage(), 1);
  frameStep(player, 0, 0, false, 0.25f);  // fade-out of 0.25 s: the second page comes
  EXPECT_EQ(player.GetShownPage(), 1);
  frameStep(player, 0, 0, false, 0.5f);
  render();
  EXPECT_EQ(pixel(100, 100) & 0xFFF0F0F0, 0xFF0000F0u);
  EXPECT_TRUE(find("finish")->IsVisible());
  EXPECT_FALSE(find("next")->IsVisible());

  // Idle for over two seconds: the buttons fade out.
  for (int i = 0; i < 12; ++i) player.UpdateWithInput(0.25f, false);
  EXPECT_FLOAT_EQ(find("finish")->GetAlpha(true), 0.0f);
  player.UpdateWithInput(0.25f, true);
  EXPECT_FLOAT_EQ(find("finish")->GetAlpha(true), 0.5f);

  click(180, 175);  // finish
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(find("Comics")->IsVisible());
}

}  // namespace
