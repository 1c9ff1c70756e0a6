// The item manager: the item files merged into items in the objects' order, the group lists, the draw
// order, cloning and empty items, drawing at an alpha factor and the save block.
#include <gtest/gtest.h>

#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/SpyGame/items/objects/SpyObject.h"
#include "objects_fixture.h"
#include "spy_fixture.h"

namespace objects_test {
namespace {

using Names = std::vector<std::string>;

class ItemManagerTest : public ObjectsTest {
 protected:
  // Builds the items of "room" from a layout list (click areas "@name {...}" or pictures), items.ini and
  // items_ext.ini texts; an empty text writes no file.
  void create(CSpyItemManager& manager, const std::string& layout, const std::string& items,
              const std::string& ext = std::string()) {
    // Each call uses a new numbered subdirectory, so the files of earlier calls never mix in. No
    // objects.ini is written there.
    const std::string sub = std::to_string(++m_rooms) + "/";
    if (!items.empty()) text(sub + "items.ini", items);
    if (!ext.empty()) text(sub + "ext/items_ext.ini", ext);
    text(sub + "layouts.list", layout);
    manager.CreateItems(nullptr, kGroup, dir.file(sub), dir.file(sub + "ext/"), dir.file(sub + "objects.ini"),
                        dir.file(sub + "layouts.list"));
  }
  void create(const std::string& layout, const std::string& items, const std::string& ext = std::string()) {
    create(manager, layout, items, ext);
  }
  // Click areas of 10 × 10 in a row, one per name.
  static std::string areas(const Names& names) {
    std::string layout;
    int x = 0;
    // x grows by 10 before each use, so {"a", "b"} puts a at X = 10 and b at X = 20.
    for (const std::string& name : names) layout += "@" + name + " {X=" + std::to_string(x += 10) + ", Y=0, Width=10, Height=10}\n";
    return layout;
  }
  static Names names(const CSpyItemManager::ItemList& list) {
    Names out;
    // A null entry shows as "(null)", so lists holding nullptr can still be compared.
    for (const CSpyItem* item : list) out.push_back(item ? item->GetName() : "(null)");
    return out;
  }
  static std::string objectOf(const CSpyItem* item) {
    return item->GetMainObject() ? item->GetMainObject()->GetName() : "(none)";
  }

  CSpyItemManager manager;

