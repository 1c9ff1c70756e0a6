// The photo cropping room: load (tasks, icons, thresholds, markers), framing and the shot, the framing
// panel's zoom, the check dialog's answers, voice lines, the end of the series, Solve and the save.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/PhotoCropping.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"
#include "../spy_fixture.h"
#include "photo_fixture.h"

namespace {

using PhotoCropping::CPhotoCropping;
using PhotoCropping::CPhotoTask;

class Darkroom : public CPhotoCropping {
 public:
  using CPhotoCropping::m_cursorInside;
};

// Three tasks: the boat (required inside), the gull (required inside) and the buoy (a voice line).
std::string darkroomExt(const std::string& thresholds = "MinSuccessPhotoForWin = 2\nLoseLessSuccessPhoto = 1\n",
                        const std::string& list = "PhotosList = Boat, Gull Buoy\n") {
  return "[Photographing]\nViewFinderRect = 0 0 60 40\nMaxFocusingAngle = 0\n"
         "[PhotoCropping]\n" + list + "WorkArea = AREA\n" + thresholds +
         "[Boat]\nTaskID=SHOT_BOAT\nSceneItems=BOAT\n[Boat_Check_1]\nCondition=Presence\nItems=BOAT\nIsRequired=1\n"
         "[Gull]\nTaskID=SHOT_GULL\nSceneItems=GULL\n[Gull_Check_1]\nCondition=Presence\nItems=GULL\nIsRequired=1\n"
         "[Buoy]\nTaskID=SHOT_BUOY\nSceneItems=BUOY\nSoundLine=voice_a\n"
         "[Buoy_Check_1]\nCondition=Presence\nItems=BUOY\nIsRequired=1\n";
}

class PhotoCroppingTest : public photo_test::PhotoTest<Darkroom> {
 protected:
  // The room with a work area over the top of the screen and the icon template at (10, 160).
  Darkroom& darkroom(const std::string& ext = darkroomExt()) {
    room_test::RoomFiles files = scene(ext);
    files.layout += "AREA {X=0, Y=0}\nICON_RAMKA {X=10, Y=160}\n";
    files.pictures.emplace_back("AREA", solid(256, 150, 0x00000000));
    files.pictures.emplace_back("ICON_RAMKA", solid(20, 14, 0xFF00FF00));
    Darkroom& room = ready<Darkroom>(kRoom, files, dialogs.get());
    anna("SHOT_BOAT, SHOT_GULL, SHOT_BUOY");
    room.Reset();
    room.Enter(nullptr);
    return room;
  }
  CDialogPhotoCrop& panel() { return dialogs->GetPhotoCrop(); }
  CDialogPhotoAnalysing& check() { return dialogs->GetPhotoAnalysing(); }
  bool visible(Darkroom& room, const char* item) { return room.GetItem(item)->IsVisible(); }

  // Frames with the mouse at (x, y) until the viewfinder has zoomed in.
  void aim(Darkroom& room, int x, int y) {
    for (int i = 0; i < 8; ++i) frameAt(room, x, y, false, 0.1f);
  }
  // Aims, clicks and lets the flash end: the framing panel is up.
  void shoot(Darkroom& room, int x, int y) {
    aim(room, x, y);
    frameAt(room, x, y, true);
    for (int i = 0; i < 8 && room.GetPhase() != CPhotoCropping::FramingPanel; ++i) frameAt(room, x, y, false, 0.1f);
    frameAt(room, x, y);  // the panel shows
  }
  // A result of a dialog, read by the room in the next frame.
  void answer(Darkroom& room, CDialogBase& dialog, int32_t result) {
    dialog.SetResult(result);
    frameAt(room, 128, 170);
  }
  // Shot, snapped and answered; the next frame moves on when the task has no voice line.
  void photograph(Darkroom& room, int x, int y, int32_t answerId) {
    shoot(room, x, y);
    frame([&] {
      room.Render();
      gui->Render();
    });
    answer(room, panel(), CDialogPhotoCrop::Snap);
    frameAt(room, 128, 170);  // the check dialog shows
    answer(room, check(), answerId);
    frameAt(room, 128, 170);
  }
};

}  // namespace

TEST(PhotoCropping, IsARegisteredRoomClass) {
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("PhotoCropping");
  ASSERT_NE(dynamic_cast<CPhotoCropping*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "PhotoCropping");
  EXPECT_FALSE(room->CanShowHint());
}

