// The item kinds: containers showing and hiding items, doors and close-up entrances with their forced
// highlight and sparkles, and the item class registry.
#include <gtest/gtest.h>

#include "game/SpyGame/items/SpyItemContainer.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/SpyGame/items/SpyItemZoomRoom.h"
#include "spyItem_fixture.h"

namespace items_test {
namespace {

TEST_F(ItemTest, TheRegistryMakesEveryKindByItsName) {
  // Each kind is made from its exact class name and reports that name back.
  for (const char* name : {"Item", "Container", "Door", "ZoomRoom"}) {
    EXPECT_TRUE(IsSpyItemClassRegistered(name)) << name;
    auto made = SpyItemClassRegistry::Get().Create(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->GetClassName(), name);
  }
  // Lookups are case-sensitive, and an unknown name gives nullptr.
  EXPECT_FALSE(IsSpyItemClassRegistered("door"));
  EXPECT_EQ(SpyItemClassRegistry::Get().Create("Chest"), nullptr);
  // Registering a name a second time returns false.
  EXPECT_FALSE(CSpyItemDoor::RegisterClass());  // taken already
}

class ContainerTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // KEY locks CHEST. The show list mixes commas and spaces, and the hide list names MAP and LID,
    // LID with a room prefix. COIN, RING and MAP start hidden.
    build("[CHEST]\nClass = Container\nUsedItem = KEY\nContainerShow = COIN, RING MAP\nContainerHide = MAP study:LID\n"
          "[COIN]\nVisible = 0\n[RING]\nVisible = 0\nIsQuestItem = Inventory\n[MAP]\nVisible = 0\n[LID]\n");
    resetAll();
    // The cast relies on "Class = Container" above.
    chest = static_cast<CSpyItemContainer*>(item("CHEST"));
  }
  CSpyItemContainer* chest = nullptr;
};

TEST_F(ContainerTest, ALockedContainerDoesNothing) {
  // The list separators give three names.
  EXPECT_EQ(chest->GetShowList(), (std::vector<std::string>{"COIN", "RING", "MAP"}));
  EXPECT_FALSE(chest->OnClickUse());
  EXPECT_FALSE(item("COIN")->IsVisible());
  EXPECT_TRUE(item("LID")->IsVisible());
}

TEST_F(ContainerTest, UsingShowsThenHidesAndLeavesInventoryItemsAlone) {
  item("RING")->SetInInventory(true);
  chest->ApplyItem("KEY");
  // Applying the key alone is not enough: the chest unlocks only after a frame.
  chest->FrameMove(0.01f);
  ASSERT_FALSE(chest->IsLocked());
  EXPECT_TRUE(chest->OnClickUse());
  EXPECT_TRUE(item("COIN")->IsVisible());
  EXPECT_FALSE(item("RING")->IsVisible());  // in the inventory
  EXPECT_FALSE(item("MAP")->IsVisible());   // both lists: the hide list runs second
  EXPECT_FALSE(item("LID")->IsVisible());
  // The lists are not consumed.
  item("COIN")->SetVisible(false);
  item("LID")->SetVisible(true);
  EXPECT_TRUE(chest->OnClickUse());
  EXPECT_TRUE(item("COIN")->IsVisible());
  EXPECT_FALSE(item("LID")->IsVisible());
}

TEST_F(ItemTest, AContainerLogsMissingItemsAtEachResetAndSkipsThem) {
  build("[CHEST]\nClass = Container\nContainerShow = GHOST\nContainerHide = cellar:RAT\n");
  resetAll();
  // resetAll plus this Reset make two resets, so each missing item is logged twice.
  item("CHEST")->Reset();
  item("CHEST")->TryUnlock();
  EXPECT_EQ(log->countLines("CSpyItemContainer. Item 'study:CHEST' - not exist item 'GHOST' in ContainerShow"), 2u);
  EXPECT_EQ(log->countLines("CSpyItemContainer. Item 'study:CHEST' - not exist item 'cellar:RAT' in ContainerHide"),
            2u);
  // Missing items are skipped, and using the container still succeeds.
  EXPECT_TRUE(item("CHEST")->OnClickUse());
}

TEST_F(ItemTest, DoorsAndCloseUpEntrancesForceTheirHighlightAndSparkles) {
  // The MagicStars particle file is loaded so that sparkles can be made for items.
  text("MagicStars.psys", "fps 30\nemit_per_sec 5 5\nemitter_life -1 -1\n");
  res->GetParticleManager()->AddFileToTask(dir.path(), "MagicStars", "", "");
  res->GetParticleManager()->LoadAllTasks();
  area("door", 0, 0, 10, 10);
  area("safe", 20, 0, 10, 10);
  build("[DOOR]\nClass = Door\nObject = door\nUseRoom = hall\nHighlightOnMouseHover = 0\n"
        "[SAFE]\nClass = ZoomRoom\nObject = safe\nUseRoom = safe_closeup\nMagicStars = 0\n"
        "[GATE]\nClass = Door\n");
  resetAll();
  auto* door = static_cast<CSpyItemDoor*>(item("DOOR"));
  auto* safe = static_cast<CSpyItemZoomRoom*>(item("SAFE"));
  EXPECT_EQ(door->GetUseRoom(), "hall");
  EXPECT_EQ(safe->GetUseRoom(), "safe_closeup");
  EXPECT_TRUE(door->HitTest(5, 5));
  // On hover the door reports a highlight factor of 0.5, even though its section sets
  // HighlightOnMouseHover = 0.
  EXPECT_FLOAT_EQ(door->GetHighlightFactor(), 0.5f);
  EXPECT_FALSE(door->HasMagicStars());
  // The close-up entrance has sparkles despite MagicStars = 0, while the door has none.
  EXPECT_TRUE(safe->HasMagicStars());
  EXPECT_NE(safe->GetSparkles(), nullptr);
  EXPECT_TRUE(safe->HitTest(25, 5));
  EXPECT_FLOAT_EQ(safe->GetHighlightFactor(), 0.5f);
  EXPECT_EQ(static_cast<CSpyItemDoor*>(item("GATE"))->GetUseRoom(), "");
  // GATE has no UseRoom, so its use room is empty and a line naming UseRoom is logged.
  EXPECT_TRUE(log->contains("UseRoom"));
}

}  // namespace
}  // namespace items_test
