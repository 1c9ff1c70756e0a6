#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Inventory.h"
#include "ox2k/gfx/a_graphServer.h"
#include "spyItem_fixture.h"
#include "spy_fixture.h"

using aSerialize::aSerializeUnit;

namespace {

// A strip on a shown panel whose "InventoryArea" the test sets, filled with real items of the room
// "study", each bound to an empty object of its own size.
class InventoryTest : public items_test::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    panel.Init();
    panel.Show();
  }

  void strip(const aRect& area) {
    panel.SetControlArea(CDialogSpyGamePanel::InventoryArea, area);
    inventory.Init("Anna", &panel, &rooms);
  }
  // Inventory items I1..In of w × h and one item PLAIN that is no quest item.
  void makeItems(int count, uint32_t w = 30, uint32_t h = 20) {
    std::string ini = "[PLAIN]\nObject = plain\n";
    area("plain", 0, 0, w, h);
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      area("o" + n, 0, 0, w, h);
      ini += "[I" + n + "]\nObject = o" + n + "\nIsQuestItem = Inventory\n";
    }
    build(ini);
    resetAll();
  }
  CSpyItem* nth(int i) { return item("I" + std::to_string(i)); }
  void addFirst(int count) {
    for (int i = 1; i <= count; ++i) inventory.AddItem(nth(i));
  }
  // The names in strip order.
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const CSpyItem* it : inventory.GetItems()) out.push_back(it->GetName());
    return out;
  }
  // One arrow press as the panel reports it for a frame, then the panel back to shown.
  void press(int32_t result, float dt = 0.0f) {
    panel.SetResult(result);
    inventory.FrameMove(dt);
    panel.Show();
  }
  bool arrow(CDialogSpyGamePanel::Control c) const { return panel.IsControlVisible(c); }
  // The put and take sounds loaded into the common group.
  void loadSounds() {
    wav("inventory_item_put.wav", 2000);
    wav("inventory_item_take.wav", 2000);
    aSoundManager* sounds = res->GetSoundManager();
    sounds->AddFileToTask(dir.path(), "inventory_item_put.wav {Volume=1}", "", "~SFX~");
    sounds->AddFileToTask(dir.path(), "inventory_item_take.wav {Volume=1}", "", "~SFX~");
    sounds->LoadAllTasks();
  }

  // The 9-slot strip of the edge cases: 400 pixels wide at (100, 500), 50 high.
  static constexpr aRect kWide{100, 500, 400, 50};

  CDialogSpyGamePanel panel;
  CInventory inventory;
};

// An object that adds up the time it is advanced by.
class ClockObject : public CSpyObject {
 public:
  void FrameMove(float dt) override { elapsed += dt; }
  float elapsed = 0.0f;
};

}  // namespace

TEST_F(InventoryTest, SlotsAndTheFirstSlotFollowTheArea) {
  struct Case { uint16_t width; uint32_t slots; int32_t firstOffset; };
  // 400: (400 - 4) / 41 = 9 slots, 27 left over: 3 + 13.5 truncated. 127: exactly 3 slots.
  for (const Case c : {Case{400, 9, 16}, Case{127, 3, 3}, Case{44, 0, 23}, Case{3, 0, 3}}) {
    strip({20, 40, c.width, 50});
    EXPECT_EQ(inventory.GetSlotCount(), c.slots) << c.width;
    EXPECT_EQ(inventory.GetFirstSlotX(), 20 + c.firstOffset) << c.width;
  }
  EXPECT_EQ(inventory.getEntityName(), "<Inventory: Anna>");
  EXPECT_EQ(inventory.GetPanel(), &panel);
  EXPECT_EQ(inventory.GetPutSound(), nullptr);  // not loaded: none, no error

  // Without a panel there is no strip: items are listed but no point lies in it.
  CInventory bare;
  bare.Init("Bob", nullptr, &rooms);
  makeItems(1);
  bare.AddItem(nth(1));
  EXPECT_EQ(bare.GetSlotCount(), 0u);
  EXPECT_EQ(bare.GetItems().size(), 1u);
  EXPECT_FALSE(bare.IsPointInArea(0, 0));
  EXPECT_EQ(bare.TakeItemAt(0, 0), nullptr);
  EXPECT_TRUE(bare.IsActive());
}