 private:
  int m_rooms = 0;
};

TEST_F(ItemManagerTest, ASectionOverTwoObjectsGivesOneItemPerObjectInItsGroup) {
  // One section claiming two objects yields one item per object, named in upper case. The section
  // name becomes their hidden-object group.
  create(areas({"coin_a", "coin_b"}), "[Coin]\nObject = coin_a, coin_b\nDiffLevel = 3\n");
  EXPECT_EQ(manager.getEntityName(), "<SpyItemManager: room>");
  EXPECT_EQ(names(manager.GetItems()), (Names{"COIN_A", "COIN_B"}));
  for (const CSpyItem* item : manager.GetItems()) {
    EXPECT_EQ(item->GetISpyGroup(), "Coin");
    EXPECT_TRUE(item->IsISpyItem());
    EXPECT_EQ(item->GetDiffLevel(), 3);
  }
  EXPECT_EQ(objectOf(manager.GetItem("COIN_B")), "coin_b");
  // No item takes the section's own name.
  EXPECT_FALSE(manager.HasItem("Coin"));
  ASSERT_NE(manager.GetISpyGroupItems("Coin"), nullptr);
  EXPECT_EQ(names(*manager.GetISpyGroupItems("Coin")), (Names{"COIN_A", "COIN_B"}));
}

TEST_F(ItemManagerTest, AnUnclaimedObjectIsAPlainItemLockedUntilTheReset) {
  // With an empty item text, no items.ini is written.
  create(areas({"lamp"}), "");
  ASSERT_EQ(names(manager.GetItems()), (Names{"LAMP"}));
  const CSpyItem* lamp = manager.GetItemConst("LAMP");
  EXPECT_EQ(objectOf(lamp), "lamp");
  EXPECT_FALSE(lamp->IsISpyItem());
  EXPECT_EQ(lamp->GetQuestKind(), CSpyItem::QuestNone);
  EXPECT_TRUE(lamp->IsLocked());
  // The item is locked and absent from the draw order until ResetAll.
  EXPECT_TRUE(manager.GetDrawOrder().empty());
  manager.ResetAll();
  EXPECT_FALSE(lamp->IsLocked());
  EXPECT_TRUE(lamp->IsVisible());
}

TEST_F(ItemManagerTest, TheExtensionFileAddsItemsAndDecidesWhatIsAHiddenObject) {
  create(areas({"key", "Gate", "book", "map"}),
         "[Book]\nObject = book\n[Map]\nObject = map\nIsISpyItem = 1\n[Cup]\nObject = cup\n",
         "[KEY]\nIsQuestItem = Inventory\n[Gate]\nFlash = Rapid\n[Book]\nIsQuestItem = Inventory\n"
         "[Map]\nIsQuestItem = Cursor\n[Empty]\n");
  // key takes the lower-case object; Gate has no object "gate"; Empty has no keys and makes nothing.
  EXPECT_EQ(names(manager.GetItems()), (Names{"KEY", "GATE", "Book", "Map", "Gate"}));
  const CSpyItem* key = manager.GetItem("KEY");
  // The upper-case section KEY picks up the lower-case object "key".
  EXPECT_EQ(objectOf(key), "key");
  EXPECT_FALSE(key->IsISpyItem());
  EXPECT_TRUE(key->IsInventoryItem());
  EXPECT_EQ(objectOf(manager.GetItem("Gate")), "(none)");
  // The quest twin keeps the section's own value.
  EXPECT_FALSE(manager.GetItem("Book")->IsISpyItem());
  EXPECT_TRUE(manager.GetItem("Book")->IsInventoryItem());
  EXPECT_TRUE(manager.GetItem("Map")->IsISpyItem());
  EXPECT_TRUE(log->hasLine("CSpyItem::OneTimeInit(). Error, item 'room:Map' have two mutually exclusive flags - "
                           "IsISpyItem and IsQuestItem!"));
  // Cup names an object absent from the layout, so it makes no item.
  EXPECT_FALSE(manager.HasItem("Cup"));
  EXPECT_FALSE(manager.HasItem("Empty"));
}

TEST_F(ItemManagerTest, ClaimsDecideWhichSectionBecomesTheItemOfAnObject) {
  create(areas({"vase", "vase_lit", "ghost_not"}),
         "[First]\nObject = vase\n[Second]\nObject = vase\nObjectOnMouseHover = vase_lit\n"
         "[Ghost]\nObject = ghost\n[Marker]\nObject =\n[Note]\nGroup = Papers\n");
  // The later claim wins; the hover object makes no item; a missing object no item; no Object last.
  EXPECT_EQ(names(manager.GetItems()), (Names{"Second", "GHOST_NOT", "Marker", "Note"}));
  EXPECT_EQ(objectOf(manager.GetItem("Second")), "vase");
  EXPECT_EQ(manager.GetItem("Second")->GetHoverObject(), manager.GetObjManager().GetObject("vase_lit").get());
  EXPECT_EQ(objectOf(manager.GetItem("Marker")), "(none)");
  ASSERT_NE(manager.GetGroupItems("Papers"), nullptr);
  EXPECT_EQ(names(*manager.GetGroupItems("Papers")), (Names{"Note"}));
  EXPECT_EQ(manager.GetGroupItems("Coins"), nullptr);
}

TEST_F(ItemManagerTest, ItemsFollowTheObjectsNotTheSections) {
  create(areas({"c", "BACKGROUND_pic", "a", "b"}),
         "[B]\nObject = b\n[A]\nObject = a\n[BACKGROUND]\nObject = BACKGROUND_pic\nIsISpyItem = 0\n[Loose]\n");
  const Names expected{"C", "BACKGROUND", "A", "B", "Loose"};
  EXPECT_EQ(names(manager.GetItems()), expected);
  // The section named BACKGROUND becomes the background item.
  EXPECT_EQ(manager.GetBackgroundItem(), manager.GetItem("BACKGROUND"));
  // items.ini decides: the section's own IsISpyItem is replaced.
  EXPECT_TRUE(manager.GetItem("BACKGROUND")->IsISpyItem());
  manager.ResetAll();
  EXPECT_EQ(names(manager.GetDrawOrder()), expected);
}

TEST_F(ItemManagerTest, BadDefinitionsAreLoggedAndSkipped) {
  // The lamp object and the empty-Object section both give LAMP, so the second add is refused. Pot
  // names an unknown class, so neither Pot nor the pot object makes an item.
  create(areas({"lamp", "pot"}), "[LAMP]\nObject =\n[Pot]\nObject = pot\nClass = Teapot\n");
  EXPECT_EQ(names(manager.GetItems()), (Names{"LAMP"}));
  EXPECT_TRUE(log->hasLine("CSpyObjManager::CreateItems(). Not find class 'Teapot' for item 'room:Pot'"));
  EXPECT_TRUE(log->hasLine("CSpyItemManager::AddItem(). Error, item 'LAMP' already exist!"));
  EXPECT_EQ(objectOf(manager.GetItem("LAMP")), "lamp");  // the first one stays
  // FindItem matches names exactly and logs nothing. GetItemConst logs a miss.
  EXPECT_EQ(manager.FindItem("LAMP"), manager.GetItem("LAMP"));
  EXPECT_EQ(manager.FindItem("Lamp"), nullptr);  // quietly: names are exact
  EXPECT_FALSE(log->contains("Cannot find item: Lamp"));
  EXPECT_EQ(manager.GetItemConst("Pot"), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyItemManager::GetItemConst(). Cannot find item: Pot"));
  EXPECT_EQ(manager.GetBackgroundItem(), nullptr);
}

TEST_F(ItemManagerTest, DrawOrderMovesCarryTheFirstChild) {
  // #S_A comes from items_ext.ini and claims object c.
  create(areas({"a", "b", "c"}), "", "[#S_A]\nObject = c\n");
  // The child claims c, so it stands where c stands.
  ASSERT_EQ(names(manager.GetItems()), (Names{"A", "B", "#S_A"}));
  CSpyItem* a = manager.GetItem("A");
  CSpyItem* b = manager.GetItem("B");
  ASSERT_EQ(names({a->GetChildren().begin(), a->GetChildren().end()}), (Names{"#S_A"}));
  EXPECT_FALSE(manager.BringToFront(a, true));  // nothing is drawn before the reset
  manager.ResetAll();

  EXPECT_TRUE(manager.BringToFront(a, true));
  // In every order below, #S_A sits next to A: first B, #S_A, A, then after each move A and #S_A
  // travel together.
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"B", "#S_A", "A"}));
  EXPECT_TRUE(manager.MoveItemAfter(a, b, false));
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"B", "A", "#S_A"}));
  EXPECT_TRUE(manager.BringToFrontByName("B", false));
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"A", "#S_A", "B"}));
  EXPECT_TRUE(manager.MoveItemAfter(a, b, true));
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"B", "A", "#S_A"}));
  // An unknown name fails and logs.
  EXPECT_FALSE(manager.BringToFrontByName("Z", false));
  EXPECT_TRUE(log->hasLine("CSpyItemManager::GetItem(). Cannot find item: Z"));
}

