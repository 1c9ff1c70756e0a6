/*
 * Tests CAnimManager, which reads animation sections from ini files into aAnim objects and cuts
 * their frames from an image held by an aImageManager. Each animation is keyed by its name
 * together with the group prefix it was loaded under. Before each test the fixture loads one 200 ×
 * 140 sheet under room1 and room2. Each ini is then written under a fresh name. The tests cover
 * frame layout across the sheet, defaults, letter case, duplicates, unloading, logging of bad or
 * missing sections, a zero speed and the load queue. A manager built without an image manager only
 * logs that it is not initialized and loads nothing.
 */
#include <gtest/gtest.h>

#include "game/resources/AnimManager.h"
#include "ox2k/gfx/a_imageManager.h"
#include "res_fixture.h"

namespace res_test {
namespace {

class AnimManagerTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    images = res->GetImageManager();
    anims = res->GetAnimManager();
    // A sheet 200 pixels wide, filed under the groups room1 and room2.
    pngFile("sheet.png", 200, 140);
    // The sheet is filed under both groups, so an animation loaded with either prefix finds its
    // TextureName "sheet".
    for (const char* group : {"room1", "room2"}) images->AddFileToTask(dir.path(), "sheet.png 8888 8888", group, "");
    images->LoadAllTasks();
  }
  // Files get new names: the manager reuses the file it read last when the name is the same.
  std::string ini(const std::string& body) { return text("anims" + std::to_string(++files) + ".ini", body); }
  // Gathers every frame's top-left corner in frame order, so a whole layout is checked in one
  // expectation.
  static std::vector<std::pair<int, int>> corners(const aAnim& anim) {
    std::vector<std::pair<int, int>> out;
    for (uint16_t i = 0; i < anim.getFrameCount(); ++i)
      out.emplace_back(anim.getFrame(i)->rect.x, anim.getFrame(i)->rect.y);
    return out;
  }

  int files = 0;
  aImageManager* images = nullptr;
  CAnimManager* anims = nullptr;
};

TEST_F(AnimManagerTest, FramesRunAlongTheImageAndWrapToTheFirstX) {
  struct Case {
    const char* rect;
    std::vector<std::pair<int, int>> frames;
  };
  // Frames step right by width plus PixelsStep (64 + 2 = 66). When the next x would put a frame's
  // right edge past 200, the frame wraps to the first x one step lower. Starting at x 10, the
  // third frame would sit at 142 and end at 206, so it lands at (10, 86) instead.
  const Case cases[] = {
      {"0 0 64 64", {{0, 0}, {66, 0}, {132, 0}, {0, 66}, {66, 66}}},
      {"10 20 64 64", {{10, 20}, {76, 20}, {10, 86}, {76, 86}, {10, 152}}},
  };
  for (const Case& c : cases) {
    // Without this the second case's "walk" would be refused as a duplicate of the first.
    anims->UnloadAll();
    anims->LoadFile(ini(std::string("[walk]\nTextureName = sheet\nRectFirstSprite = ") + c.rect +
                        "\nFramesCount = 5\nPixelsStep = 2\n"),
                    "room1");
    const aAnim* anim = anims->GetAnimation("walk", "room1");
    ASSERT_NE(anim, nullptr) << c.rect;
    EXPECT_EQ(corners(*anim), c.frames) << c.rect;
    EXPECT_EQ(anim->getFrame(0)->rect.width, 64);
    EXPECT_EQ(anim->getFrame(0)->duration, 1);
  }
}

TEST_F(AnimManagerTest, AbsentKeysTakeTheirDefaults) {
  anims->LoadFile(ini("[idle]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 3\n"), "room1");
  const aAnim* anim = anims->GetAnimation("idle", "room1");
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->getFrameTime(), 0.025f);
  EXPECT_EQ(anim->getDefaultFlags(), 1);
  EXPECT_EQ(anim->getFlags(), 1);
  EXPECT_FALSE(anim->isStopped());
  EXPECT_EQ(anim->getCurrentFrame(), 0);
  // Without PixelsStep the frames touch, 10 pixels apart, so the default step is 0.
  EXPECT_EQ(corners(*anim), (std::vector<std::pair<int, int>>{{0, 0}, {10, 0}, {20, 0}}));
}

