// Photo tasks and conditions: item rectangles in the photo, the four conditions, zooming, loading the
// task sections, passing, the voice line, the icon and the save block.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"
#include "../spy_fixture.h"
#include "photo_fixture.h"

namespace {

using PhotoCropping::CPhoto;
using PhotoCropping::CPhotoCondition;
using PhotoCropping::CPhotoTask;
using room_test::ProbeRoom;

// Fixture over the harbour scene with helpers that build one condition from its keys, read whether
// Anna's entry is ticked, and take a shot in a ProbeRoom.
class PhotoTaskTest : public photo_test::PhotoTest<ProbeRoom> {
 protected:
  // A condition from the keys of its section.
  static CPhotoCondition condition(const std::string& keys) {
    // The keys are wrapped in a section named C and read from memory. SetSection points Load at
    // that section. With no keys, Load gets an empty section, which the load test shows becomes an
    // Unknown condition.
    aOptionsFile ini;
    const std::string body = "[C]\n" + keys;
    ini.LoadMemory(body.data(), body.size());
    ini.SetSection("C");
    CPhotoCondition made;
    made.Load(ini, kRoom);
    return made;
  }
  // Gives false when Anna has no entry of that name, or the entry has no items; otherwise it
  // reports whether the first item is done.
  bool done(const std::string& name) {
    const RoomTask* task = entry(name);
    return task && !task->GetItems().empty() && task->GetItems()[0].IsDone();
  }
  CPhoto shot(ProbeRoom& room, const aRect& rect, float scale = 1.0f) {
    CPhoto photo;
    // The room must be set before Shot: a photo without one throws, as
    // AShotWithoutARoomIsAProgramError shows.
    photo.SetRoom(&room);
    photo.Shot(rect);
    // The scale is applied after the shot. A scale of 1 skips the call and leaves the photo
    // unzoomed.
    if (scale != 1.0f) photo.SetScale(scale);
    return photo;
  }
};

// Photo1 has checks 1, 2 and 4, so check 3 is the gap that stops loading. SceneItems names NOPE,
// which is not in the room, and uses both comma and space as separators. voice_missing is never
// loaded as a sound.
const char* const kTask =
    "[Photo1]\nTaskID=SHOT_1\nSceneItems=GULL, NOPE BUOY\nSoundLine=voice_a, voice_missing, voice_b\n"
    "[Photo1_Check_1]\nCondition=Presence\nItems=BOAT\nIsRequired=1\nTextId=boat_in\n"
    "[Photo1_Check_2]\nCondition=Exclude\nItems=BOAT\nTextId=boat_out\n"
    "[Photo1_Check_4]\nCondition=CloseUp\nItems=BOAT\n";

}  // namespace

