// The demo room: the keeper's study builds every kind of scene object and its items from its files
// without errors.
#include <gtest/gtest.h>

#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "objects_fixture.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_localeServer.h"

namespace objects_test {
namespace {

class KeeperStudyTest : public ObjectsTest {
 protected:
  // The room name is also the group that every room resource is loaded under and the group that
  // CreateObjects and CreateItems receive, so resources and objects meet under one name.
  static constexpr const char* kRoom = "KeeperStudy";
  static constexpr const char* kFolder = "gamedata:_Locations/Rooms/KeeperStudy/";
  static constexpr const char* kTexts = "language:_Locations/Rooms/KeeperStudy/";

  // Loads the room's resources as the room does; only what is logged afterwards counts.
  void loadRoom() {
    useDemoData();
    const std::string folder = kFolder;
    // The capture is replaced before the first load, so any message from the lists below, and from
    // the test that follows, reaches the log checks.
    log.reset();
    log = std::make_unique<testing_support::LogCapture>();
    // Shared particle images go under their own "Particles" group and the room's images go under
    // kRoom; AddListToTask only queues a list, so both are added before LoadAllTasks loads them.
    res->GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles", "");
    res->GetImageManager()->AddListToTask(folder + "Images/_images.list", kRoom, "");
    res->GetImageManager()->LoadAllTasks();
    // The shared particle list is queued with an empty group, unlike the shared image list.
    res->GetParticleManager()->AddListToTask("gamedata:Particles/_particles.list", "", "");
    res->GetParticleManager()->AddListToTask(folder + "Particles/_particles.list", kRoom, "");
    res->GetParticleManager()->AddListToTask(folder + "Particles/AutoObjects/_auto_particles.list", kRoom, "");
    res->GetParticleManager()->LoadAllTasks();
    res->GetAdvAnimManager()->AddListToTask(folder + "AdvAnims/_animations.list", kRoom, "");
    res->GetAdvAnimManager()->LoadAllTasks();
    // Animations and room texts are read straight from one file each, with no task queue.
    res->GetAnimManager()->LoadFile(folder + "animations.ini", kRoom);
    res->GetLocaleServer()->loadFile(std::string(kTexts) + "room.txt", kRoom);
  }
};

TEST_F(KeeperStudyTest, TheStudyBuildsEveryKindOfObject) {
  loadRoom();
  const std::string group = kRoom;
  const std::string folder = kFolder;
  const std::string texts = kTexts;
  CSpyObjManager objects;
  // Object definitions and layouts come from the language folder, while the resources they refer
  // to resolve against the gamedata folder.
  objects.CreateObjects(texts + "objects.ini", texts + "layouts.list", group, folder);
  std::vector<std::pair<std::string, std::string>> made;
  for (const auto& obj : objects.GetObjects()) {
    // Every object is reset once before its name and class are read, and before any later check or
    // render.
    obj->Reset();
    made.emplace_back(obj->GetName(), obj->GetClassName());
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"study", "image"},      {"Desk", "image"},     {"Note", "text"},          {"Drawer", "image"},
      {"Handle", "image"},     {"Letter", "image"},   {"Clock", "image"},        {"ClockRunning", "image"},
      {"PendulumStill", "image"}, {"Book", "image"},
      {"Coin_a", "image"},     {"Coin_b", "image"},   {"Quill", "image"},        {"Spectacles", "image"},
      {"Pipe", "image"},       {"Chest", "image"},    {"key", "image"},          {"Door", "object"},
      {"LOGO1_study", "image"}, {"LOGO2_study", "image"},
      {"Lamp", "animation"},   {"Pendulum", "adv_animation"}, {"Embers", "particles"}, {"Window", "video"},
      {"Dust", "particles"}};
  // Vector equality checks the creation order as well as the set of names and classes.
  EXPECT_EQ(made, expected);
  for (const auto& obj : objects.GetObjects()) {
    // The plain "object" class, which only Door has here, is left out; every other class must
    // report a width above zero.
    if (obj->GetClassName() != "object") {
      EXPECT_GT(obj->GetWidth(), 0.0f) << obj->GetName();
    }
  }
  EXPECT_EQ(objects.GetObject("Note")->GetText(), L"Find the keeper's logbook.");
  EXPECT_TRUE(objects.GetObject("Pendulum")->IsPlaying());
  EXPECT_TRUE(objects.GetObject("Window")->IsPlaying());
  EXPECT_EQ(objects.GetObject("Dust")->GetAlphaClick(), 255);
  EXPECT_TRUE(objects.GetObject("Book")->HasIcon());
  // The log is checked before rendering, so messages written while drawing do not affect these
  // checks.
  EXPECT_FALSE(log->contains("Cannot find")) << log->text();
  EXPECT_FALSE(log->contains("Error")) << log->text();
  // All objects draw before any draws its text, inside one frame.
  frame([&] {
    for (const auto& obj : objects.GetObjects()) obj->Render();
    for (const auto& obj : objects.GetObjects()) obj->RenderText();
  });
}


TEST_F(KeeperStudyTest, TheStudysItemsComeOutOfItsItemFiles) {
  loadRoom();
  CSpyItemManager items;
  // The investigation folder is passed separately from the room folder, and the text paths match
  // the ones used for the objects.
  items.CreateItems(nullptr, kRoom, kFolder, "gamedata:_Investigations/Lighthouse/KeeperStudy/",
                    std::string(kTexts) + "objects.ini", std::string(kTexts) + "layouts.list");
  std::vector<std::pair<std::string, std::string>> made;
  // Item names follow the item files rather than the object names, for example BACKGROUND for the
  // object study; Drawer adds an extra item, #S_Drawer.
  for (const CSpyItem* item : items.GetItems()) made.emplace_back(item->GetName(), item->GetClassName());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"BACKGROUND", "Item"}, {"DESK", "Item"},        {"Note", "Item"},       {"Drawer", "Container"},
      {"#S_Drawer", "Item"},  {"Letter", "Item"},      {"Clock", "ZoomRoom"},  {"ClockRunning", "Item"},
      {"PendulumStill", "Item"}, {"Book", "Item"},
      {"COIN_A", "Item"},     {"COIN_B", "Item"},      {"Quill", "Item"},      {"Spectacles", "Item"},
      {"Pipe", "Item"},       {"Chest", "Container"},  {"Key", "Item"},        {"Door", "Door"},
      {"LOGO1_study", "Item"}, {"LOGO2_study", "Item"},
      {"LAMP", "Item"},       {"Pendulum", "Item"},    {"EMBERS", "Item"},     {"WINDOW", "Item"},
      {"DUST", "Item"}};
  EXPECT_EQ(made, expected);
  EXPECT_EQ(items.GetBackgroundItem(), items.GetItem("BACKGROUND"));
  // The item Key and the object key differ in case, yet the item's main object is that exact
  // object pointer.
  EXPECT_EQ(items.GetItem("Key")->GetMainObject(), items.GetObjManager().GetObject("key").get());
  EXPECT_EQ(items.GetItem("Drawer")->GetChildren().size(), 1u);
  std::vector<std::string> hidden;
  for (const CSpyItem* item : items.GetItems())
    if (item->IsISpyItem()) hidden.push_back(item->GetName());
  // The logbook is the investigation's quest item: the coins and the three small things are hidden objects.
  EXPECT_EQ(hidden, (std::vector<std::string>{"COIN_A", "COIN_B", "Quill", "Spectacles", "Pipe"}));
  EXPECT_TRUE(items.GetItem("Book")->IsInventoryItem());
  // The ASSERT stops the test before the dereference on the next line if the group is missing.
  ASSERT_NE(items.GetISpyGroupItems("Coin"), nullptr);
  EXPECT_EQ(items.GetISpyGroupItems("Coin")->size(), 2u);
  EXPECT_TRUE(items.GetItem("Key")->IsInventoryItem());

  // The chest holds the key; the key opens the drawer, which shows the letter inside.
  items.ResetAll();
  // ResetAll puts the puzzle in its starting state: the key and the letter are hidden and the
  // drawer is locked.
  EXPECT_FALSE(items.GetItem("Key")->IsVisible());
  EXPECT_FALSE(items.GetItem("Letter")->IsVisible());
  EXPECT_TRUE(items.GetItem("Drawer")->IsLocked());
  EXPECT_TRUE(items.GetItem("Chest")->OnClickUse());
  EXPECT_TRUE(items.GetItem("Key")->IsVisible());
  // Clicking the locked drawer returns false and does not show the letter.
  EXPECT_FALSE(items.GetItem("Drawer")->OnClickUse());
  EXPECT_FALSE(items.GetItem("Letter")->IsVisible());
  // ApplyItem accepts the key at once, but the unlock, the win and the letter are only checked
  // after one 0.02 second frame.
  EXPECT_TRUE(items.GetItem("Drawer")->ApplyItem("Key"));
  items.FrameMoveAll(0.02f);
  EXPECT_FALSE(items.GetItem("Drawer")->IsLocked());
  EXPECT_TRUE(items.GetItem("Drawer")->IsWon());
  EXPECT_TRUE(items.GetItem("Letter")->IsVisible());
  // The clock stands, its pendulum still, until the investigation sets it running; what is drawn over it
  // lets every click through to the clock.
  EXPECT_TRUE(items.GetItem("PendulumStill")->IsVisible());
  // Both running parts start hidden while PendulumStill shows.
  for (const char* running : {"ClockRunning", "Pendulum"}) EXPECT_FALSE(items.GetItem(running)->IsVisible()) << running;
  // An alpha click of 255 on each part drawn over the clock is what lets clicks pass through to
  // it.
  for (const char* over : {"ClockRunning", "PendulumStill", "Pendulum"})
    EXPECT_EQ(items.GetItem(over)->GetMainObject()->GetAlphaClick(), 255) << over;
  // Every object, item, sound and particle set the files name is there.
  for (const char* missing : {"Cannot find object", "Cannot find item", "Cannot find image", "Cannot find particle",
                              "Cannot find sound", "not exist"})
    EXPECT_FALSE(log->contains(missing)) << log->text();
  // After the specific missing-file phrases, any "Error" in the log fails the test.
  EXPECT_FALSE(log->contains("Error")) << log->text();
  // The items are rendered only after every check has passed.
  frame([&] { items.RenderItems(1.0f); });
}

}  // namespace
}  // namespace objects_test
