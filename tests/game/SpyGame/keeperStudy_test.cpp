// The demo room's scene objects: the keeper's study builds every kind from its files without errors.
#include <gtest/gtest.h>

#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "objects_fixture.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_localeServer.h"

namespace objects_test {
namespace {

TEST_F(ObjectsTest, TheKeeperStudyBuildsEveryKindOfObject) {
  aFileServer& fs = app.fileServer();
  fs.setAssign("gamedata", testing_support::demoDataDir() + "GameData/");
  fs.setAssign("images", "gamedata:Images/");
  fs.setAssign("language", "gamedata:Language/English/");
  const std::string group = "KeeperStudy";
  const std::string folder = "gamedata:_Locations/Rooms/KeeperStudy/";
  const std::string texts = "language:_Locations/Rooms/KeeperStudy/";

  log.reset();  // only what follows counts
  log = std::make_unique<testing_support::LogCapture>();
  res->GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles", "");
  res->GetImageManager()->AddListToTask(folder + "Images/_images.list", group, "");
  res->GetImageManager()->LoadAllTasks();
  res->GetParticleManager()->AddListToTask(folder + "Particles/_particles.list", group, "");
  res->GetParticleManager()->AddListToTask(folder + "Particles/AutoObjects/_auto_particles.list", group, "");
  res->GetParticleManager()->LoadAllTasks();
  res->GetAdvAnimManager()->AddListToTask(folder + "AdvAnims/_animations.list", group, "");
  res->GetAdvAnimManager()->LoadAllTasks();
  res->GetAnimManager()->LoadFile(folder + "animations.ini", group);
  res->GetLocaleServer()->loadFile(texts + "room.txt", group);

  CSpyObjManager objects;
  objects.CreateObjects(texts + "objects.ini", texts + "layouts.list", group, folder);
  std::vector<std::pair<std::string, std::string>> made;
  for (const auto& obj : objects.GetObjects()) {
    obj->Reset();
    made.emplace_back(obj->GetName(), obj->GetClassName());
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Desk", "image"},          {"Note", "text"},     {"Clock", "image"},      {"Book", "image"},
      {"Door", "object"},         {"Lamp", "animation"}, {"Pendulum", "adv_animation"}, {"Embers", "particles"},
      {"Window", "video"},        {"Dust", "particles"}};
  EXPECT_EQ(made, expected);
  for (const auto& obj : objects.GetObjects())
    if (obj->GetClassName() != "object") EXPECT_GT(obj->GetWidth(), 0.0f) << obj->GetName();
  EXPECT_EQ(objects.GetObject("Note")->GetText(), L"Find the keeper's logbook.");
  EXPECT_TRUE(objects.GetObject("Pendulum")->IsPlaying());
  EXPECT_TRUE(objects.GetObject("Window")->IsPlaying());
  EXPECT_EQ(objects.GetObject("Dust")->GetAlphaClick(), 255);
  EXPECT_TRUE(objects.GetObject("Book")->HasIcon());
  EXPECT_FALSE(log->contains("Cannot find")) << log->text();
  EXPECT_FALSE(log->contains("Error")) << log->text();
  frame([&] {
    for (const auto& obj : objects.GetObjects()) obj->Render();
    for (const auto& obj : objects.GetObjects()) obj->RenderText();
  });
}

}  // namespace
}  // namespace objects_test