// Worked numbers for the boat at x 100..140. A shot from x 104 keeps 36 of its 40 px (90%), and
// from 105 keeps 35 (87.5%). For Exclude, a shot ending at x 103 holds 3 px (7.5%), and one ending
// at 104 holds 4 px (10%). For CloseUp, a 41 × 20 shot is 800 of 820 px, which falls short of the
// default 100.
TEST_F(PhotoTaskTest, ConditionsJudgeTheItemsRectanglesInThePhoto) {
  ProbeRoom& room = studio();
  struct Case {
    const char* keys;
    aRect shot;
    float scale;
    bool holds;
  };
  // The boat is 40 × 20 at (100, 80).
  const Case cases[] = {
      {"Condition=Presence\nItems=BOAT\n", {104, 70, 100, 50}, 1.0f, true},   // 90 % inside
      {"Condition=Presence\nItems=BOAT\n", {105, 70, 100, 50}, 1.0f, false},  // 87 %
      {"Condition=Presence\nItems=BOAT GULL\n", {10, 10, 200, 120}, 1.0f, true},
      {"Condition=Presence\nItems=BOAT\n", {0, 0, 50, 50}, 1.0f, false},  // entirely outside
      {"Condition=Presence\nItems=BOAT\nAdmissiblePruning=100\n", {0, 0, 50, 50}, 1.0f, true},
      {"Condition=Exclude\nItems=BOAT\n", {3, 70, 100, 50}, 1.0f, true},  // 7 % inside
      {"Condition=Exclude\nItems=BOAT\n", {4, 70, 100, 50}, 1.0f, false},  // 10 %
      {"Condition=Exclude\nItems=BOAT\nAdmissiblePruning=0\n", {0, 0, 50, 50}, 1.0f, false},
      {"Condition=Exclude\nAdmissiblePruning=0\n", {0, 0, 50, 50}, 1.0f, true},  // no items
      {"Condition=Centered\nItems=BOAT\n", {70, 60, 100, 50}, 1.0f, true},        // centred
      {"Condition=Centered\nItems=BOAT\n", {21, 60, 100, 50}, 1.0f, true},        // 49 px off: 0.38
      {"Condition=Centered\nItems=BOAT\n", {20, 60, 100, 50}, 1.0f, false},       // 50 px off: 0
      {"Condition=Centered\nItems=BOAT\nCenteringAberration=100\n", {20, 60, 100, 50}, 1.0f, true},
      {"Condition=CloseUp\nItems=BOAT\n", {100, 80, 40, 20}, 1.0f, true},  // fills the photo
      {"Condition=CloseUp\nItems=BOAT\n", {100, 80, 41, 20}, 1.0f, false},
      {"Condition=CloseUp\nItems=BOAT\nMinAreaOccupied=50\n", {100, 80, 41, 20}, 1.0f, true},
      {"Condition=CloseUp\nItems=BOAT\nMinAreaOccupied=75\n", {90, 70, 60, 40}, 1.0f, false},  // a third
      {"Condition=CloseUp\nItems=BOAT\nMinAreaOccupied=75\n", {90, 70, 60, 40}, 1.5f, true},   // zoomed in
      {"Condition=Sharpness\nItems=BOAT\n", {0, 0, 10, 10}, 1.0f, true},  // unknown: always holds
  };
  // Each case builds a fresh photo and a fresh condition, so no state carries from one case to the
  // next. The message names the keys and the shot of a failing case.
  for (const Case& c : cases) {
    const CPhoto photo = shot(room, c.shot, c.scale);
    EXPECT_EQ(condition(c.keys).Check(photo), c.holds)
        << c.keys << " shot " << c.shot.x << "," << c.shot.y << " " << c.shot.width << "x" << c.shot.height;
  }
  // These are the score's two ends. A shot centred 50 px off the boat, half the shot's 100 px
  // width, scores 0; a centred shot scores 1.
  EXPECT_EQ(shot(room, {20, 60, 100, 50}).GetCenteringScore({"BOAT"}), 0.0f);
  EXPECT_EQ(shot(room, {70, 60, 100, 50}).GetCenteringScore({"BOAT"}), 1.0f);
}

// The shot at (90, 70) puts the boat at (100 − 90, 80 − 70) = (10, 10) in the photo, a third of
// its 60 × 40 area.
TEST_F(PhotoTaskTest, ZoomingScalesTheItemsAboutTheShotsCentre) {
  ProbeRoom& room = studio();
  CPhoto photo = shot(room, {90, 70, 60, 40});
  EXPECT_EQ(photo.GetItemRect(*room.GetItem("BOAT")), aRect(10, 10, 40, 20));
  EXPECT_FLOAT_EQ(photo.GetAreaFraction({"BOAT"}), 800.0f / 2400.0f);
  photo.SetScale(1.5f);
  // At scale 1.5 the 40 × 20 boat becomes 60 × 30 and is placed so that its centre keeps the
  // photo's (30, 20): it lands at (30 − 30, 20 − 15) = (0, 5).
  EXPECT_EQ(photo.GetItemRect(*room.GetItem("BOAT")), aRect(0, 5, 60, 30));  // the centre stays at (30, 20)
  EXPECT_FLOAT_EQ(photo.GetAreaFraction({"BOAT"}), 0.75f);
  // Zooming leaves the shot rectangle alone. The offset is minus half the growth: (60 × 1.5 − 60)
  // / 2 = 15 and (40 × 1.5 − 40) / 2 = 10.
  EXPECT_EQ(photo.GetShotRect(), aRect(90, 70, 60, 40));
  EXPECT_FLOAT_EQ(photo.GetOffset().x, -15.0f);
  EXPECT_FLOAT_EQ(photo.GetOffset().y, -10.0f);
  // The item keeps its own zoom.
  EXPECT_FLOAT_EQ(room.GetItem("BOAT")->GetZoom().x, 1.0f);
}

