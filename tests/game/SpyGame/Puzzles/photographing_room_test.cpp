// The photographing room: the photo sequence from its start conditions to the win marker, the paper
// photo, the hint frame, leaving, the save block; and the snowy walk's secret after the sixth bird.
#include <gtest/gtest.h>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"
#include "game/SpyGame/Rooms/Puzzles/SnowyWalk.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "puzzle_fixture.h"
#include "support/test_support.h"

namespace {

using room_test::RoomFiles;

class Quay : public CMirt1Room {
 public:
  using CMirt1Room::m_flyingItems;
  using CMirt1Room::m_phase;
};

class Pier : public CSnowyWalk {
 public:
  using CSnowyWalk::FlushCollectedItems;
};

constexpr uint32_t kBlue = 0xFF0000C0;
constexpr uint32_t kGreen = 0xFF00C000;
constexpr uint32_t kBackGrey = 0xFF404040;

// A blue scene with a green mark in its middle, the start item, two hidden objects (one tall) and,
// when asked, a photo-now item; the camera aims at the middle from the top-left corner and ends tilted.
RoomFiles quayFiles(const std::string& extra = "", bool withWin = false) {
  RoomFiles files;
  files.roomIni = "[Room]\nRoomSize = 256 192\n";
  const auto add = [&](const std::string& name, int x, int y, const plat::Image& image) {
    files.layout += name + " {X=" + std::to_string(x) + ", Y=" + std::to_string(y) + "}\n";
    files.pictures.emplace_back(name, image);
  };
  add("BACK", 0, 0, room_test::RoomTest::solid(256, 192, kBlue));
  add("MARK", 120, 90, room_test::RoomTest::solid(16, 16, kGreen));
  add("START", 5, 5, room_test::RoomTest::solid(10, 10, 0xFFFF0000));
  add("NOW", 30, 5, room_test::RoomTest::solid(10, 10, 0xFFFF00FF));
  add("coin", 200, 150, room_test::RoomTest::solid(30, 20, 0xFFFFFF00));
  add("tall", 60, 120, room_test::RoomTest::solid(10, 30, 0xFF00FFFF));
  if (withWin) add("ROOM_WIN", 0, 0, room_test::RoomTest::solid(4, 4, 0xFFFFFFFF));
  files.extItems = "[COIN]\nIsISpyItem=1\n[TALL]\nIsISpyItem=1\n";
  files.ext = "[Photographing]\nItem_StartFocusing=START\nViewFinderRect=98 66 60 60\nStartFinderCoord=0 0\n"
              "FinderMoveTime=0.5\nPhotographingAngle=0.1\n" +
              extra;
  return files;
}

template <class Room>
class PhotoTest : public puzzle_test::PuzzleTest<Room> {
 protected:
  using Base = puzzle_test::PuzzleTest<Room>;
  void SetUp() override {
    Base::SetUp();
    this->listenTo({"camera_sound", "show_hint"});
    this->commonImage("photo_back", this->solidPicture(8, 8, kBackGrey));
    this->commonImage("photo_galley", this->solidPicture(6, 6, 0xFF800000));
  }