TEST_F(InventoryTest, ItemsArePlacedInTheirSlotsAndTheTenthScrollsIn) {
  strip(kWide);
  makeItems(10, 30, 21);
  addFirst(9);
  EXPECT_EQ(inventory.GetScrollIndex(), 0u);
  for (int i = 1; i <= 9; ++i) {
    // Centred in the 50-pixel height, rounded down: (50 - 21) / 2 = 14.5 -> 14.
    EXPECT_EQ(nth(i)->GetPos().x, 116.0f + 41.0f * float(i - 1)) << i;
    EXPECT_EQ(nth(i)->GetPos().y, 514.0f) << i;
    EXPECT_TRUE(nth(i)->IsInInventory());
  }
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowRight));

  inventory.AddItem(nth(10));
  EXPECT_EQ(inventory.GetScrollIndex(), 1u);
  EXPECT_EQ(inventory.GetFirstDrawn(), 1u);
  EXPECT_EQ(inventory.GetEndDrawn(), 10u);
  EXPECT_EQ(nth(10)->GetPos().x, 116.0f + 41.0f * 8);  // the last slot
  EXPECT_EQ(nth(2)->GetPos().x, 116.0f);
  EXPECT_TRUE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowRight));

  // Removing items pulls the strip back once fewer items than slots are left.
  inventory.RemoveItem("I10");
  EXPECT_EQ(inventory.GetScrollIndex(), 1u);  // 9 items still fill slot count - 1 + 1
  inventory.RemoveItem("I9");
  EXPECT_EQ(inventory.GetScrollIndex(), 0u);
  EXPECT_EQ(nth(1)->GetPos().x, 116.0f);
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_EQ(inventory.RemoveItem("I9"), nullptr);
  EXPECT_FALSE(inventory.HasItem("I9"));
  EXPECT_TRUE(inventory.HasItem("I8"));
  inventory.Clear();
  EXPECT_TRUE(inventory.GetItems().empty());
  EXPECT_EQ(inventory.GetEndDrawn(), 0u);
}

TEST_F(InventoryTest, AnItemTallerThanTheStripIsCentredRoundingDown) {
  strip(kWide);
  makeItems(1, 30, 61);
  inventory.AddItem(nth(1));
  EXPECT_EQ(nth(1)->GetPos().y, 500.0f - 6.0f);  // (50 - 61) / 2 = -5.5 -> -6
}

TEST_F(InventoryTest, DropsGoBeforeTheSlotUnderThePointAndPastBothMargins) {
  loadSounds();
  strip(kWide);
  makeItems(13);
  addFirst(10);  // scroll index 1: I2 .. I10 visible
  ASSERT_EQ(inventory.GetScrollIndex(), 1u);
  aSound* put = res->GetSoundManager()->GetSound("inventory_item_put", "");
  ASSERT_EQ(inventory.GetPutSound(), put);
  EXPECT_FALSE(put->IsPlaying());

  // Left of the first margin: before the first visible item.
  EXPECT_TRUE(inventory.InsertItem(101, 520, nth(11)));
  EXPECT_TRUE(put->IsPlaying());
  EXPECT_TRUE(nth(11)->IsInInventory());
  // Right of the last margin (x > right - 3): after the visible slots.
  EXPECT_TRUE(inventory.InsertItem(498, 520, nth(12)));
  // Slot 2 (103 + 82 .. 103 + 122): before the third visible item.
  EXPECT_TRUE(inventory.InsertItem(190, 549, nth(13)));
  EXPECT_EQ(order(), (std::vector<std::string>{"I1", "I11", "I2", "I13", "I3", "I4", "I5", "I6", "I7", "I8", "I9",
                                               "I12", "I10"}));
  EXPECT_EQ(inventory.GetScrollIndex(), 1u);
  EXPECT_EQ(nth(11)->GetPos().x, 116.0f);

  // Outside the area (right and bottom edges excluded) nothing is inserted.
  inventory.Clear();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{99, 520}, {500, 520}, {200, 499}, {200, 550}})
    EXPECT_FALSE(inventory.InsertItem(x, y, nth(1))) << x << "," << y;
  EXPECT_TRUE(inventory.GetItems().empty());
  // Into an empty strip the item is simply appended.
  EXPECT_TRUE(inventory.InsertItem(300, 520, nth(1)));
  EXPECT_EQ(order(), std::vector<std::string>{"I1"});
}