TEST_F(PhotoTaskTest, AShotWithoutARoomIsAProgramError) {
  CPhoto photo;
  // Shot throws aException and logs the null room. The photo is left not taken.
  EXPECT_THROW(photo.Shot({0, 0, 10, 10}), aException);
  EXPECT_TRUE(log->contains("PhotoCropping::CPhoto::Shot: mRoom (")) << log->text();
  EXPECT_FALSE(photo.IsTaken());
}

TEST_F(PhotoTaskTest, LoadReadsConditionsUpToTheFirstGapAndSkipsUnknownNames) {
  // Only voice_a and voice_b exist as sounds, so voice_missing cannot be found.
  commonSound("voice_a");
  commonSound("voice_b");
  ProbeRoom& room = studio(kTask);
  CPhotoTask task = loadTask(room, "Photo1");
  EXPECT_EQ(task.GetTaskId(), "SHOT_1");
  // Loading the task adds an item named after the TaskID to the room's item manager.
  EXPECT_TRUE(room.GetItemManager().HasItem("SHOT_1"));  // the entry's item, made empty
  ASSERT_EQ(task.GetConditions().size(), 2u);            // Check_3 is missing: Check_4 is not read
  const CPhotoCondition& first = *task.GetCondition(0);
  EXPECT_EQ(first.GetKind(), CPhotoCondition::Presence);
  EXPECT_TRUE(first.IsRequired());
  EXPECT_EQ(first.GetTextId(), "boat_in");
  const CPhotoCondition& second = *task.GetCondition(1);
  EXPECT_FALSE(second.IsRequired());
  // Check_2 gives no tuning keys, so these are the defaults: 10, 90 and 100.
  EXPECT_EQ(second.GetAdmissiblePruning(), 10);
  EXPECT_EQ(second.GetCenteringAberration(), 90);
  EXPECT_EQ(second.GetMinAreaOccupied(), 100);
  // An index past the loaded conditions yields nullptr instead of throwing.
  EXPECT_EQ(task.GetCondition(2), nullptr);
  // NOPE is dropped with a log line, leaving GULL and BUOY in that order.
  ASSERT_EQ(task.GetSceneItems().size(), 2u);
  EXPECT_EQ(task.GetSceneItems()[1]->GetName(), "BUOY");
  EXPECT_TRUE(log->hasLine("CSpyItemManager::GetItem(). Cannot find item: NOPE")) << log->text();
  ASSERT_EQ(task.GetSoundLine().size(), 2u);  // the missing voice is skipped

  // A condition without its keys logs them and always holds.
  const CPhotoCondition bare = condition("");
  EXPECT_EQ(bare.GetKind(), CPhotoCondition::Unknown);
  EXPECT_TRUE(bare.Check(shot(room, {0, 0, 10, 10})));
  EXPECT_TRUE(log->contains("Condition")) << log->text();
}

TEST_F(PhotoTaskTest, OnlyRequiredConditionsDecideAndPassingTicksTheEntryOnce) {
  // Photo2 is loaded only so that its SHOT_2 item exists. Anna's entries need both items when
  // anna() runs.
  ProbeRoom& room = studio(kTask + std::string("[Photo2]\nTaskID=SHOT_2\n"));
  CPhotoTask task = loadTask(room, "Photo1");
  loadTask(room, "Photo2");
  anna("SHOT_1, SHOT_2");  // the entries resolve to the tasks' items
  // Reset hides the entry and the scene items; Activate then shows both.
  task.Reset();
  ASSERT_NE(entry("SHOT_1"), nullptr);
  EXPECT_FALSE(entry("SHOT_1")->IsVisible());
  task.Activate();
  EXPECT_TRUE(entry("SHOT_1")->IsVisible());
  EXPECT_TRUE(room.GetItem("GULL")->IsVisible());

  EXPECT_FALSE(task.IsCompleted());  // no photo yet
  // The boat is required by Presence, and a shot at (0, 0, 50, 50) misses it entirely.
  task.GetPhoto().Shot({0, 0, 50, 50});  // the required boat is outside
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FALSE(done("SHOT_1"));

  // Presence holds and Exclude fails. Exclude is not required, and check 4 was never loaded, so
  // the photo passes.
  task.GetPhoto().Shot({90, 70, 60, 40});  // boat inside: the Exclude line fails but is not required
  EXPECT_FALSE(task.IsConditionMet(1));
  // An index beyond the conditions reads as not met.
  EXPECT_FALSE(task.IsConditionMet(7));
  EXPECT_TRUE(task.IsCompleted());
  // Passing ticks only the entry of this task's own id.
  EXPECT_TRUE(done("SHOT_1"));
  EXPECT_FALSE(done("SHOT_2"));
  task.GetPhoto().Shot({0, 0, 50, 50});
  EXPECT_TRUE(task.IsCompleted());  // once passed, it stays passed

  // Reset clears the pass, drops the photo and hides the scene items again.
  task.Reset();
  EXPECT_FALSE(task.IsCompletedFlag());
  EXPECT_FALSE(task.GetPhoto().IsTaken());
  EXPECT_FALSE(room.GetItem("GULL")->IsVisible());
}