TEST_F(ItemManagerTest, CloneAndEmptyItemRefuseTakenNames) {
  create(areas({"a"}), "[A]\nObject = a\nGroup = G\n");
  // The clone takes the lower-case object name "a2", the given start position and the group of its
  // source.
  CSpyItem* clone = manager.CloneItem("A", "A2", plat::Vec2{50.0f, 60.0f});
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetClassName(), "Item");
  EXPECT_EQ(objectOf(clone), "a2");
  EXPECT_EQ(clone->GetMainObject()->GetStartPos().x, 50.0f);
  EXPECT_EQ(names(*manager.GetGroupItems("G")), (Names{"A", "A2"}));
  // No hidden-object group exists under the empty name.
  EXPECT_EQ(manager.GetISpyGroupItems(""), nullptr);

  EXPECT_EQ(manager.CloneItem("A", "A2"), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyItemManager::CloneItem(). Error, item 'A2' already exist!"));
  EXPECT_EQ(manager.CloneItem("Q", "Q2"), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyItemManager::GetItem(). Cannot find item: Q"));

  manager.ResetAll();
  // Cloning after ResetAll still gives an item, but logs an error.
  EXPECT_NE(manager.CloneItem("A", "A3"), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyItemManager::CloneItem(). Error, clone item after Reset()."));

  // The empty item's object is "room_win", 20 wide, and not visible here. A second item with the
  // same ident is refused.
  CSpyItem* empty = manager.CreateEmptyItem(spy_test::id("room", "ROOM_WIN"), {5.0f, 6.0f}, 20, 30, false);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(objectOf(empty), "room_win");
  EXPECT_EQ(empty->GetMainObject()->GetWidth(), 20.0f);
  EXPECT_FALSE(empty->IsVisible());
  EXPECT_EQ(manager.CreateEmptyItem(spy_test::id("room", "ROOM_WIN"), {}, 1, 1, true), nullptr);
  EXPECT_TRUE(log->hasLine("CSpyItemManager::CreateEmptyItem(). Error, item 'ROOM_WIN' already exist!"));
  EXPECT_EQ(names(manager.GetItems()), (Names{"A", "A2", "A3", "ROOM_WIN"}));
}

TEST_F(ItemManagerTest, RenderItemsDrawsAtTheAlphaFactorAndKeepsTheAlpha) {
  addImage("Square", solidPicture(16, 16, 0xFFFFFFFF));
  // A 16 × 16 white square at 10, 10, so pixel 12, 12 lies inside it.
  create("Square {X=10, Y=10}\n", "");
  manager.ResetAll();
  frame([&] { manager.RenderItems(1.0f); });
  EXPECT_EQ(pixel(12, 12) & 0xFFFFFF, 0xFFFFFFu);
  frame([&] { manager.RenderItems(0.5f); });
  const uint32_t half = pixel(12, 12);
  // At factor 0.5 the low channel comes out near 128, within 8. The item's own alpha stays 1
  // afterwards.
  EXPECT_NEAR(int(half & 0xFF), 128, 8);
  EXPECT_EQ(manager.GetItem("SQUARE")->GetAlpha(), 1.0f);
}

TEST_F(ItemManagerTest, FrameMoveAllUnlocksWhatResetLeftLocked) {
  create(areas({"box", "lid"}), "", "[Box]\nObject = box\nUsedItem = LID\n");
  manager.ResetAll();
  CSpyItem* box = manager.GetItem("Box");
  // "UsedItem = LID" leaves Box locked after the reset.
  EXPECT_TRUE(box->IsLocked());
  EXPECT_TRUE(box->ApplyItem("LID"));
  // The unlock only shows after a frame of FrameMoveAll.
  manager.FrameMoveAll(0.1f);
  EXPECT_FALSE(box->IsLocked());
}

TEST_F(ItemManagerTest, ALoadedSaveSkipsAbsentItemsAndDropsVanishedNames) {
  CSpyItemManager before;
  create(before, areas({"a", "b", "c"}), "");
  before.ResetAll();
  // The draw order before saving is B, C, A, with A hidden and c moved to 77, 88.
  before.BringToFrontByName("A", false);
  before.GetItem("A")->SetVisible(false);
  before.GetObjManager().GetObject("c")->SetPos({77.0f, 88.0f});
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) {
    auto child = before.beginEntityObject(root);
    before.Serialize(*child, 0);
    child->endOperation();
  });

  // The new room has a, c and d. B, which is in the save, has no item here.
  create(areas({"a", "c", "d"}), "");
  manager.ResetAll();
  manager.GetItem("D")->SetVisible(false);
  auto child = manager.beginEntityObject(*unit);
  manager.Serialize(*child, 0);
  child->endOperation();
  EXPECT_FALSE(manager.GetItem("A")->IsVisible());
  EXPECT_FALSE(manager.GetItem("D")->IsVisible());  // not in the save: left as it was
  // Of the saved order B, C, A, only the names with items remain.
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"C", "A"}));
  EXPECT_EQ(manager.GetObjManager().GetObject("c")->GetPos().x, 77.0f);
}

