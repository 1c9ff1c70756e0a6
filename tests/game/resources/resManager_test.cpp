/*
 * Tests CResManager: cost estimates by file extension, the managers it owns and its singleton,
 * batch loading in steps, clearing and unloading, text lookup and the drawing of coloured
 * rectangles. A batch starts with BeginLoading, which sums the cost of every queued task. LoadStep
 * calls then load tasks until IsLoadingFinished, and progress is the loaded cost divided by that
 * total. In timing tests, a manual clock and a load callback that pushes it forward let each step
 * stop after a known task.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/resources/AnimManager.h"
#include "game/resources/ParticleManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_soundManager.h"
#include "platform/clock.h"
#include "res_fixture.h"

namespace res_test {
namespace {

// Each load moves the manual clock past the step budget, so a step stops after the task it must load.
void slowLoad(const void*) { plat::advanceManualClock(200ull * 1000 * 1000); }

// Switches to the manual clock for as long as it lives and back when it is destroyed, so later
// tests run on the real clock again.
class ManualClock {
 public:
  ManualClock() { plat::useManualClock(true); }
  ~ManualClock() { plat::useManualClock(false); }
};

TEST_F(ResTest, ExtensionCostsFollowTheTableAndUnlistedExtensionsCostTheirSize) {
  struct Case {
    aBaseManager* manager;
    const char* file;
    float cost;
  };
  const std::string tenBytes = "0123456789";
  // Every file is ten bytes long, so a listed extension gives its table value in kilobytes. A .tga
  // for images and a .txt for particles fall back to their byte count, 10.
  const Case cases[] = {
      {res->GetImageManager(), "a.png", 15.230181f * 1024},  {res->GetImageManager(), "a.jpg", 40.593037f * 1024},
      {res->GetImageManager(), "a.jng", 126.943245f * 1024}, {res->GetImageManager(), "a.bmp", 17.62885f * 1024},
      {res->GetImageManager(), "a.tga", 10.0f},              {res->GetSoundManager(), "a.ogg", 90.618645f * 1024},
      {res->GetSoundManager(), "a.mp3", 38.64535f * 1024},   {res->GetSoundManager(), "a.wav", 2.711985f * 1024},
      {res->GetMusicManager(), "a.ogg", 8.430028f * 1024},   {res->GetMusicManager(), "a.mp3", 1024.0f},
      {res->GetMusicManager(), "a.wav", 2.622646f * 1024},   {res->GetParticleManager(), "a.psys", 1024.0f},
      {res->GetParticleManager(), "a.txt", 10.0f},
  };
  for (const Case& c : cases) {
    // The same name is rewritten for each manager; the content is always the same ten bytes.
    text(c.file, tenBytes);
    EXPECT_FLOAT_EQ(c.manager->GetFileWeight(dir.file(c.file)), c.cost) << c.file;
  }
}

TEST_F(ResTest, AccessorsGiveTheOwnedManagersAndTheSingletonIsSet) {
  EXPECT_EQ(CResManager::getSingleton(), res.get());
  EXPECT_NE(res->GetImageManager(), nullptr);
  EXPECT_NE(res->GetSoundManager(), nullptr);
  EXPECT_NE(res->GetLocaleServer(), nullptr);
  EXPECT_NE(res->GetMusicManager(), nullptr);
  EXPECT_NE(res->GetParticleManager(), nullptr);
  EXPECT_NE(res->GetAnimManager(), nullptr);
  EXPECT_NE(res->GetAdvAnimManager(), nullptr);
  // The advanced animation manager draws on the same image manager rather than one of its own.
  EXPECT_EQ(res->GetAdvAnimManager()->GetImageManager(), res->GetImageManager());
  // No batch has begun, so loading is not reported finished.
  EXPECT_FALSE(res->IsLoadingFinished());
  res.reset();
  EXPECT_EQ(CResManager::getSingleton(), nullptr);
  // Asking for the singleton after the manager is destroyed gives null and leaves this text in the
  // log.
  EXPECT_TRUE(log->contains("aSingleton<class CResManager>::getSingleton: ms_Singleton"));
}

TEST_F(ResTest, NothingQueuedFinishesInTheFirstStepWithParticlesAndAnimations) {
  text("fire.psys", "fps 30\n");
  pngFile("strip.png", 64, 16);
  // The strip is loaded beforehand because the animation names "strip" as its texture.
  res->GetImageManager()->AddFileToTask(dir.path(), "strip.png 8888 8888", "", "");
  res->GetImageManager()->LoadAllTasks();
  text("anims.ini", "[walk]\nTextureName = strip\nRectFirstSprite = 0 0 16 16\nFramesCount = 4\n");
  // Clearing empties the image queue, so the batch holds no task that has a cost.
  res->ClearTasks();
  res->GetParticleManager()->AddFileToTask(dir.path(), "fire", "", "");
  res->GetAnimManager()->AddFileToQueue(dir.file("anims.ini"), "");

  res->BeginLoading();
  // Particles and animations add nothing to the total cost, so it stays 0.
  EXPECT_EQ(res->GetTotalCost(), 0.0f);
  EXPECT_EQ(res->GetLoadingProgress(), 0.0f);
  res->LoadStep();
  EXPECT_TRUE(res->IsLoadingFinished());
  EXPECT_TRUE(res->GetParticleManager()->IsParticleLoaded("fire", ""));
  EXPECT_TRUE(res->GetAnimManager()->IsAnimationLoaded("walk", ""));
  EXPECT_TRUE(res->GetAnimManager()->GetQueue().empty());
  EXPECT_EQ(res->GetLoadingProgress(), 1.0f);
  // With a total of 0, progress is reported as 1 instead of the NaN that 0/0 would give.
  EXPECT_FALSE(std::isnan(res->GetLoadingProgress()));
}

TEST_F(ResTest, MusicLoadsFirstWhileTheProgressMovesByImageCosts) {
  ManualClock clock;
  pngFile("a.png", 40, 40);
  pngFile("b.png", 40, 40);
  wav("theme.wav", 200);
  aImageManager* images = res->GetImageManager();
  aMusicManager* music = res->GetMusicManager();
  images->AddFileToTask(dir.path(), "a.png 8888 8888", "", "");
  images->AddFileToTask(dir.path(), "b.png 8888 8888", "", "");
  music->AddFileToTask(dir.path(), "theme.wav", "", "");
  // Every image or music load pushes the clock 200 ms, so each step ends right after a load.
  images->SetLoadCallback(&slowLoad);
  music->SetLoadCallback(&slowLoad);
  const float costA = images->GetFileWeight(dir.file("a.png"));
  const float costB = images->GetFileWeight(dir.file("b.png"));
  const float costMusic = music->GetFileWeight(dir.file("theme.wav"));

  res->BeginLoading();
  // The total is the sum of every queued task across the image and music managers.
  EXPECT_FLOAT_EQ(res->GetTotalCost(), costA + costB + costMusic);
  // The music takes the first cost (image a's); the images' step then loads at least one task, which
  // takes the second (image b's), and the clock stops the step.
  res->LoadStep();
  EXPECT_EQ(music->GetTrackCount(), 1u);
  EXPECT_TRUE(images->HasImage("a"));
  EXPECT_FALSE(images->HasImage("b"));
  EXPECT_FALSE(res->IsLoadingFinished());
  // The progress counts two images' worth of cost even though only one image is loaded.
  EXPECT_FLOAT_EQ(res->GetLoadingProgress(), (costA + costB) / res->GetTotalCost());

  res->LoadStep();
  EXPECT_TRUE(images->HasImage("b"));
  EXPECT_TRUE(res->IsLoadingFinished());
  // The loaded cost catches up with the total exactly when the batch finishes.
  EXPECT_FLOAT_EQ(res->GetLoadedCost(), res->GetTotalCost());
  EXPECT_FLOAT_EQ(res->GetLoadingProgress(), 1.0f);
}

TEST_F(ResTest, StepsLoadImagesThenSoundsUntilTheBatchFinishes) {
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    pngFile(name, 8, 8);
    res->GetImageManager()->AddFileToTask(dir.path(), std::string(name) + " 8888 8888", "", "");
  }
  wav("click.wav");
  res->GetSoundManager()->AddFileToTask(dir.path(), "click.wav {Volume=0.5}", "", "~SFX~");
  res->BeginLoading();
  int steps = 0;
  // The cap of 10 steps makes a stalled batch fail the test instead of hanging it.
  while (!res->IsLoadingFinished() && steps < 10) {
    res->LoadStep();
    ++steps;
    EXPECT_LE(res->GetLoadingProgress(), 1.0f);
  }
  EXPECT_TRUE(res->IsLoadingFinished());
  EXPECT_EQ(res->GetImageManager()->GetImages().size(), 3u);
  EXPECT_TRUE(res->GetSoundManager()->IsSoundLoaded("click", ""));
  EXPECT_FLOAT_EQ(res->GetLoadingProgress(), 1.0f);
}

TEST_F(ResTest, AStepAfterFinishingLoadsNothingAndKeepsTheFlag) {
  pngFile("a.png", 8, 8);
  res->GetImageManager()->AddFileToTask(dir.path(), "a.png 8888 8888", "", "");
  res->BeginLoading();
  res->LoadStep();
  ASSERT_TRUE(res->IsLoadingFinished());
  const float loaded = res->GetLoadedCost();
  res->GetImageManager()->Unload("a", "");
  // Once finished, a step does not load the unloaded image again, and the loaded cost stays the
  // same.
  res->LoadStep();
  EXPECT_TRUE(res->IsLoadingFinished());
  EXPECT_FALSE(res->GetImageManager()->HasImage("a"));
  EXPECT_EQ(res->GetLoadedCost(), loaded);
}

TEST_F(ResTest, ANewBatchRestartsTasksStillQueued) {
  pngFile("a.png", 8, 8);
  res->GetImageManager()->AddFileToTask(dir.path(), "a.png 8888 8888", "", "");
  res->BeginLoading();
  res->LoadStep();
  res->GetImageManager()->Unload("a", "");
  // The loaded task is still queued, so a new batch counts its cost again and loads the image
  // again.
  res->BeginLoading();
  EXPECT_FALSE(res->IsLoadingFinished());
  EXPECT_GT(res->GetTotalCost(), 0.0f);
  res->LoadStep();
  EXPECT_TRUE(res->GetImageManager()->HasImage("a"));
}

TEST_F(ResTest, ClearTasksKeepsWhatLoadedAndDropsTheQueues) {
  pngFile("a.png", 8, 8);
  pngFile("b.png", 8, 8);
  res->GetImageManager()->AddFileToTask(dir.path(), "a.png 8888 8888", "", "");
  res->BeginLoading();
  res->LoadStep();
  res->GetImageManager()->AddFileToTask(dir.path(), "b.png 8888 8888", "", "");
  res->GetParticleManager()->AddFileToTask(dir.path(), "fire", "", "");
  // anims.ini is never written; it is only queued so that clearing has an entry to drop.
  res->GetAnimManager()->AddFileToQueue(dir.file("anims.ini"), "room1");
  res->ClearTasks();
  EXPECT_TRUE(res->GetImageManager()->HasImage("a"));
  EXPECT_TRUE(res->GetImageManager()->GetTasks().empty());
  EXPECT_TRUE(res->GetParticleManager()->GetTasks().empty());
  EXPECT_TRUE(res->GetAnimManager()->GetQueue().empty());
  res->BeginLoading();
  res->LoadStep();
  // The dropped task for b is gone, so the new batch does not load it.
  EXPECT_FALSE(res->GetImageManager()->HasImage("b"));
}

TEST_F(ResTest, UnloadAllReleasesResourcesButKeepsTheTexts) {
  pngFile("a.png", 16, 16);
  wav("click.wav");
  wav("theme.wav");
  text("fire.psys", "fps 30\n");
  text("anims.ini", "[walk]\nTextureName = a\nRectFirstSprite = 0 0 8 8\nFramesCount = 2\n");
  text("Main.txt", "app_name \"Demo\"\n");
  res->GetImageManager()->AddFileToTask(dir.path(), "a.png 8888 8888", "", "");
  res->GetSoundManager()->AddFileToTask(dir.path(), "click.wav {Volume=1}", "", "~SFX~");
  res->GetMusicManager()->AddFileToTask(dir.path(), "theme.wav", "", "");
  res->GetParticleManager()->AddFileToTask(dir.path(), "fire", "", "");
  res->GetAnimManager()->AddFileToQueue(dir.file("anims.ini"), "");
  res->GetLocaleServer()->loadFile(dir.file("Main.txt"));
  res->BeginLoading();
  while (!res->IsLoadingFinished()) res->LoadStep();
  ASSERT_TRUE(res->GetAnimManager()->IsAnimationLoaded("walk", ""));
  ASSERT_EQ(res->GetMusicManager()->GetTrackCount(), 1u);

  res->UnloadAll();
  EXPECT_TRUE(res->GetImageManager()->GetImages().empty());
  EXPECT_EQ(res->GetSoundManager()->GetSoundCount(), 0u);
  EXPECT_EQ(res->GetMusicManager()->GetTrackCount(), 0u);
  EXPECT_TRUE(res->GetParticleManager()->GetParticles().empty());
  EXPECT_TRUE(res->GetAnimManager()->GetAnimations().empty());
  // UnloadAll releases pictures, sounds, music, particles and animations, but the loaded texts
  // still answer.
  EXPECT_EQ(res->GetString("app_name"), L"Demo");
}

TEST_F(ResTest, GetStringReadsTheTextTablesAndLogsAMissingId) {
  text("Main.txt", "hello \"Hi\"\n");
  res->GetLocaleServer()->loadFile(dir.file("Main.txt"), "menu");
  EXPECT_EQ(res->GetString("hello", "menu"), L"Hi");
  // An unknown id gives an empty string and logs the id with its group.
  EXPECT_EQ(res->GetString("nothing", "menu"), L"");
  EXPECT_TRUE(log->contains("aLocaleServer. String [") && log->contains("nothing] not found"));
}

TEST_F(ResTest, DrawColorRectScalesTheSizeAndKeepsTheCentreAtAngleZero) {
  const plat::Vec2 scale{2.0f, 0.5f};
  const plat::Vec2 centre{50.0f, 20.0f};
  frame([&] { res->DrawColorRect({10, 30}, 100, 40, 0xFF00FF00, &scale); });
  // A scale of (2, 0.5) turns 100 × 40 into 200 × 20, starting at the given position.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 30, 200, 20}));
  EXPECT_EQ(pixel(50, 40), 0xFF00FF00u);
  frame([&] { res->DrawColorRectWH({10, 30}, 100u, 40u, 0xFF00FF00, &scale, 0.0f, &centre); });
  // At angle 0 the given centre has no effect, so the rectangle is the same as without it.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 30, 200, 20}));
}

TEST_F(ResTest, DrawColorRectTurnsAboutACentreGivenInPixels) {
  // A half turn about the rectangle's own top-left corner puts it above and left of the position.
  const plat::Vec2 corner{0.0f, 0.0f};
  frame([&] { res->DrawColorRect({100, 100}, 40, 20, 0xFFFFFFFF, nullptr, float(M_PI), &corner); });
  // The half turn maps the corner (100, 100) to the far side, covering x 60 to 100 and y 80 to
  // 100.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{60, 80, 40, 20}));
  // About its middle given in pixels (20, 10), it stays in place.
  const plat::Vec2 middle{20.0f, 10.0f};
  frame([&] { res->DrawColorRect({100, 100}, 40, 20, 0xFFFFFFFF, nullptr, float(M_PI), &middle); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{100, 100, 40, 20}));
}

TEST_F(ResTest, DrawColorRectInRectReadsASignedX) {
  frame([&] { res->DrawColorRectInRect(aRect(-5, 10, 30, 20), 0xFFFF0000); });
  // x = -5 with width 30 is clipped at the screen's left edge, leaving 25 pixels from 0.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{0, 10, 25, 20}));
}

}  // namespace
}  // namespace res_test