TEST_F(PhotoTaskTest, TheVoiceLinePlaysOneAfterAnotherAndPausesWithoutStopping) {
  aSound* a = commonSound("voice_a");
  aSound* b = commonSound("voice_b");
  ProbeRoom& room = studio(kTask);
  CPhotoTask task = loadTask(room, "Photo1");
  task.Reset();
  task.Activate();
  EXPECT_EQ(task.GetCurrentSound(), 0);
  EXPECT_TRUE(a->IsPaused());  // started paused: the room resumes it
  task.UpdateSoundLine();
  // While paused the sound still counts as playing, so the line does not advance.
  EXPECT_EQ(task.GetCurrentSound(), 0);  // a paused line still plays
  task.PauseSoundLine(false);
  EXPECT_FALSE(a->IsPaused());
  // Stopping the sound stands for its end; the next update moves the line to voice_b.
  a->Stop();  // the first line ends
  task.UpdateSoundLine();
  EXPECT_EQ(task.GetCurrentSound(), 1);
  EXPECT_TRUE(b->IsPlaying());
  b->Stop();
  task.UpdateSoundLine();
  // After the last line the index is −1, and further updates leave it there.
  EXPECT_EQ(task.GetCurrentSound(), -1);
  task.UpdateSoundLine();
  EXPECT_EQ(task.GetCurrentSound(), -1);

  task.Activate();
  // StopSoundLine stops the current sound and resets the index to −1.
  task.StopSoundLine();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(task.GetCurrentSound(), -1);
}

TEST_F(PhotoTaskTest, TheShotIsDrawnLiveIntoAnyRectangleAndThePlaceIsKept) {
  ProbeRoom& room = studio();
  CPhoto photo = shot(room, {90, 70, 60, 40});
  // The photo's (10, 10) lands at screen (30 + 10, 30 + 10) = (40, 40).
  frame([&] { photo.Render({30, 30, 60, 40}); });
  EXPECT_EQ(pixel(32, 32), photo_test::kSea);
  EXPECT_EQ(pixel(40, 40), photo_test::kBoat);  // the boat's corner at (10, 10) of the photo
  EXPECT_EQ(pixel(39, 39), photo_test::kSea);
  // Nothing is drawn outside the target rectangle. The boat's own room place, (100, 80), stays
  // unpainted, so only the shot is drawn.
  EXPECT_EQ(pixel(28, 28), 0xFF000000u);  // clipped to the target
  EXPECT_EQ(pixel(100, 80), 0xFF000000u);
  photo.SetScale(1.5f);
  frame([&] { photo.Render({30, 30, 60, 40}); });
  // The zoomed boat rectangle (0, 5, 60, 30) maps to screen x 30..89 and y 35..64.
  EXPECT_EQ(pixel(30, 35), photo_test::kBoat);  // (0, 5) of the zoomed photo
  EXPECT_EQ(pixel(89, 64), photo_test::kBoat);
  EXPECT_EQ(pixel(45, 33), photo_test::kSea);
  // The room is back where it was.
  EXPECT_EQ(room.GetViewport(), aRect(0, 0, 256, 192));
  EXPECT_FLOAT_EQ(room.GetItem("BOAT")->GetPos().x, 100.0f);
  EXPECT_FLOAT_EQ(room.GetZoom().x, 1.0f);
}

