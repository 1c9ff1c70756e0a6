// The demo investigation's rooms loaded from data/ and played with the mouse through the input server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_play.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/res_fixture.h"
#include "game/player/GameIni.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"
#include "support/test_support.h"
#include "support/input_events.h"

namespace {

constexpr const char* kFolder = "gamedata:_Investigations/Lighthouse/";

class DemoRoomsTest : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    gameIni = std::make_unique<CGameIni>();
    input = std::make_unique<aInputServer>();
    useDemoData();
    queueDemoCommonLists();
    dialogs.InitAll();
    dialogs.GetPanel().Show();
    investigation.SetName("Lighthouse");
    investigation.SetFolder(kFolder);
    investigation.SetInGameDialogs(&dialogs);
    investigation.SetRoomsManager(&rooms);
    investigation.SetPersonagesManager(&personages);
    rooms.SetManagers(&personages, &dialogs);
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    input.reset();
    gameIni.reset();
    ResTest::TearDown();
  }

  // The investigation's load: rooms, resources, personages and their scripts, after-load and reset.
  void load() {
    rooms.LoadInvestigationRooms(investigation);
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    const aOptionsFile ini(std::string(kFolder) + "_investigation.ini");
    ASSERT_TRUE(personages.CreatePersonages(ini, &dialogs, &rooms));
    personages.LoadRoomsAiData(kFolder, "Lighthouse");
    box = dynamic_cast<CInvDockets*>(rooms.GetRoom("EvidenceBox"));
    ASSERT_NE(box, nullptr);
    rooms.AfterLoadInitRooms(kFolder, box, nullptr);
    personages.Reset(false);
    rooms.ResetRooms(kFolder);
  }

  // One frame with the mouse at (x, y), the left button going down in it when asked.
  RoomState frame(CRoomBase& room, int x, int y, bool press, float dt = 0.05f) {
    testing_support::pointMouse(*input, x, y, press, 1024, 768);
    dialogs.Update(dt);
    return room.FrameMove(dt, false);
  }
  // A click where the item shows, then frames without one for the seconds given.
  RoomState clickItem(CRoomBase& room, const std::string& name, float settle = 0.0f) {
    CSpyItem* item = room.GetItem(name);
    const auto at = item ? demo_play::HitPoint(room, *item, room.GetViewport()) : std::nullopt;
    EXPECT_TRUE(at) << name;
    if (!at) return room.GetState();
    RoomState state = frame(room, at->first, at->second, true);
    for (float t = 0.0f; t < settle; t += 0.05f) state = frame(room, at->first, at->second, false);
    return state;
  }

  std::unique_ptr<CGameIni> gameIni;
  std::unique_ptr<aInputServer> input;
  CInGameDialogs dialogs;
  CInvestigation investigation;
  CRoomsManager rooms;
  CPersonagesManager personages;
  CInvDockets* box = nullptr;
};

TEST_F(DemoRoomsTest, EveryRoomOfTheInvestigationLoadsFromItsFolders) {
  testing_support::LogCapture log;
  load();
  for (const char* name : {"KeeperStudy", "Gallery", "ClockCloseUp", "EvidenceBox"}) {
    ASSERT_NE(rooms.GetRoom(name), nullptr) << name;
    EXPECT_EQ(rooms.GetRoom(name)->GetState(), RoomReady) << name;
  }
  EXPECT_EQ(box->GetClassName(), "EvidenceBox");
  EXPECT_EQ(box->CountUnopenedItems(), 1);
  EXPECT_EQ(rooms.GetRoom("Gallery")->GetRoomSize().x, 1024.0f);
  EXPECT_EQ(rooms.GetRoom("KeeperStudy")->GetExits().size(), 2u);
  EXPECT_EQ(rooms.GetRoom("Gallery")->GetExits().size(), 1u);
  EXPECT_FALSE(log.contains("Cannot find image")) << log.text();
  EXPECT_FALSE(log.contains("Cannot find sound")) << log.text();
  EXPECT_FALSE(log.contains("Error")) << log.text();
  EXPECT_FALSE(log.contains("not exist")) << log.text();
}

