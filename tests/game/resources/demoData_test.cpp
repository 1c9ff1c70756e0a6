/*
 * Runs the game's start-up loading batch over the demo data folder. Images, particles, sounds, the
 * music playlist and animations are queued, and the batch is stepped until it finishes. A few
 * named resources are then spot-checked, and the auto particle list is loaded on its own. Finally
 * the captured log must hold none of the fault words, which shows that every list resolved through
 * the path assigns.
 */
#include <gtest/gtest.h>

#include "game/resources/AnimManager.h"
#include "game/resources/AutoParticles.h"
#include "game/resources/ParticleManager.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_soundManager.h"
#include "res_fixture.h"

namespace res_test {
namespace {

// The start-up batch over the demo data: every list the game queues loads without a resource error.
TEST_F(ResTest, TheDemoStartUpListsLoadWithoutErrors) {
  // The later assigns are written in terms of "gamedata:", and every list path below resolves
  // through one of these prefixes.
  aFileServer& fs = app.fileServer();
  fs.setAssign("gamedata", testing_support::demoDataDir() + "GameData/");
  fs.setAssign("images", "gamedata:Images/");
  fs.setAssign("sounds", "gamedata:Sounds/");
  fs.setAssign("music", "gamedata:Music/");
  fs.setAssign("particles", "gamedata:Particles/");

  log.reset();  // only what follows counts
  log = std::make_unique<testing_support::LogCapture>();
  // Drops whatever the fixture loaded or queued, so only the demo lists take part in the batch.
  res->UnloadAll();
  res->ClearTasks();
  res->GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles", "");
  res->GetImageManager()->AddListToTask("images:_images.list", "", "");
  res->GetImageManager()->AddListToTask("gamedata:Anims/Frames/_images.list", "demo", "");
  res->GetParticleManager()->AddListToTask("particles:_particles.list", "", "");
  res->GetSoundManager()->AddListToTask("sounds:_sounds.list", "", "~SFX~");
  res->GetMusicManager()->AddListToTask("music:playlist.txt", "", "");
  res->GetAnimManager()->AddFileToQueue("gamedata:Anims/Frames/animations.ini", "demo");
  res->BeginLoading();
  // The 200-step cap keeps a stalled load from looping forever; the assert below then fails
  // instead.
  for (int steps = 0; !res->IsLoadingFinished() && steps < 200; ++steps) res->LoadStep();
  ASSERT_TRUE(res->IsLoadingFinished());

  EXPECT_TRUE(res->GetImageManager()->HasImage("bad_use_item"));
  EXPECT_TRUE(res->GetImageManager()->HasImage("star"));
  for (const char* sound : {"object_click_bad", "object_click_good", "dialog_show", "show_hint", "multiclick"})
    EXPECT_TRUE(res->GetSoundManager()->IsSoundLoaded(sound, "")) << sound;
  aParticleSystem* stars = res->GetParticle("MagicStars", "");
  ASSERT_NE(stars, nullptr);
  EXPECT_TRUE(stars->hasTexture());
  const aAnim* walker = res->GetAnimManager()->GetAnimation("walker", "demo");
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->getFrameCount(), 5);
  EXPECT_EQ(walker->getFrame(3)->rect.y, 66);

  CAutoParticles autos;
  ASSERT_TRUE(autos.Load("particles:_auto_particles.list", res->GetImageManager(), "particles", true));
  EXPECT_EQ(autos.GetItems().size(), 2u);

  res->GetSoundManager()->GetSound("no_such_sound", "");  // proves the capture reads this batch
  const std::string text = log->text();
  EXPECT_NE(text.find("no_such_sound"), std::string::npos);
  // These are substring searches over the whole capture, so any line containing one of the words
  // fails the test, and the message prints the full log.
  for (const char* fault : {"Error", "Cannot find image", "Cannot open", "already", "not found", "Not Initialized"})
    EXPECT_EQ(text.find(fault), std::string::npos) << fault << " in:\n" << text;
}

}  // namespace
}  // namespace res_test