TEST_F(PhotoTaskTest, TheIconShowsTheSnappedPhotoAndCrossesItWhenSkipped) {
  ProbeRoom& room = studio(kTask);
  // The hidden buoy serves as the icon frame.
  CSpyItem* icon = room.GetItem("BUOY");  // a 20 × 20 frame at (180, 120)
  CPhotoTask task = loadTask(room, "Photo1", icon);
  task.Reset();
  EXPECT_FALSE(icon->IsVisible());
  // Before any snap, RenderIcon draws the frame picture even though the item stays hidden.
  frame([&] { task.RenderIcon(); });
  EXPECT_EQ(pixel(190, 130), photo_test::kBuoy);
  EXPECT_FALSE(icon->IsVisible());  // it shows only through the call

  // The snapped picture: the boat itself.
  task.GetPhoto().Shot({100, 80, 40, 20});
  // The room is drawn first so that the capture reads the boat's pixels from the screen.
  frame([&] { room.Render(); });
  task.GetPhoto().CaptureImage({100, 80, 40, 20});
  ASSERT_NE(task.GetPhoto().GetImage(), nullptr);
  EXPECT_EQ(task.GetPhoto().GetImage()->getWidth(), 40);
  ASSERT_TRUE(task.IsCompleted());
  frame([&] { task.RenderIcon(); });
  // Fitted into (186, 126, 8, 8): 8 × 4 centred at y 128.
  EXPECT_EQ(pixel(186, 128), photo_test::kBoat);
  EXPECT_EQ(pixel(193, 131), photo_test::kBoat);
  // Above the fitted 8 × 4 picture the frame shows through.
  EXPECT_EQ(pixel(186, 127), photo_test::kBuoy);

  // Once skipped, the icon draws a grey cross over the photo.
  task.SetSkipped(true);
  frame([&] { task.RenderIcon(); });
  // The X over the photo, corner to corner: grey at its four corners and in its middle, the boat between
  // the bars' ends.
  for (const auto& [x, y] : {std::pair{186, 128}, {193, 128}, {186, 131}, {193, 131}, {189, 129}, {190, 130}})
    EXPECT_EQ(pixel(x, y), 0xFF808080u) << x << "," << y;
  EXPECT_EQ(pixel(189, 128), photo_test::kBoat);
}