  // The room entered with Anna's script for it, the start item hidden, over the whole screen.
  Room& play(const std::string& name, const RoomFiles& files, const std::string& script) {
    this->personagesOf("Anna");
    Room& room = this->template ready<Room>(name, files, this->dialogs.get());
    this->text(name + "/Anna.ai", script);
    this->personages.GetPersonage("Anna")->LoadRoomAiData(this->folder(name), name);
    this->personages.Reset(false);  // the room's task lists from the script
    room.SetPos({0.0f, 0.0f});
    room.Enter(nullptr);
    if (CSpyItem* start = room.GetItemManager().GetItem("START")) start->SetVisible(false);
    return room;
  }
  // One frame of dt: the update with the mouse in a corner (clicking when asked), then the room drawn.
  void step(Room& room, float dt, bool press = false) {
    testing_support::pointMouse(*this->input, 250, 190, press, 256, 192);
    room.FrameMove(dt, false);
    this->frame([&] { room.Render(); });
  }
  // Frames of dt until the phase differs from the given one; false when it never did.
  bool runPhase(Room& room, int32_t phase, float dt = 0.05f) {
    for (int i = 0; i < 1000 && room.GetPhase() == phase; ++i) step(room, dt);
    return room.GetPhase() != phase;
  }
  bool visible(Room& room, const std::string& name) { return room.GetItemManager().GetItem(name)->IsVisible(); }
};

using PhotographingRoomTest = PhotoTest<Quay>;

const char* const kScript = "[ROOM]\nMustPickItems=COIN, TALL\n";

TEST_F(PhotographingRoomTest, RegistersUnderItsClassName) {
  EXPECT_TRUE(IsRoomClassRegistered("Mirt1Room"));
  EXPECT_TRUE(IsRoomClassRegistered("SnowyWalk"));
  EXPECT_EQ(CreateRoomOfClass("SnowyWalk")->GetClassName(), "SnowyWalk");
}

TEST_F(PhotographingRoomTest, StartItemRunsThePhotoToThePaperAndTheWin) {
  Quay& room = play("Quay", quayFiles(), kScript);
  EXPECT_FALSE(visible(room, "ROOM_WIN"));
  for (int i = 0; i < 5; ++i) step(room, 0.05f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePlay);

  room.GetItemManager().GetItem("START")->SetVisible(true);
  step(room, 0.05f);
  ASSERT_EQ(room.GetPhase(), CMirt1Room::PhaseAiming);
  EXPECT_EQ(room.GetMainFinder().GetState(), CViewFinder::Started);
  room.TakeClickedFlag();
  step(room, 0.05f);
  EXPECT_TRUE(room.TakeClickedFlag());  // no bad clicks are counted while the camera works

  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhaseShot);
  EXPECT_TRUE(playing("camera_sound"));
  EXPECT_FLOAT_EQ(room.GetMainFinder().GetAngle(), 0.1f);
  const std::shared_ptr<aImage> photo = room.GetMainFinder().GetPhoto();
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->getWidth(), 60);
  EXPECT_EQ(photo->getPixel(30, 30), kGreen);  // the mark in the middle of the frame
  EXPECT_EQ(photo->getPixel(5, 5), kBlue);

  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseShot));
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePhotoShown);
  EXPECT_FLOAT_EQ(room.GetPhotoTimer(), 1.5f);  // the update that ended the flash counts no time
  step(room, 0.0f);
  // The paper: the tiled back picture around it, grey paper around a white field tilted by the final
  // angle, the photo in it.
  EXPECT_EQ(pixel(2, 2), kBackGrey);
  const aRect paper = room.GetPaperRect();
  EXPECT_EQ(paper, aRect(98 - 6 - 12, 66 - 6 - 12, 60 + 12 + 24, 60 + 12 + 24));
  EXPECT_EQ(pixel(paper.x + 4, paper.y + 20), 0xFFD0D0D0u);
  EXPECT_EQ(pixel(128, 96), kGreen);
  EXPECT_EQ(pixel(93, 61), 0xFFFFFFFFu);  // a corner of the field outside the tilted frame
  // The tilted frame lies inside the straight photo: the middle of each of the photo's edges (98, 66,
  // 60 x 60) is white field, never picture.
  for (const auto& [x, y] : {std::pair{98, 96}, std::pair{157, 96}, std::pair{128, 66}, std::pair{128, 125}})
    EXPECT_EQ(pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
  EXPECT_EQ(pixel(paper.x - 10, paper.y - 10), 0xFF800000u);  // the corner picture

  for (int i = 0; i < 14; ++i) step(room, 0.1f);
  EXPECT_FALSE(visible(room, "ROOM_WIN"));
  step(room, 0.15f);
  EXPECT_TRUE(visible(room, "ROOM_WIN"));
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePhotoShown);
}