TEST_F(PhotoCroppingTest, LoadMakesTasksIconsMarkersAndStartsFramingTheFirstTask) {
  commonSound("voice_a");
  Darkroom& room = darkroom();
  ASSERT_EQ(room.GetTasks().size(), 3u);
  EXPECT_EQ(room.GetTasks()[2].GetName(), "Buoy");
  EXPECT_EQ(room.GetTasks()[0].GetIcon(), room.GetItem("ICON_RAMKA"));
  ASSERT_NE(room.GetTasks()[2].GetIcon(), nullptr);
  EXPECT_EQ(room.GetTasks()[2].GetIcon()->GetName(), "ICON_RAMKA_2");
  EXPECT_FLOAT_EQ(room.GetItem("ICON_RAMKA_1")->GetPos().x, 35.0f);  // 20 wide and 5 apart
  EXPECT_FLOAT_EQ(room.GetItem("ICON_RAMKA_2")->GetPos().x, 60.0f);
  for (const char* marker : {"PUZZLE_WIN", "HUMAN_COMPLETED", "HUMAN_LOSE"}) {
    ASSERT_TRUE(room.GetItemManager().HasItem(marker)) << marker;
    EXPECT_FALSE(visible(room, marker)) << marker;
  }
  EXPECT_EQ(room.GetWorkArea(), room.GetItem("AREA"));
  EXPECT_EQ(room.GetViewFinder().GetArea(), aRect(0, 0, 256, 150));
  EXPECT_EQ(room.GetWinThreshold(), 2u);
  EXPECT_EQ(room.GetLoseThreshold(), 1u);
  EXPECT_TRUE(room.IsEnabled().isPuzzle);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
  EXPECT_EQ(room.GetViewFinder().GetState(), CViewFinder::Started);
  EXPECT_TRUE(visible(room, "BOAT"));
  EXPECT_FALSE(visible(room, "GULL"));
  EXPECT_TRUE(entry("SHOT_BOAT")->IsVisible());
  EXPECT_FALSE(entry("SHOT_GULL")->IsVisible());
}

TEST_F(PhotoCroppingTest, ThresholdsAboveThePhotoCountAreLoggedAndCorrected) {
  struct Case {
    const char* keys;
    uint32_t win;
    uint32_t lose;
    const char* line;
  };
  const Case cases[] = {
      {"", 3, 0, nullptr},
      {"MinSuccessPhotoForWin = 5\n", 3, 0,
       "PhotoCropping::CPhotoCropping::AfterLoadInit. Value in key 'MinSuccessPhotoForWin' larger than all photos count!"},
      {"MinSuccessPhotoForWin = 3\nLoseLessSuccessPhoto = 4\n", 3, 3,
       "PhotoCropping::CPhotoCropping::AfterLoadInit. Value in key 'LoseLessSuccessPhoto' larger than all photos count!"},
      {"MinSuccessPhotoForWin = 1\nLoseLessSuccessPhoto = 2\n", 3, 2,
       "PhotoCropping::CPhotoCropping::AfterLoadInit. Value in key 'LoseLessSuccessPhoto' larger than "
       "MinSuccessPhotoForWin!"},
  };
  for (const Case& c : cases) {
    rooms.GetRooms().clear();
    Darkroom& room = darkroom(darkroomExt(c.keys));
    EXPECT_EQ(room.GetWinThreshold(), c.win) << c.keys;
    EXPECT_EQ(room.GetLoseThreshold(), c.lose) << c.keys;
    if (c.line) EXPECT_TRUE(log->hasLine(c.line)) << log->text();
  }
}

TEST_F(PhotoCroppingTest, AClickShootsOnlyInsideTheWorkAreaOnceTheFinderIsPlaced) {
  Darkroom& room = darkroom();
  frameAt(room, 100, 90, true);  // still zooming in
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
  aim(room, 100, 170);
  frameAt(room, 100, 170, true);  // below the work area
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
  EXPECT_EQ(room.GetViewFinder().GetRect(), aRect(70, 110, 60, 40));  // kept inside the area

  aim(room, 120, 90);
  EXPECT_EQ(room.GetViewFinder().GetRect(), aRect(90, 70, 60, 40));  // centred on the mouse
  frameAt(room, 120, 90, true);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Shot);
  EXPECT_FALSE(room.m_cursorInside);
  EXPECT_FALSE(room.GetViewFinder().IsReady());  // no frame picture in the shot
  frameAt(room, 120, 90);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Flash);
  EXPECT_TRUE(room.m_cursorInside);
  const CPhotoTask& task = room.GetTasks()[0];
  EXPECT_TRUE(task.GetPhoto().IsTaken());
  EXPECT_EQ(task.GetPhoto().GetShotRect(), aRect(90, 70, 60, 40));
  EXPECT_EQ(panel().GetPhoto(), &task.GetPhoto());
  for (int i = 0; i < 5; ++i) frameAt(room, 120, 90, false, 0.1f);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::FramingPanel);
  frameAt(room, 120, 90);
  EXPECT_TRUE(panel().IsVisible());
}

