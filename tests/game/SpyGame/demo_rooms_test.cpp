// The demo investigation's rooms loaded from data/ and played with the mouse through the input server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  // A click, then frames without one for the seconds given.
  RoomState click(CRoomBase& room, int x, int y, float settle = 0.0f) {
    RoomState state = frame(room, x, y, true);
    for (float t = 0.0f; t < settle; t += 0.05f) state = frame(room, x, y, false);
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
  click(study, 450, 510, 2.5f);
  EXPECT_EQ(study.GetState(), RoomQuestCollected);
  EXPECT_EQ(study.GetCollectedSpecialItem(), book);
  study.PutPickedItemToInventory();
  EXPECT_FALSE(book->IsVisible());
  EXPECT_TRUE(inspector->GetInventory().HasItem("Book"));
  EXPECT_EQ(dialogs.GetPanel().GetScore(), 15);

  // The key on the floor goes onto the cursor, and onto the drawer, which opens.
  CSpyItem* key = study.GetItem("Key");
  CSpyItem* drawer = study.GetItem("Drawer");
  ASSERT_NE(key, nullptr);
  ASSERT_NE(drawer, nullptr);
  EXPECT_TRUE(drawer->IsLocked());
  click(study, 625, 708, 0.1f);
  EXPECT_EQ(study.GetPickedItem(), key);
  click(study, 470, 590, 1.0f);
  EXPECT_EQ(study.GetPickedItem(), nullptr);
  EXPECT_FALSE(drawer->IsLocked());
  EXPECT_EQ(dialogs.GetPanel().GetScore(), 40);
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "drawer_opened");

  // The door to the gallery.
  EXPECT_EQ(click(study, 80, 400), RoomDoorClicked);
  EXPECT_EQ(study.TakeDoorTarget(), "Gallery");
  EXPECT_EQ(study.GetState(), RoomReady);
}

TEST_F(DemoRoomsTest, BackFromTheGalleryTheClockOpensItsCloseUp) {
  load();
  CRoomBase& study = *rooms.GetRoom("KeeperStudy");
  study.Enter(nullptr);
  ASSERT_EQ(click(study, 80, 400), RoomDoorClicked);
  EXPECT_EQ(study.TakeDoorTarget(), "Gallery");
  study.Enter(nullptr);
  EXPECT_EQ(click(study, 892, 210), RoomCloseUpClicked);
  EXPECT_EQ(study.TakeCloseUpTarget(), "ClockCloseUp");
  EXPECT_EQ(study.GetState(), RoomReady);
}

}  // namespace