TEST_F(InventoryTest, TakingAnItemNeedsAPointInsideItsColumn) {
  loadSounds();
  strip(kWide);
  makeItems(11);
  addFirst(11);  // scroll index 2: I3 .. I11 visible at 116, 157, ...
  aSound* take = res->GetSoundManager()->GetSound("inventory_item_take", "");
  // The gap after I3's 30 pixels and points outside the strip give none.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{146, 520}, {99, 520}, {120, 499}, {120, 550}})
    EXPECT_EQ(inventory.TakeItemAt(x, y), nullptr) << x << "," << y;
  EXPECT_FALSE(take->IsPlaying());
  EXPECT_EQ(inventory.GetItems().size(), 11u);

  // Whole area height, over the item's rounded width.
  EXPECT_EQ(inventory.TakeItemAt(186, 500), nth(4));
  EXPECT_TRUE(take->IsPlaying());
  EXPECT_FALSE(inventory.HasItem("I4"));
  EXPECT_EQ(inventory.GetScrollIndex(), 2u);  // 10 items still fill the strip from index 2
  EXPECT_EQ(inventory.TakeItemAt(116, 549), nth(3));
  EXPECT_EQ(inventory.GetScrollIndex(), 0u);
  EXPECT_EQ(nth(1)->GetPos().x, 116.0f);
}

TEST_F(InventoryTest, AnArrowScrollsOneSlotAndTheStripSlidesBackIn41Over300Seconds) {
  strip(kWide);
  makeItems(12);
  addFirst(12);  // scroll index 3
  ASSERT_EQ(inventory.GetScrollIndex(), 3u);

  press(PanelArrowLeft);
  EXPECT_EQ(inventory.GetScrollIndex(), 2u);
  EXPECT_EQ(inventory.GetScrollOffset(), -41.0f);
  // One item more than the slots is placed: I3 starts a slot to the left, I12 stays in view.
  EXPECT_EQ(inventory.GetFirstDrawn(), 2u);
  EXPECT_EQ(inventory.GetEndDrawn(), 12u);
  EXPECT_EQ(nth(3)->GetPos().x, 116.0f - 41.0f);
  EXPECT_EQ(nth(12)->GetPos().x, 116.0f + 41.0f * 8);

  inventory.FrameMove(0.13f);  // 39 pixels: still 2 to go
  EXPECT_NEAR(inventory.GetScrollOffset(), -2.0f, 1e-3f);
  EXPECT_EQ(inventory.GetEndDrawn(), 12u);
  inventory.FrameMove(0.01f);  // 41 / 300 s in all: at rest, without passing 0
  EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
  EXPECT_EQ(inventory.GetEndDrawn(), 11u);
  EXPECT_EQ(nth(3)->GetPos().x, 116.0f);
  EXPECT_TRUE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_TRUE(arrow(CDialogSpyGamePanel::ArrowRight));

  // To the right the item leaving on the left is still placed.
  press(PanelArrowRight);
  EXPECT_EQ(inventory.GetScrollIndex(), 3u);
  EXPECT_EQ(inventory.GetScrollOffset(), 41.0f);
  EXPECT_EQ(inventory.GetFirstDrawn(), 2u);
  EXPECT_EQ(inventory.GetEndDrawn(), 12u);
  EXPECT_EQ(nth(3)->GetPos().x, 116.0f);
  EXPECT_EQ(nth(4)->GetPos().x, 157.0f);
  inventory.FrameMove(1.0f);
  EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
  EXPECT_EQ(inventory.GetFirstDrawn(), 3u);
  EXPECT_EQ(nth(4)->GetPos().x, 116.0f);

  // No scrolling past either end.
  press(PanelArrowRight);
  EXPECT_EQ(inventory.GetScrollIndex(), 3u);
  EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowRight));
  inventory.Clear();
  inventory.AddItem(nth(1));
  press(PanelArrowLeft);
  EXPECT_EQ(inventory.GetScrollIndex(), 0u);
  EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
}

