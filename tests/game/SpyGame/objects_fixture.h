// Scene objects on the resource manager: pictures, animations and particle systems of the group "room"
// made in a temporary folder, definition sections from text.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/items/objects/SpyObject.h"
#include "game/resources/AnimManager.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_imageManager.h"

namespace objects_test {

class ObjectsTest : public res_test::ResTest {
 protected:
  static constexpr const char* kGroup = "room";

  // A picture filed as name in the room's group.
  void addImage(const std::string& name, const plat::Image& img) {
    png(name + ".png", img);
    res->GetImageManager()->AddFileToTask(dir.path(), name + ".png 8888 8888", kGroup, "");
    res->GetImageManager()->LoadAllTasks();
  }
  // A frame animation named name over a whole picture of w × h.
  void addAnimation(const std::string& name, const plat::Image& img) {
    addImage(name + "_sheet", img);
    const std::string ini = text(name + ".anims.ini", "[" + name + "]\nTextureName = " + name +
                                                          "_sheet\nRectFirstSprite = 0 0 " +
                                                          std::to_string(img.width) + " " +
                                                          std::to_string(img.height) + "\nFramesCount = 1\n");
    res->GetAnimManager()->LoadFile(ini, kGroup);
  }
  // An advanced animation of one 8 × 8 frame of a white picture.
  void addAdvAnim(const std::string& name, bool autoStart) {
    addImage(name + "_tex", solidPicture(8, 8, 0xFFFFFFFF));
    text(name + ".ini", std::string("[_General_]\nWidth = 8\nHeight = 8\n") + (autoStart ? "AutoStart = 1\n" : "") +
                            "[_Play_]\nA = (Fps=10)(NLoops=50)\n[A]\nTexture = " + name +
                            "_tex\nFrame = (Rect=0 0 8 8)\nFrame = (Rect=0 0 8 8)\n");
    res->GetAdvAnimManager()->LoadFile(dir.path(), name, kGroup);
  }
  // A particle system that emits 20 particles a second of 10 × 10 living 2 s.
  void addParticles(const std::string& name) {
    text(name + ".psys", "fps 30\nemit_per_sec 20 20\nparticle_life 2 2\nemitter_life -1 -1\nsize_min 10 10\n"
                         "size_mid 10 10\nsize_max 10 10\nvelocity 5 5\n");
    res->GetParticleManager()->AddFileToTask(dir.path(), name, kGroup, "");
    res->GetParticleManager()->LoadAllTasks();
  }

  // A definition section; the options file stays alive with the fixture.
  aOptionsFile& section(const std::string& body) {
    ini = std::make_unique<aOptionsFile>();
    const std::string textBody = "[Obj]\n" + body;
    ini->LoadMemory(textBody.data(), textBody.size());
    ini->SetSection("Obj");
    return *ini;
  }
  // An object of class made through the registry, loaded from body as "Obj" and reset.
  std::shared_ptr<CSpyObject> make(const std::string& cls, const std::string& body, const std::string& name = "Obj") {
    std::shared_ptr<CSpyObject> obj = SpyObjClassRegistry::Get().Create(cls);
    EXPECT_NE(obj, nullptr) << cls;
    if (!obj) return nullptr;
    obj->Load(name, kGroup, section(body), dir.path());
    obj->Reset();
    return obj;
  }

  std::unique_ptr<aOptionsFile> ini;
};

}  // namespace objects_test