TEST_F(PhotoCroppingTest, ZoomStepsByATenthUpToAboutTwoAndAHalfAndBackToExactlyOne) {
  Darkroom& room = darkroom();
  shoot(room, 120, 90);
  const PhotoCropping::CPhoto& photo = room.GetTasks()[0].GetPhoto();
  EXPECT_FALSE(panel().IsZoomOutEnabled());
  EXPECT_FALSE(widget("ZoomOut")->IsEnabled());
  for (int press = 1; press <= 14; ++press) answer(room, panel(), CDialogPhotoCrop::ZoomIn);
  EXPECT_LT(photo.GetScale(), 2.4f);
  EXPECT_GT(photo.GetScale(), 2.39f);
  frameAt(room, 128, 170);
  EXPECT_TRUE(widget("ZoomIn")->IsEnabled());
  answer(room, panel(), CDialogPhotoCrop::ZoomIn);  // the fifteenth
  EXPECT_NEAR(photo.GetScale(), 2.5f, 1e-5f);
  answer(room, panel(), CDialogPhotoCrop::ZoomIn);  // refused
  EXPECT_NEAR(photo.GetScale(), 2.5f, 1e-5f);
  EXPECT_FALSE(widget("ZoomIn")->IsEnabled());
  EXPECT_TRUE(widget("ZoomOut")->IsEnabled());
  for (int press = 1; press <= 15; ++press) answer(room, panel(), CDialogPhotoCrop::ZoomOut);
  EXPECT_EQ(photo.GetScale(), 1.0f);
  answer(room, panel(), CDialogPhotoCrop::ZoomOut);
  EXPECT_EQ(photo.GetScale(), 1.0f);
  EXPECT_FALSE(widget("ZoomOut")->IsEnabled());
}

TEST_F(PhotoCroppingTest, CancelAndTryAgainFrameTheSameTaskAgain) {
  Darkroom& room = darkroom();
  shoot(room, 120, 90);
  answer(room, panel(), CDialogPhotoCrop::Cancel);
  EXPECT_FALSE(panel().IsVisible());
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
  EXPECT_EQ(room.GetCurrentTask(), 0u);
  EXPECT_TRUE(room.GetTasks()[0].GetPhoto().IsTaken());  // kept until the next shot

  shoot(room, 40, 40);  // the boat is not in it
  frame([&] {
    room.Render();
    gui->Render();
  });
  answer(room, panel(), CDialogPhotoCrop::Snap);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::CheckDialog);
  EXPECT_FALSE(panel().IsVisible());
  ASSERT_NE(room.GetTasks()[0].GetPhoto().GetImage(), nullptr);
  EXPECT_EQ(room.GetTasks()[0].GetPhoto().GetImage()->getWidth(), 60);
  EXPECT_EQ(check().GetTask(), &room.GetTasks()[0]);
  frameAt(room, 128, 170);
  EXPECT_TRUE(check().IsVisible());
  EXPECT_FALSE(check().IsContinueVisible());
  answer(room, check(), CDialogPhotoAnalysing::TryAgain);
  EXPECT_FALSE(check().IsVisible());
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
  EXPECT_EQ(room.GetCurrentTask(), 0u);
}