TEST_F(InventoryTest, AnItemThatIsNotAQuestItemIsRefusedWithALogLine) {
  strip(kWide);
  makeItems(1);
  CSpyItem* plain = item("PLAIN");
  inventory.AddItem(plain);
  EXPECT_TRUE(log->hasLine("CInventory::AddItem(). Error, item 'study:PLAIN' is not quest!"));
  EXPECT_FALSE(inventory.InsertItem(120, 520, plain));
  EXPECT_TRUE(log->hasLine("CInventory::InsertItem(). Error, item 'study:PLAIN' is not quest!"));
  EXPECT_TRUE(inventory.GetItems().empty());
  EXPECT_FALSE(plain->IsInInventory());
  EXPECT_EQ(inventory.GetEndDrawn(), 0u);
  // Outside the area the drop is not even considered.
  EXPECT_FALSE(inventory.InsertItem(0, 0, plain));
  EXPECT_EQ(log->countLines("CInventory::InsertItem(). Error, item 'study:PLAIN' is not quest!"), 1u);
}

TEST_F(InventoryTest, AHiddenStripKeepsItsArrowsHiddenUntilShown) {
  strip(kWide);
  makeItems(10);
  addFirst(10);
  ASSERT_TRUE(arrow(CDialogSpyGamePanel::ArrowLeft));
  inventory.SetActive(false);
  EXPECT_FALSE(panel.IsInventoryActive());
  EXPECT_FALSE(inventory.IsActive());
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowRight));
  // An item taken out while hidden does not bring the arrows back.
  inventory.RemoveItem("I1");
  inventory.AddItem(nth(1));
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowLeft));
  inventory.SetActive(true);
  EXPECT_TRUE(panel.IsInventoryActive());
  EXPECT_TRUE(arrow(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_FALSE(arrow(CDialogSpyGamePanel::ArrowRight));
}

TEST_F(InventoryTest, LoadingDropsAnItemThatNoLongerExistsAndKeepsTheOrder) {
  // Saved with four items of the hall, scrolled to the last.
  CRoomsManager before;
  spy_test::addRoom(before, "Hall", "[A]\nIsQuestItem=Inventory\n[B]\nIsQuestItem=Inventory\n"
                                    "[C]\nIsQuestItem=Inventory\n[D]\nIsQuestItem=Inventory\n");
  CInventory saving;
  saving.Init("Anna", nullptr, &before);
  for (const char* name : {"A", "B", "C", "D"}) saving.AddItem(before.GetItem("Hall", name));
  auto root = spy_test::saved([&](aSerializeUnit& unit) {
    auto object = saving.beginEntityObject(unit);
    saving.Serialize(*object, 0);
    object->endOperation();
  });

  // C has gone from the hall since.
  CRoomsManager after;
  spy_test::addRoom(after, "Hall", "[A]\nIsQuestItem=Inventory\n[B]\nIsQuestItem=Inventory\n"
                                   "[D]\nIsQuestItem=Inventory\n");
  CInventory loading;
  loading.Init("Anna", &panel, &after);
  auto object = loading.beginEntityObject(*root);
  ASSERT_NE(object, nullptr);
  loading.Serialize(*object, 0);
  object->endOperation();
  ASSERT_EQ(loading.GetItems().size(), 3u);
  EXPECT_EQ(loading.GetItems()[0], after.GetItem("Hall", "A"));
  EXPECT_EQ(loading.GetItems()[1], after.GetItem("Hall", "B"));
  EXPECT_EQ(loading.GetItems()[2], after.GetItem("Hall", "D"));
}

TEST_F(InventoryTest, AScrollIndexPastTheLoadedItemsGoesBackToTheStart) {
  CRoomsManager before;
  spy_test::addRoom(before, "Hall", "[A]\nIsQuestItem=Inventory\n[B]\nIsQuestItem=Inventory\n");
  CInventory saving;
  saving.Init("Anna", nullptr, &before);  // no slots: each item scrolls the strip on by one
  saving.AddItem(before.GetItem("Hall", "A"));
  saving.AddItem(before.GetItem("Hall", "B"));
  ASSERT_EQ(saving.GetScrollIndex(), 2u);
  auto root = spy_test::saved([&](aSerializeUnit& unit) {
    auto object = saving.beginEntityObject(unit);
    saving.Serialize(*object, 0);
    object->endOperation();
  });
  CRoomsManager after;
  spy_test::addRoom(after, "Hall", "[A]\nIsQuestItem=Inventory\n");
  CInventory loading;
  loading.Init("Anna", nullptr, &after);
  auto object = loading.beginEntityObject(*root);
  loading.Serialize(*object, 0);
  object->endOperation();
  EXPECT_EQ(loading.GetItems().size(), 1u);
  EXPECT_EQ(loading.GetScrollIndex(), 0u);
  EXPECT_EQ(loading.GetScrollOffset(), 0.0f);
}

TEST_F(InventoryTest, DrawClipsEachItemToItsColumnOfTheArea) {
  // Three slots at x 23 .. 146 of a strip 40 high; each item's picture is 50 × 60, wider than its
  // slot and taller than the strip, in a colour of its own.
  strip({20, 120, 127, 40});
  const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  std::vector<std::shared_ptr<CSpyObject>> pictures;
  std::string ini;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    addImage("pic" + n, solidPicture(50, 60, colours[i]));
    pictures.push_back(make("image", "Image = pic" + n + "\n", "pic" + n));
    ini += "[I" + n + "]\nIsQuestItem = Inventory\n";
  }
  build(ini);
  for (int i = 0; i < 4; ++i) nth(i + 1)->SetMainObject(pictures[size_t(i)].get());
  resetAll();
  addFirst(4);  // scroll index 1
  // Left arrow, then 50 ms of slide: offset -41 + 15 = -26, items at -3, 38, 79, 120.
  press(PanelArrowLeft, 0.05f);
  ASSERT_EQ(inventory.GetScrollOffset(), -26.0f);
  ASSERT_EQ(inventory.GetEndDrawn(), 4u);
  aGraphServer* gs = aGraphServer::current();
  ASSERT_NE(gs, nullptr);
  aRect before, after;
  frame([&] {
    before = gs->viewport();
    inventory.Draw();
    after = gs->viewport();
  });
  EXPECT_EQ(after, before);  // restored

  const std::vector<uint32_t> row = read({0, 140, 256, 1});
  auto at = [&](int x) { return row[size_t(x)]; };
  EXPECT_EQ(at(19), 0xFF000000u);        // left of the area
  EXPECT_EQ(at(20), colours[0]);         // I1 cut at the area's left edge
  EXPECT_EQ(at(35), colours[0]);         // -3 + 39 - 1
  EXPECT_EQ(at(36), 0xFF000000u);        // its column ends after 39 pixels
  EXPECT_EQ(at(37), 0xFF000000u);
  EXPECT_EQ(at(38), colours[1]);
  EXPECT_EQ(at(76), colours[1]);
  EXPECT_EQ(at(77), 0xFF000000u);
  EXPECT_EQ(at(79), colours[2]);
  EXPECT_EQ(at(120), colours[3]);
  EXPECT_EQ(at(146), colours[3]);        // cut at the area's right edge
  EXPECT_EQ(at(147), 0xFF000000u);
  // Vertically the area clips: items start at 120 + (40 - 60) / 2 = 110.
  const std::vector<uint32_t> column = read({40, 100, 1, 80});
  EXPECT_EQ(column[19], 0xFF000000u);  // y 119
  EXPECT_EQ(column[20], colours[1]);   // y 120
  EXPECT_EQ(column[59], colours[1]);   // y 159
  EXPECT_EQ(column[60], 0xFF000000u);  // y 160
  for (CSpyItem* it : inventory.GetItems()) it->SetMainObject(nullptr);
}

TEST_F(InventoryTest, EveryItemsMainObjectAdvancesPlacedOrNot) {
  strip({20, 120, 127, 40});  // three slots
  build("[I1]\nIsQuestItem = Inventory\n[I2]\nIsQuestItem = Inventory\n[I3]\nIsQuestItem = Inventory\n"
        "[I4]\nIsQuestItem = Inventory\n");
  ClockObject clocks[4];
  for (int i = 0; i < 4; ++i) nth(i + 1)->SetMainObject(&clocks[i]);
  resetAll();
  addFirst(4);  // I1 is scrolled out of view
  inventory.FrameMove(0.25f);
  for (const ClockObject& c : clocks) EXPECT_EQ(c.elapsed, 0.25f);
  for (int i = 0; i < 4; ++i) nth(i + 1)->SetMainObject(nullptr);
}