TEST_F(AnimManagerTest, KeysIgnoreLetterCaseAndCarryThePrefix) {
  const std::string file = ini("[walk]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 1\n"
                               "[run]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 2\n");
  anims->LoadFile(file, "room1");
  anims->LoadFile(file, "room2");
  // Lookups ignore letter case in both name and prefix. Loading one file under two prefixes stores
  // separate objects, four in all.
  EXPECT_TRUE(anims->IsAnimationLoaded("WALK", "ROOM1"));
  EXPECT_TRUE(anims->IsAnimationLoaded("walk", "room2"));
  // An empty prefix matches neither room, since the prefix is part of the key.
  EXPECT_FALSE(anims->IsAnimationLoaded("walk", ""));
  EXPECT_NE(anims->GetAnimation("walk", "room1"), anims->GetAnimation("walk", "room2"));
  EXPECT_EQ(anims->GetAnimations().size(), 4u);

  // Reloading under the same prefix logs each clash once and keeps the stored count at 4.
  anims->LoadFile(file, "room1");
  EXPECT_EQ(log->countLines("AnimManager. Animation with name \"walk:room1\" already exist!"), 1u);
  EXPECT_EQ(log->countLines("AnimManager. Animation with name \"run:room1\" already exist!"), 1u);
  EXPECT_EQ(anims->GetAnimations().size(), 4u);

  // Unloading removes only this file's keys under room1; the room2 copies stay.
  anims->UnloadFile(file, "room1");
  EXPECT_FALSE(anims->IsAnimationLoaded("walk", "room1"));
  EXPECT_TRUE(anims->IsAnimationLoaded("walk", "room2"));
  anims->UnloadFile(file, "room1");  // absent keys are passed over
  EXPECT_EQ(anims->GetAnimations().size(), 2u);
}

TEST_F(AnimManagerTest, MissingAnimationsAreLoggedWithTheirPrefix) {
  EXPECT_EQ(anims->GetAnimation("ghost", "room1"), nullptr);
  EXPECT_TRUE(log->hasLine("AnimManager. Cannot find animation: ghost : room1"));
  EXPECT_EQ(anims->GetAnimation("ghost", ""), nullptr);
  EXPECT_TRUE(log->hasLine("AnimManager. Cannot find animation: ghost"));
}

TEST_F(AnimManagerTest, BadSectionsAreSkippedAndTheRestLoads) {
  anims->LoadFile(ini("[noimage]\nTextureName = nothing\nRectFirstSprite = 0 0 10 10\nFramesCount = 1\n"
                      "[norect]\nTextureName = sheet\nFramesCount = 1\n"
                      "[short]\nTextureName = sheet\nRectFirstSprite = 0 0 10\nFramesCount = 1\n"
                      "[good]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 1\n"),
                  "room1");
  // Each bad section is logged and skipped: an unknown texture, a missing RectFirstSprite, and a
  // rect of three numbers. Only "good" is stored.
  EXPECT_TRUE(log->contains("aImageManager. Cannot find image: nothing"));
  EXPECT_TRUE(log->hasLine("aOptionsFile. Cannot find key \"RectFirstSprite\" in current section!"));
  EXPECT_TRUE(log->hasLine("AnimManager. Animation \"norect\" has no RectFirstSprite of four numbers!"));
  EXPECT_TRUE(log->hasLine("AnimManager. Animation \"short\" has no RectFirstSprite of four numbers!"));
  EXPECT_EQ(anims->GetAnimations().size(), 1u);
  EXPECT_TRUE(anims->IsAnimationLoaded("good", "room1"));
}

TEST_F(AnimManagerTest, ASpeedNotAboveZeroIsLoggedAndPlaysOneTickPerUpdate) {
  anims->LoadFile(ini("[fast]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 3\nAnimSpeed = 0\n"),
                  "room1");
  // A speed of 0 is reported by a log line containing "t>0". The frame time then stays 0, and each
  // update advances exactly one frame whatever its dt: 0.5 goes to frame 1, 0.0 to frame 2, and
  // 1.0 wraps to frame 0.
  EXPECT_TRUE(log->contains("t>0"));
  aAnim* anim = anims->GetAnimation("fast", "room1");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->getFrameTime(), 0.0f);
  anim->update(0.5f);
  EXPECT_EQ(anim->getCurrentFrame(), 1);
  anim->update(0.0f);
  EXPECT_EQ(anim->getCurrentFrame(), 2);
  anim->update(1.0f);
  EXPECT_EQ(anim->getCurrentFrame(), 0);  // loops
}

TEST_F(AnimManagerTest, QueuedFilesLoadTogetherAndTheQueueEmpties) {
  const std::string file = ini("[walk]\nTextureName = sheet\nRectFirstSprite = 0 0 10 10\nFramesCount = 1\n");
  // Queued files are not read until LoadQueuedFiles, so nothing is stored yet below.
  anims->AddFileToQueue(file, "room1");
  anims->AddFileToQueue(file, "room2");
  EXPECT_TRUE(anims->GetAnimations().empty());
  anims->LoadQueuedFiles();
  EXPECT_TRUE(anims->IsAnimationLoaded("walk", "room1"));
  EXPECT_TRUE(anims->IsAnimationLoaded("walk", "room2"));
  EXPECT_TRUE(anims->GetQueue().empty());
  anims->AddFileToQueue(file, "room3");
  // ClearQueue drops the room3 entry, so the following load has nothing to read.
  anims->ClearQueue();
  anims->LoadQueuedFiles();
  EXPECT_FALSE(anims->IsAnimationLoaded("walk", "room3"));
}

TEST(AnimManager, WithoutImageManagerLoadsNothing) {
  testing_support::LogCapture log;
  CAnimManager anims;
  anims.LoadFile("nothing.ini", "");
  EXPECT_TRUE(log.hasLine("CAnimManager. Class Not Initialized!"));
  EXPECT_TRUE(anims.GetAnimations().empty());
}

}  // namespace
}  // namespace res_test