TEST_F(PhotoCroppingTest, TheMarkersFollowThePassedPhotos) {
  struct Case {
    bool boat;  // the boat's photo passes (else it is skipped)
    bool gull;
    bool buoy;
    bool completed;
    bool lose;
  };
  const Case cases[] = {
      {true, true, true, true, false},   // all passed
      {true, true, false, true, false},  // the win threshold, 2
      {true, false, false, false, true},
      {false, false, false, false, false},  // none passed: neither marker
  };
  for (const Case& c : cases) {
    rooms.GetRooms().clear();
    Darkroom& room = darkroom();
    const uint32_t hints = dialogs->GetPanel().GetHintsCount();
    dialogs->GetPanel().SetControlVisible(CDialogSpyGamePanel::Solve, true);
    // The boat at (120, 90), the gull at (25, 25), the buoy at (190, 130 → kept inside the area).
    photograph(room, c.boat ? 120 : 40, 90, c.boat ? CDialogPhotoAnalysing::Continue : CDialogPhotoAnalysing::Skip);
    EXPECT_EQ(room.GetCurrentTask(), 1u);  // no voice line: on at once
    EXPECT_FALSE(visible(room, "BOAT"));
    EXPECT_TRUE(visible(room, "GULL"));
    photograph(room, c.gull ? 25 : 200, 25, c.gull ? CDialogPhotoAnalysing::Continue : CDialogPhotoAnalysing::Skip);
    EXPECT_TRUE(room.IsEnabled().isPuzzle);
    photograph(room, c.buoy ? 190 : 40, 120, c.buoy ? CDialogPhotoAnalysing::Continue : CDialogPhotoAnalysing::Skip);
    EXPECT_EQ(room.GetPhase(), CPhotoCropping::Idle);
    // The series over, whatever its outcome, the puzzle is: no Solve button any more.
    EXPECT_FALSE(room.IsEnabled().isPuzzle);
    EXPECT_FALSE(dialogs->GetPanel().IsControlVisible(CDialogSpyGamePanel::Solve));
    EXPECT_TRUE(visible(room, "PUZZLE_WIN"));
    EXPECT_EQ(visible(room, "HUMAN_COMPLETED"), c.completed) << c.boat << c.gull << c.buoy;
    EXPECT_EQ(visible(room, "HUMAN_LOSE"), c.lose) << c.boat << c.gull << c.buoy;
    EXPECT_EQ(dialogs->GetPanel().GetHintsCount(), hints + (c.completed ? 1 : 0));
    EXPECT_TRUE(visible(room, "BUOY"));  // the last task's scene items stay
    // A skipped task ticks its entry but shows its photo crossed.
    EXPECT_TRUE(entry("SHOT_BOAT")->GetItems()[0].IsDone());
    EXPECT_EQ(room.GetTasks()[0].IsSkipped(), !c.boat);
    EXPECT_EQ(room.GetTasks()[0].IsCompletedFlag(), c.boat);
  }
}

TEST_F(PhotoCroppingTest, TheVoiceLinePausesBehindAnotherScreenAndHoldsTheNextTask) {
  aSound* voice = commonSound("voice_a");
  Darkroom& room = darkroom(darkroomExt("", "PhotosList = Buoy, Boat\n"));
  EXPECT_TRUE(voice->IsPaused());  // started paused
  frameAt(room, 190, 130);
  EXPECT_FALSE(voice->IsPaused());
  room.FrameMove(0.016f, true);  // behind another screen
  EXPECT_TRUE(voice->IsPaused());
  EXPECT_TRUE(voice->IsPlaying());
  photograph(room, 190, 130, CDialogPhotoAnalysing::Continue);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::VoiceLines);
  frameAt(room, 128, 170);
  EXPECT_EQ(room.GetCurrentTask(), 0u);  // waits for the line
  voice->Stop();
  frameAt(room, 128, 170);  // the line has ended
  frameAt(room, 128, 170);
  EXPECT_EQ(room.GetCurrentTask(), 1u);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Framing);
}

TEST_F(PhotoCroppingTest, SolveShowsOnlyTheWinMarkerAndPutsTheSeriesAway) {
  Darkroom& room = darkroom();
  shoot(room, 120, 90);
  ASSERT_TRUE(panel().IsVisible());
  room.Solve();
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Idle);
  EXPECT_TRUE(visible(room, "PUZZLE_WIN"));
  EXPECT_FALSE(visible(room, "HUMAN_COMPLETED"));
  EXPECT_FALSE(visible(room, "HUMAN_LOSE"));
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
  EXPECT_FALSE(panel().IsVisible());
  EXPECT_EQ(room.GetViewFinder().GetState(), CViewFinder::Idle);
}