TEST_F(ItemManagerTest, ADrawOrderLongerThanTheSaveIsRefused) {
  create(areas({"a"}), "");
  manager.ResetAll();
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) {
    // The saved length claims 0x10000000 names, but only one follows, so reading runs out of data.
    uint32_t length = 0x10000000;
    root.serializeSize(length);
    std::string name = "A";
    root.serializeString(name);
  });
  try {
    manager.Serialize(*unit, 0);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoData);
  }
  // The refused load leaves the draw order as it was.
  EXPECT_EQ(names(manager.GetDrawOrder()), (Names{"A"}));
}

TEST_F(ItemManagerTest, ItemReferencesAreNames) {
  create(areas({"a"}), "");
  CSpyItem* a = manager.GetItem("A");
  CSpyItem* none = nullptr;
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) {
    // A reference is saved as the item's name. A null reference is saved as an empty name.
    manager.SerializeItemRef(root, a, true);
    manager.SerializeItemRef(root, none, false);
    std::string gone = "GONE";
    root.serializeString(gone);
    // "GONE" is written twice: once for an optional read, once for a required one.
    root.serializeString(gone);
  });
  CSpyItem* read = nullptr;
  manager.SerializeItemRef(*unit, read, true);
  EXPECT_EQ(read, a);
  manager.SerializeItemRef(*unit, read, true);  // an empty name is no item, even when required
  EXPECT_EQ(read, nullptr);
  read = a;
  // An optional reference to a missing name reads as nullptr.
  manager.SerializeItemRef(*unit, read, false);
  EXPECT_EQ(read, nullptr);
  try {
    // A required reference to a missing name throws ErrNoObject with that name in the message.
    manager.SerializeItemRef(*unit, read, true);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoObject);
    EXPECT_EQ(e.getMessage(), "Load object 'GONE' not exist.");
  }
}

}  // namespace
}  // namespace objects_test