TEST_F(PhotographingRoomTest, TheNoteIsWrittenUnderThePhotoWhenItsTextExists) {
  app.fileServer().setAssign("fonts", testing_support::demoDataDir() + "GameData/Language/English/Fonts/");
  GUI::Server gui(res->GetImageManager(), nullptr);
  text("fonts.agui", "fontlist\n{\n  handwriter  fonts:handwriter.ini\n}\n");
  gui.LoadScript(dir.file("fonts.agui"));
  ASSERT_NE(gui.GetFont("handwriter"), nullptr);
  // The paper's band under the photo: how many of its pixels are not plain paper.
  const auto inked = [&] {
    int count = 0;
    for (uint32_t argb : read({84, 150, 88, 28})) count += argb != 0xFFD0D0D0u;
    return count;
  };
  for (const bool withText : {false, true}) {
    SCOPED_TRACE(withText);
    if (withText) {
      const std::string note = "note \"Dawn.\"\n";
      res->GetLocaleServer()->loadText(note.data(), note.size(), "room.txt", "Quay");
    }
    Quay& room = play("Quay", quayFiles("FinishPhotoNoteId=note\n"), kScript);
    room.GetItemManager().GetItem("START")->SetVisible(true);
    step(room, 0.05f);
    ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
    ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseShot));
    step(room, 0.0f);
    // The paper is 40 pixels higher for the note, written or not.
    EXPECT_EQ(room.GetPaperRect().height, 60 + 12 + 24 + 40);
    if (withText)
      EXPECT_GT(inked(), 20);
    else
      EXPECT_EQ(inked(), 0);
  }
}

TEST_F(PhotographingRoomTest, AClickEndsThePhotoFromTheFirstUpdateAfterTheFlash) {
  Quay& room = play("Quay", quayFiles(), kScript);
  room.GetItemManager().GetItem("START")->SetVisible(true);
  step(room, 0.05f);
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
  // Clicks during the flash do nothing.
  while (room.GetPhase() == CMirt1Room::PhaseShot) step(room, 0.05f, true);
  EXPECT_FALSE(visible(room, "ROOM_WIN"));
  step(room, 0.01f, true);
  EXPECT_TRUE(visible(room, "ROOM_WIN"));
  EXPECT_EQ(room.GetPhotoTimer(), 0.0f);
}

TEST_F(PhotographingRoomTest, PhotoAfterTheTaskWaitsForTheLastFlyingItem) {
  Quay& room = play("Quay", quayFiles("PhotoAfterTaskFinished=1\n"), kScript);
  EXPECT_FALSE(room.GetPersonage()->IsISpyListComplete("Quay"));
  ASSERT_TRUE(room.CollectItem(room.GetItemManager().GetItem("COIN"), false));
  ASSERT_TRUE(room.CollectItem(room.GetItemManager().GetItem("TALL"), false));
  step(room, 0.05f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePlay);
  // The start item alone would start it too, but the items still fly.
  room.GetItemManager().GetItem("START")->SetVisible(true);
  for (int i = 0; i < 10; ++i) step(room, 0.1f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePlay);
  EXPECT_FALSE(room.m_flyingItems.empty());
  room.GetItemManager().GetItem("START")->SetVisible(false);
  for (int i = 0; i < 40 && room.GetPhase() == CMirt1Room::PhasePlay; ++i) step(room, 0.1f);
  EXPECT_TRUE(room.m_flyingItems.empty());
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhaseAiming);
  EXPECT_TRUE(room.GetPersonage()->IsISpyListComplete("Quay"));
}

TEST_F(PhotographingRoomTest, ShotWaitsForThePhotoNowItem) {
  Quay& room = play("Quay", quayFiles("Item_PhotoNow=NOW\n"), kScript);
  room.GetItemManager().GetItem("NOW")->SetVisible(false);
  room.GetItemManager().GetItem("START")->SetVisible(true);
  for (int i = 0; i < 300; ++i) step(room, 0.05f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhaseAiming);
  EXPECT_EQ(room.GetMainFinder().GetState(), CViewFinder::Focused);
  room.GetItemManager().GetItem("NOW")->SetVisible(true);
  step(room, 0.05f);
  EXPECT_EQ(room.GetMainFinder().GetState(), CViewFinder::Capturing);
  step(room, 0.05f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhaseShot);
}

