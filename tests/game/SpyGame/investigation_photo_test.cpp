// The investigation and a photographing room: no tips while the room takes its photo.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"
#include "game/player/Profile.h"
#include "investigation_play_fixture.h"

namespace {

using namespace investigation_play;

class PhotoTipsTest : public PlayTest {
 protected:
  void TearDown() override {
    Profile::Current().showTips = showTips;
    PlayTest::TearDown();
  }
  // Hall as a search room of the class, its photo started by its hidden object Vase when asked, played
  // for a second with a bonus symbol collected, whose tip is due at once; the tip shown, or "".
  std::string TipDuringPlay(const char* cls, bool startPhoto) {
    CaseSpec c = standardCase();
    withSearch(c);
    c.rooms["Hall"].cls = cls;
    if (startPhoto) c.rooms["Hall"].roomExt = "[Photographing]\nItem_StartFocusing = Vase\n";
    Play(c);
    Profile::Current().showTips = true;
    dialogs.GetBonusLogo().Init({"LOGO1", "LOGO1_F", "LOGO2", "LOGO3", "LOGO4", "Score"});
    dialogs.GetTipManager().AddTip("first_zemp");
    dialogs.GetTipManager().ResetLevelCounters(true);
    Frame(0.1f);  // the room starts its photo, if it may
    dialogs.GetPanel().CollectBonusSymbol("LOGO1_bonus");
    for (int i = 0; i < 10 && investigation.GetState() == InvPlaying; ++i) Frame(0.1f);
    const TipRecord* tip = dialogs.GetTipManager().GetCurrentTip();
    return tip ? tip->name : std::string();
  }
  int32_t Phase() {
    auto* room = dynamic_cast<CMirt1Room*>(investigation.GetCurrentRoom());
    return room ? room->GetPhase() : -1;
  }

  bool showTips = Profile::Current().showTips;
};

TEST_F(PhotoTipsTest, TipsWaitWhileThePhotoIsTaken) {
  EXPECT_EQ(TipDuringPlay("Mirt1Room", true), "");
  EXPECT_NE(Phase(), CMirt1Room::PhasePlay);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
}

TEST_F(PhotoTipsTest, TipsShowWhileThePhotographingRoomIsSearched) {
  EXPECT_EQ(TipDuringPlay("Mirt1Room", false), "first_zemp");
  EXPECT_EQ(Phase(), CMirt1Room::PhasePlay);
}

// Only the photographing room's own class holds the tips back.
TEST_F(PhotoTipsTest, TipsShowInADerivedRoomTakingItsPhoto) {
  EXPECT_EQ(TipDuringPlay("SnowyWalk", true), "first_zemp");
  EXPECT_NE(Phase(), CMirt1Room::PhasePlay);
}

// A closed menu (or a saved game continued) unblocks the panel; while the camera runs the room blocks it
// again, so the player cannot leave in the middle of the photo.
TEST_F(PhotoTipsTest, ThePanelStaysBlockedWhileTheCameraRuns) {
  TipDuringPlay("Mirt1Room", true);
  ASSERT_NE(Phase(), CMirt1Room::PhasePlay);
  EXPECT_TRUE(dialogs.GetPanel().IsBlockWidgetVisible());
  investigation.OpenMenu();
  investigation.CloseModal();
  EXPECT_FALSE(dialogs.GetPanel().IsBlockWidgetVisible());
  Frame(0.05f);
  EXPECT_TRUE(dialogs.GetPanel().IsBlockWidgetVisible());
}

}  // namespace