TEST_F(DemoRoomsTest, MouseCollectsTakesAndAppliesThenOpensTheDoor) {
  load();
  CRoomBase& study = *rooms.GetRoom("KeeperStudy");
  CPersonage* inspector = personages.GetCurrentPersonage();
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->GetName(), "Inspector");
  study.Enter(nullptr);
  ASSERT_EQ(study.GetState(), RoomPlaying);
  ASSERT_NE(dialogs.GetPanel().GetRoomTasks(), nullptr);
  EXPECT_TRUE(dialogs.GetPanel().IsSearchActive());

  // The logbook on the desk, a quest item: it flies to the panel and waits as the collected item;
  // put away (the investigation's part), it is in the inspector's inventory with its 15 points.
  CSpyItem* book = study.GetItem("Book");
  ASSERT_NE(book, nullptr);
  clickItem(study, "Book", 2.5f);
  EXPECT_EQ(study.GetState(), RoomQuestCollected);
  EXPECT_EQ(study.GetCollectedSpecialItem(), book);
  study.PutPickedItemToInventory();
  EXPECT_FALSE(book->IsVisible());
  EXPECT_TRUE(inspector->GetInventory().HasItem("Book"));
  EXPECT_EQ(dialogs.GetPanel().GetScore(), 15);

  // The chest shows the key, which goes onto the cursor and onto the drawer: the drawer opens and
  // shows the letter.
  CSpyItem* key = study.GetItem("Key");
  CSpyItem* drawer = study.GetItem("Drawer");
  CSpyItem* letter = study.GetItem("Letter");
  EXPECT_TRUE(drawer->IsLocked());
  EXPECT_FALSE(key->IsVisible());
  clickItem(study, "Chest", 0.1f);
  EXPECT_TRUE(key->IsVisible());
  clickItem(study, "Key", 0.1f);
  EXPECT_EQ(study.GetPickedItem(), key);
  clickItem(study, "Drawer", 1.0f);
  EXPECT_EQ(study.GetPickedItem(), nullptr);
  EXPECT_FALSE(drawer->IsLocked());
  EXPECT_TRUE(letter->IsVisible());
  EXPECT_EQ(dialogs.GetPanel().GetScore(), 40);
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "drawer_opened");

  // The letter flies away and is put into the evidence box, not the inventory.
  clickItem(study, "Letter", 3.5f);
  ASSERT_EQ(study.GetState(), RoomQuestCollected);
  study.PutPickedItemToInventory();
  EXPECT_EQ(box->CountUnopenedItems(), 0);
  EXPECT_FALSE(inspector->GetInventory().HasItem("Letter"));

  // The door to the gallery.
  EXPECT_EQ(clickItem(study, "Door"), RoomDoorClicked);
  EXPECT_EQ(study.TakeDoorTarget(), "Gallery");
  EXPECT_EQ(study.GetState(), RoomReady);
}

// The clock is the keeper's: the inspector only looks at it, the keeper's click opens the close-up.
TEST_F(DemoRoomsTest, OnlyTheKeepersClickOnTheClockOpensItsCloseUp) {
  load();
  CRoomBase& study = *rooms.GetRoom("KeeperStudy");
  study.Enter(nullptr);
  EXPECT_EQ(clickItem(study, "Clock"), RoomPlaying);
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "clock_about");
  ASSERT_TRUE(personages.ActivatePersonage("Keeper"));
  personages.SelectPersonage("Keeper");
  study.UpdateForPersonage();
  EXPECT_EQ(clickItem(study, "Clock"), RoomCloseUpClicked);
  EXPECT_EQ(study.TakeCloseUpTarget(), "ClockCloseUp");
  EXPECT_EQ(study.GetState(), RoomReady);
}

}  // namespace