TEST_F(PhotographingRoomTest, HintsAreRefusedWhileTheCameraOrAHintFrameRuns) {
  Quay& room = play("Quay", quayFiles(), kScript);
  ASSERT_TRUE(room.CanShowHint());
  room.ShowHintForItem("COIN");
  EXPECT_EQ(room.GetHintItem(), room.GetItemManager().GetItem("COIN"));
  EXPECT_TRUE(playing("show_hint"));
  EXPECT_FALSE(room.CanShowHint());
  // Zoom-in 2/3 s, three small swings, 1 s shown, 1 s fading out: then the hint may come again.
  for (int i = 0; i < 60 && room.GetHintItem(); ++i) step(room, 0.1f);
  EXPECT_EQ(room.GetHintItem(), nullptr);
  EXPECT_EQ(room.GetItemManager().GetItem("COIN")->GetFlashType(), 0);
  EXPECT_TRUE(room.CanShowHint());

  room.GetItemManager().GetItem("START")->SetVisible(true);
  step(room, 0.05f);
  EXPECT_FALSE(room.CanShowHint());
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseShot));
  EXPECT_EQ(room.GetMainFinder().GetState(), CViewFinder::Ended);
  step(room, 0.05f);
  EXPECT_FALSE(room.CanShowHint());
}

TEST_F(PhotographingRoomTest, HintFrameFitsTheItemAndFadesOutWhenItIsCollected) {
  struct Case {
    bool picture;
    const char* item;
    aRect frame;
  };
  // COIN 30 x 20 at (200, 150), TALL 10 x 30 at (60, 120); the hint picture is 20 x 8.
  const Case cases[] = {
      {true, "COIN", aRect(205, 156, 20, 8)},
      {true, "TALL", aRect(61, 125, 8, 20)},
      {false, "COIN", aRect(188, 138, 54, 44)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.picture) commonImage("viewfinder_for_hints", solidPicture(20, 8, 0xFFFFFFFF));
    Quay& room = play(std::string("Quay") + (c.picture ? "P" : "N") + c.item, quayFiles(), kScript);
    room.ShowHintForItem(c.item);
    EXPECT_EQ(room.GetHintFinder().GetFinderRect(), c.frame);
    step(room, 0.05f);
    step(room, 0.05f);
    EXPECT_EQ(room.GetHintFinder().GetState(), CViewFinder::ZoomingIn);
    ASSERT_TRUE(room.CollectItem(room.GetItemManager().GetItem(c.item), false));
    EXPECT_EQ(room.GetHintFinder().GetState(), CViewFinder::Finishing);
    res->GetImageManager()->UnloadAll();
  }
}

TEST_F(PhotographingRoomTest, LeavingWithThePhotoShownDropsThePhoto) {
  Quay& room = play("Quay", quayFiles(), kScript);
  room.GetItemManager().GetItem("START")->SetVisible(true);
  step(room, 0.05f);
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseShot));
  ASSERT_TRUE(room.GetMainFinder().GetPhoto());
  room.Leave();
  EXPECT_FALSE(room.GetMainFinder().GetPhoto());
  room.Enter(nullptr);
  step(room, 0.0f);
  EXPECT_EQ(pixel(128, 96), kBackGrey);
}

TEST_F(PhotographingRoomTest, RoomWinIsMadeOnlyWhenTheRoomHasNone) {
  Quay& plain = play("Quay", quayFiles(), kScript);
  ASSERT_TRUE(plain.GetItemManager().HasItem("ROOM_WIN"));
  EXPECT_EQ(plain.GetItemManager().GetItem("ROOM_WIN")->GetRect().width, 0);
  Quay& own = play("Quay2", quayFiles("", true), kScript);
  EXPECT_EQ(own.GetItemManager().GetItem("ROOM_WIN")->GetRect().width, 4);
}