TEST_F(PhotoTaskTest, TheCrossRunsCornerToCornerAndStaysOnThePhoto) {
  ProbeRoom& room = studio(kTask);
  // The capture is 120 × 60, so at scale 1 it fills the target exactly.
  CPhoto photo = shot(room, {60, 60, 120, 60});  // the sea with the boat in its middle
  frame([&] { room.Render(); });
  photo.CaptureImage({60, 60, 120, 60});
  // Drawn at scale 1 into the left of the screen: (0, 100) to (120, 160), bars 12 pixels thick.
  frame([&] { photo.RenderFitted({0, 100, 120, 60}, true); });
  constexpr uint32_t kGrey = 0xFF808080u;
  // Both diagonals are sampled. At t = 0.25, for example, (30, 115) lies on the falling bar and
  // (30, 145) on the rising one.
  for (const float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
    const int x = int(120.0f * t);
    EXPECT_EQ(pixel(x, 100 + int(60.0f * t)), kGrey) << "down from the top-left corner at " << t;
    EXPECT_EQ(pixel(x, 160 - int(60.0f * t)), kGrey) << "up from the bottom-left corner at " << t;
  }
  // The middles of the top, bottom and left edges lie between the bars' ends, so the photo shows
  // there.
  EXPECT_EQ(pixel(60, 103), photo_test::kSea);  // between the bars' ends: the photo shows
  EXPECT_EQ(pixel(60, 157), photo_test::kSea);
  EXPECT_EQ(pixel(6, 130), photo_test::kSea);
  // Nothing grey off the photo (the bars' square ends may stand out by half their thickness at a corner).
  const std::vector<uint32_t> screen = read({0, 0, 256, 192});
  ASSERT_EQ(screen.size(), 256u * 192u);
  int stray = 0;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      // The allowed box is the photo grown by 6 px, half the bar thickness: x under 126 and y from
      // 94 to 165.
      const bool nearPhoto = x < 126 && y >= 94 && y < 166;
      if (!nearPhoto && screen[size_t(y) * 256 + size_t(x)] == kGrey) ++stray;
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(PhotoTaskTest, TheSaveBlockKeepsFlagsAndAVoiceLineMidWay) {
  aSound* a = commonSound("voice_a");
  aSound* b = commonSound("voice_b");
  ProbeRoom& room = studio(kTask);
  CPhotoTask task = loadTask(room, "Photo1");
  task.Reset();
  task.Activate();
  // Unpausing, ending voice_a and updating leaves voice_b playing at index 1.
  task.PauseSoundLine(false);
  a->Stop();
  task.UpdateSoundLine();  // the second line plays
  task.GetPhoto().Shot({90, 70, 60, 40});
  task.GetPhoto().SetScale(1.2f);
  ASSERT_TRUE(task.IsCompleted());
  task.SetSkipped(true);
  auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { task.Serialize(unit); });

  // voice_b is stopped before loading, so the IsPlaying check below can only pass if loading
  // restarted it.
  b->Stop();
  CPhotoTask loaded = loadTask(room, "Photo1");
  // The same Serialize call reads the unit back, and endOperation closes it.
  loaded.Serialize(*saved);
  saved->endOperation();
  EXPECT_TRUE(loaded.IsCompletedFlag());
  EXPECT_TRUE(loaded.IsSkipped());
  EXPECT_EQ(loaded.GetCurrentSound(), 1);
  EXPECT_TRUE(b->IsPlaying());  // resumed
  EXPECT_TRUE(loaded.GetPhoto().IsTaken());
  EXPECT_FLOAT_EQ(loaded.GetPhoto().GetScale(), 1.2f);
  EXPECT_EQ(loaded.GetPhoto().GetShotRect(), aRect(90, 70, 60, 40));
  // No image was captured in this test, so none comes back; only the shot rectangle and the scale
  // do.
  EXPECT_EQ(loaded.GetPhoto().GetImage(), nullptr);
}

TEST_F(PhotoTaskTest, AVoiceLineTheTaskDoesNotHaveIsRefused) {
  commonSound("voice_a");
  commonSound("voice_b");
  // Photo2 has no SoundLine, but the saved block carries index 0 of Photo1's two-line voice.
  ProbeRoom& room = studio(kTask + std::string("[Photo2]\nTaskID=SHOT_2\nSceneItems=GULL\n"));
  CPhotoTask task = loadTask(room, "Photo1");
  task.Reset();
  task.Activate();
  auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { task.Serialize(unit); });
  CPhotoTask other = loadTask(room, "Photo2");  // no voice line
  int code = -1;
  try {
    // Loading an index the task cannot play throws aSerializeException with ErrBadData. The index
    // stays −1.
    other.Serialize(*saved);
  } catch (const aSerialize::aSerializeException& e) {
    code = e.getCode();
  }
  EXPECT_EQ(code, aSerialize::ErrBadData);
  EXPECT_EQ(other.GetCurrentSound(), -1);
}

TEST_F(PhotoTaskTest, ASnappedPhotoSurvivesASaveAndLoadPixelForPixel) {
  ProbeRoom& room = studio(kTask);
  CPhotoTask task = loadTask(room, "Photo1");
  task.Reset();
  task.GetPhoto().Shot({90, 70, 60, 40});
  frame([&] { task.GetPhoto().Render({30, 30, 60, 40}); });
  // The capture reads the same screen rectangle the photo was just drawn into.
  task.GetPhoto().CaptureImage({30, 30, 60, 40});
  const std::shared_ptr<aImage> before = task.GetPhoto().GetImage();
  ASSERT_NE(before, nullptr);
  auto saved = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { task.Serialize(unit); });

  CPhotoTask loaded = loadTask(room, "Photo1");
  loaded.Serialize(*saved);
  saved->endOperation();
  const std::shared_ptr<aImage> after = loaded.GetPhoto().GetImage();
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->getWidth(), 60);
  ASSERT_EQ(after->getHeight(), 40);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) differing += before->getPixel(x, y) != after->getPixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(after->getPixel(10, 10), photo_test::kBoat);
  EXPECT_EQ(after->getPixel(5, 5), photo_test::kSea);
}
