// The resource manager on a 256 × 192 graph server inside a started application, with the sound engine
// on its silent output and small generated files in a temporary folder.
#pragma once
#include <memory>
#include <string>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"
#include "support/test_support.h"
#include "ox2k/gfx/image_fixture.h"
#include "ox2k/sound/a_sound.h"
#include "platform/audio.h"
#include "support/sound_files.h"

namespace res_test {

class ResTest : public gfx_test::ImageTest {
 protected:
  void SetUp() override {
    // Before the first aSound starts the engine: no device (the engine logs its fallback here, before
    // the tests read the log), the clock moves by hand.
    plat::audio::System::useTestOutput(true);
    { aSound warmUp; }
    makeScreen();
    res = std::make_unique<CResManager>();
  }
  void TearDown() override {
    res.reset();
    ImageTest::TearDown();
  }

  // A w × h PNG of one colour in the temporary folder; gives its path.
  std::string pngFile(const std::string& name, uint16_t w, uint16_t h, uint32_t argb = 0xFFFF0000) {
    return png(name, solidPicture(w, h, argb));
  }
  std::string text(const std::string& name, const std::string& body) {
    testing_support::writeFile(dir.file(name), body);
    return dir.file(name);
  }
  std::string wav(const std::string& name, int ms = 100) {
    const std::string path = dir.file(name);
    testing_support::writeSoundFile(path, testing_support::ToneSpec{testing_support::SoundFormat::Wav, 22050, 1, ms,
                                                                   440.0f, 0.5f});
    return path;
  }

  // A two-second tone filed in the common group under that name (once), stopped.
  aSound* commonSound(const std::string& name) {
    aSoundManager* sounds = res->GetSoundManager();
    if (!sounds->IsSoundLoaded(name, "")) {
      wav(name + ".wav", 2000);
      sounds->LoadFile(dir.path(), name + ".wav {Volume=1}", "");
    }
    aSound* made = sounds->GetSound(name, "");
    if (made) made->Stop();
    return made;
  }

  // Points "gamedata", "images", "language" and "clips" at the bundled demo data.
  void useDemoData() {
    aFileServer& fs = app.fileServer();
    fs.setAssign("gamedata", testing_support::demoDataDir() + "GameData/");
    fs.setAssign("images", "gamedata:Images/");
    fs.setAssign("language", "gamedata:Language/English/");
    fs.setAssign("clips", "gamedata:Clips/");
  }
  // Queues the demo's common pictures and sounds, which every room reads.
  void queueDemoCommonLists() {
    res->GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles", "");
    res->GetImageManager()->AddListToTask("images:_images.list", "", "");
    res->GetSoundManager()->AddListToTask("gamedata:Sounds/_sounds.list", "", "~SFX~");
  }

  // A picture filed in the common group under that name (once); the loaded image.
  aImage* commonImage(const std::string& name, const plat::Image& img) {
    aImageManager* images = res->GetImageManager();
    if (!images->HasImage(name, "")) {
      png(name + ".png", img);
      images->AddFileToTask(dir.path(), name + ".png 8888 8888", "", "");
      images->LoadAllTasks();
    }
    return images->GetImage(name, "");
  }

  std::unique_ptr<CResManager> res;
};

}  // namespace res_test