TEST_F(PhotographingRoomTest, WithoutItsSectionTheRoomNeverStartsAPhoto) {
  RoomFiles files = quayFiles();
  files.ext.clear();
  Quay& room = play("Quay", files, kScript);
  room.GetItemManager().GetItem("START")->SetVisible(true);
  for (int i = 0; i < 20; ++i) step(room, 0.1f);
  EXPECT_EQ(room.GetPhase(), CMirt1Room::PhasePlay);
  EXPECT_EQ(room.GetStartItem(), nullptr);
}

TEST_F(PhotographingRoomTest, SaveInThePhotoPhaseBringsThePhotoBack) {
  Quay& room = play("Quay", quayFiles(), kScript);
  room.GetItemManager().GetItem("START")->SetVisible(true);
  step(room, 0.05f);
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseAiming));
  ASSERT_TRUE(runPhase(room, CMirt1Room::PhaseShot));
  step(room, 0.5f);
  room.ShowHintForItem("COIN");
  auto saved = save(room);
  const std::shared_ptr<aImage> photo = room.GetMainFinder().GetPhoto();

  // The same room made anew.
  Quay& loaded = play("Quay", quayFiles(), kScript);
  ASSERT_EQ(load(loaded, *saved), -1);
  EXPECT_EQ(loaded.GetPhase(), CMirt1Room::PhasePhotoShown);
  EXPECT_FLOAT_EQ(loaded.GetPhotoTimer(), 1.0f);
  EXPECT_EQ(loaded.GetHintItem(), loaded.GetItemManager().GetItem("COIN"));
  const aImage& a = *photo;
  ASSERT_TRUE(loaded.GetMainFinder().GetPhoto());
  const aImage& b = *loaded.GetMainFinder().GetPhoto();
  ASSERT_EQ(b.getWidth(), a.getWidth());
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x) ASSERT_EQ(b.getPixel(x, y), a.getPixel(x, y));
  step(loaded, 0.0f);
  EXPECT_EQ(pixel(128, 96), kGreen);
}

TEST_F(PhotographingRoomTest, SavedPhaseOutsideItsRangeIsRefused) {
  Quay& room = play("Quay", quayFiles(), kScript);
  room.m_phase = 7;
  auto saved = save(room);
  Quay& other = play("Quay", quayFiles(), kScript);
  EXPECT_EQ(load(other, *saved), aSerialize::ErrBadData);
}

using SnowyWalkTest = PhotoTest<Pier>;

TEST_F(SnowyWalkTest, TheSecretShowsAfterExactlySixBirds) {
  RoomFiles files = quayFiles();
  files.ext.clear();
  for (int k = 1; k <= 7; ++k) {
    const std::string name = "birds_" + std::to_string(k);
    files.layout += name + " {X=" + std::to_string(20 * k) + ", Y=40}\n";
    files.pictures.emplace_back(name, solid(10, 10, 0xFF202020));
    files.extItems += "[BIRDS_" + std::to_string(k) + "]\nIsISpyItem=1\n";
  }
  files.layout += "*dv_between_the {X=100, Y=100}\n";
  files.pictures.emplace_back("*dv_between_the", solid(10, 10, 0xFFFFFFFF));
  Pier& pier = play("Pier", files, "[ROOM]\nMustPickItems=BIRDS[7]\n");
  CSpyItem* secret = pier.GetRevealItem();
  ASSERT_NE(secret, nullptr);
  secret->SetVisible(false);
  for (int k = 1; k <= 7; ++k) {
    ASSERT_TRUE(pier.CollectItem(pier.GetItemManager().GetItem("BIRDS_" + std::to_string(k)), false));
    pier.FlushCollectedItems();
    step(pier, 0.02f);
    ASSERT_NE(pier.GetBirdsTask(), nullptr);
    EXPECT_EQ(secret->IsVisible(), k == 6) << k;
    if (k == 6) secret->SetVisible(false);  // the seventh bird shows it no more
  }
}

}  // namespace