TEST_F(PhotoCroppingTest, WithoutPhotosListOnlySolveEndsTheRoom) {
  Darkroom& room = darkroom(darkroomExt("", ""));
  EXPECT_TRUE(room.GetTasks().empty());
  EXPECT_TRUE(log->contains("PhotosList")) << log->text();
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Idle);
  aim(room, 120, 90);
  frameAt(room, 120, 90, true);
  EXPECT_EQ(room.GetPhase(), CPhotoCropping::Idle);
  room.Solve();
  EXPECT_TRUE(visible(room, "PUZZLE_WIN"));
}

TEST_F(PhotoCroppingTest, ASaveInThePanelOrTheCheckBringsItBack) {
  for (const int32_t phase : {CPhotoCropping::FramingPanel, CPhotoCropping::CheckDialog}) {
    rooms.GetRooms().clear();
    // The windows of the previous round go with its room: a window left up would take the next shot.
    panel().Hide();
    check().Hide();
    Darkroom& room = darkroom();
    shoot(room, 120, 90);
    answer(room, panel(), CDialogPhotoCrop::ZoomIn);
    if (phase == CPhotoCropping::CheckDialog) {
      frame([&] {
        room.Render();
        gui->Render();
      });
      answer(room, panel(), CDialogPhotoCrop::Snap);
    }
    ASSERT_EQ(room.GetPhase(), phase);
    auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { room.Serialize(unit, 0); });

    rooms.GetRooms().clear();
    panel().Hide();
    check().Hide();
    panel().SetPhoto(nullptr);
    Darkroom& loaded = darkroom();
    loaded.Serialize(*saved, 0);
    saved->endOperation();
    EXPECT_EQ(loaded.GetPhase(), phase);
    EXPECT_NEAR(loaded.GetTasks()[0].GetPhoto().GetScale(), 1.1f, 1e-6f);
    frameAt(loaded, 128, 170);
    if (phase == CPhotoCropping::FramingPanel) {
      EXPECT_TRUE(panel().IsVisible());
      EXPECT_EQ(panel().GetPhoto(), &loaded.GetTasks()[0].GetPhoto());
    } else {
      EXPECT_TRUE(check().IsVisible());
      EXPECT_EQ(check().GetTask(), &loaded.GetTasks()[0]);
      EXPECT_TRUE(check().IsContinueVisible());
      ASSERT_NE(loaded.GetTasks()[0].GetPhoto().GetImage(), nullptr);
    }
  }
}

// A save made during the flash (closing the window saves whatever the room does) comes back with the
// panel showing the loaded task's photo, not the one it last had (none in a fresh session).
TEST_F(PhotoCroppingTest, ASaveDuringTheFlashOpensThePanelOnTheLoadedPhoto) {
  Darkroom& room = darkroom();
  aim(room, 120, 90);
  frameAt(room, 120, 90, true);
  for (int i = 0; i < 4 && room.GetPhase() != CPhotoCropping::Flash; ++i) frameAt(room, 120, 90, false, 0.01f);
  ASSERT_EQ(room.GetPhase(), CPhotoCropping::Flash);
  auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { room.Serialize(unit, 0); });

  rooms.GetRooms().clear();
  panel().Hide();
  panel().SetPhoto(nullptr);
  Darkroom& loaded = darkroom();
  loaded.Serialize(*saved, 0);
  saved->endOperation();
  EXPECT_EQ(loaded.GetPhase(), CPhotoCropping::Flash);
  for (int i = 0; i < 8 && loaded.GetPhase() != CPhotoCropping::FramingPanel; ++i)
    frameAt(loaded, 128, 170, false, 0.1f);
  frameAt(loaded, 128, 170);
  EXPECT_TRUE(panel().IsVisible());
  EXPECT_EQ(panel().GetPhoto(), &loaded.GetTasks()[0].GetPhoto());
}

TEST_F(PhotoCroppingTest, ASaveOfAnotherTaskCountIsRefused) {
  Darkroom& room = darkroom(darkroomExt("", "PhotosList = Boat, Gull\n"));
  auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { room.Serialize(unit, 0); });
  rooms.GetRooms().clear();
  Darkroom& other = darkroom();  // three tasks
  int code = -1;
  try {
    other.Serialize(*saved, 0);
  } catch (const aSerialize::aSerializeException& e) {
    code = e.getCode();
  }
  EXPECT_EQ(code, aSerialize::ErrBadData);
  EXPECT_EQ(other.GetTasks().size(), 3u);
  for (const CPhotoTask& task : other.GetTasks()) EXPECT_EQ(task.GetRoom(), &other);
}
