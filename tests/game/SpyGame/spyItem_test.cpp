// The item model: keys, locks and their dependencies, automatic restarts, flashing, child items, the
// transforms, the highlight pass read back from the frame, and the save block.
#include <gtest/gtest.h>

#include <vector>

#include "game/SpyGame/Rooms/ScrAdapter.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_random.h"
#include "spyItem_fixture.h"
#include "support/argb.h"
#include "support/test_support.h"

namespace items_test {
namespace {

// Each section becomes one item, and [Note] has no keys, so the loop covers both an item with an
// object and one made only of defaults. Reset is expected to lock each of them, and TryUnlock to
// open each.
TEST_F(ItemTest, EveryItemStartsLockedAndTryUnlockOpensIt) {
  area("cup", 0, 0, 10, 10);
  build("[CUP]\nObject = cup\n[Note]\n");
  for (CSpyItem* it : room->GetItemManager().GetItems()) {
    it->Reset();
    EXPECT_TRUE(it->IsLocked()) << it->GetName();
    it->TryUnlock();
    EXPECT_FALSE(it->IsLocked()) << it->GetName();
  }
}

TEST_F(ItemTest, KeysGiveTheirKindsAndDefaults) {
  // Section A sets IsISpyItem and IsQuestItem together; the error is logged but both flags still
  // hold. DiffLevel 258 keeps only its low byte: 258 − 256 = 2. One AutoRestartAnim value sets
  // both the min and the max. From the three CursorHotSpot numbers "4 9 7", the test expects x = 4
  // and y = 7.
  build("[A]\nIsISpyItem = 1\nIsQuestItem = Cursor\nFlash = Smooth\nAutoRestartAnim = 2\nCursorHotSpot = 4 9 7\n"
        "DiffLevel = 258\n[B]\nIsQuestItem = inventory\nFlash = rapid\nCursorHotSpot = 5\n");
  CSpyItem* a = item("A");
  EXPECT_TRUE(log->hasLine("CSpyItem::OneTimeInit(). Error, item 'study:A' have two mutually exclusive flags - "
                          "IsISpyItem and IsQuestItem!"));
  EXPECT_TRUE(a->IsISpyItem());
  EXPECT_EQ(a->GetQuestKind(), CSpyItem::QuestCursor);
  EXPECT_TRUE(a->IsInventoryItem());
  EXPECT_TRUE(a->IsCursorItem());
  EXPECT_EQ(a->GetDiffLevel(), 2);  // stored in 8 bits
  EXPECT_EQ(a->GetRestartMin(), 2.0f);
  EXPECT_EQ(a->GetRestartMax(), 2.0f);
  EXPECT_EQ(a->GetCursorHotSpot().x, 4.0f);
  EXPECT_EQ(a->GetCursorHotSpot().y, 7.0f);
  // The flash type is read back only after Reset, since that is where the test expects the Flash
  // key to take effect.
  a->Reset();
  EXPECT_EQ(a->GetFlashType(), CSpyItem::FlashSmooth);
  // "inventory" and "rapid" do not match the capitalised values, so B falls back to no quest kind
  // and no flash. B's single hot-spot number serves both axes. With no Visible or DiffLevel key, B
  // is visible and has level 1.
  CSpyItem* b = item("B");  // values compare with case
  EXPECT_EQ(b->GetQuestKind(), CSpyItem::QuestNone);
  b->Reset();
  EXPECT_EQ(b->GetFlashType(), CSpyItem::FlashNone);
  EXPECT_EQ(b->GetCursorHotSpot().x, 5.0f);
  EXPECT_EQ(b->GetCursorHotSpot().y, 5.0f);
  EXPECT_TRUE(b->IsVisible());
  EXPECT_EQ(b->GetDiffLevel(), 1);
}

// DRAWER opens only after KEY is applied and while LAMP is visible. LAMP starts hidden through
// Visible = 0.
TEST_F(ItemTest, UsedItemLockOpensTheFrameAfterApplyAndOnlyWhileItsDependencyHolds) {
  area("drawer", 0, 0, 10, 10);
  area("lamp", 20, 0, 10, 10);
  build("[DRAWER]\nObject = drawer\nUsedItem = KEY\nDepFromVisibleItem = LAMP\nIsWinItem = Unlocked\n"
        "[LAMP]\nObject = lamp\nVisible = 0\n");
  resetAll();
  CSpyItem* drawer = item("DRAWER");
  EXPECT_TRUE(drawer->IsLocked());
  // An item name that differs only in case is rejected, and the applied flag stays clear.
  EXPECT_FALSE(drawer->ApplyItem("key"));  // exact names only: nothing changes
  EXPECT_FALSE(drawer->IsUsedItemApplied());
  EXPECT_TRUE(drawer->ApplyItem("KEY"));
  // A second apply of the same item returns false because it has already been applied.
  EXPECT_FALSE(drawer->ApplyItem("KEY"));  // already applied
  EXPECT_TRUE(drawer->IsLocked());         // the unlocking waits for a frame
  drawer->FrameMove(0.01f);
  EXPECT_TRUE(drawer->IsLocked());  // LAMP hidden
  item("LAMP")->SetVisible(true);
  drawer->FrameMove(0.01f);
  EXPECT_FALSE(drawer->IsLocked());
  EXPECT_TRUE(drawer->IsWon());
  // Hiding the lamp again locks the drawer, which then needs the key anew.
  item("LAMP")->SetVisible(false);
  drawer->FrameMove(0.01f);
  EXPECT_TRUE(drawer->IsLocked());
  EXPECT_FALSE(drawer->IsWon());
  EXPECT_FALSE(drawer->IsUsedItemApplied());
}

// Each case builds TARGET with one dependency key, together with OTHER and the two-member group
// Pair. It then locks TARGET and lets one FrameMove decide. A prefixed "study:OTHER" resolves like
// "OTHER". An unknown item does not block. A visible-group dependency fails as soon as one member
// is hidden. An invisible-group dependency fails unless every member is hidden.
TEST_F(ItemTest, DependenciesOnItemsAndGroupsInTheirOrder) {
  struct Case {
    const char* keys;
    const char* setUp;  // "hide:NAME", "lock:NAME" or ""
    bool unlocks;
  };
  const Case cases[] = {
      {"DepFromAccessItem = OTHER", "", true},
      {"DepFromAccessItem = OTHER", "lock:OTHER", false},
      {"DepFromAccessItem = study:OTHER", "lock:OTHER", false},
      {"DepFromAccessItem = MISSING", "", true},
      {"DepFromVisibleGroup = Pair", "hide:G2", false},
      {"DepFromInvisibleGroup = Pair", "hide:G1", false},
      {"DepFromInvisibleGroup = Pair", "", false},
      {"DepFromInvisibleItem = OTHER", "hide:OTHER", true},
      {"DepFromAccessGroup = Pair", "", true},
  };
  for (const Case& c : cases) {
    // build asserts that each AddItem succeeds, so the previous case's items must be removed
    // first.
    room->GetItemManager().Clear();
    build(std::string("[TARGET]\n") + c.keys + "\n[OTHER]\n[G1]\nGroup = Pair\n[G2]\nGroup = Pair\n");
    resetAll();
    const std::string setUp = c.setUp;
    CSpyItem* target = item("TARGET");
    // rfind(prefix, 0) == 0 is a prefix test. substr(5) drops the five-character "hide:" or
    // "lock:" prefix to leave the item name.
    if (setUp.rfind("hide:", 0) == 0) item(setUp.substr(5))->SetVisible(false);
    if (setUp.rfind("lock:", 0) == 0) item(setUp.substr(5))->Lock();
    // TARGET was unlocked by resetAll. Locking it again makes the FrameMove's dependency check the
    // only thing that can reopen it.
    target->Lock();
    target->FrameMove(0.01f);
    EXPECT_EQ(!target->IsLocked(), c.unlocks) << c.keys << " / " << c.setUp;
  }
}

// The unknown group is reported during Reset and then dropped. It therefore no longer blocks
// TryUnlock.
TEST_F(ItemTest, AMissingDependenceGroupIsLoggedAndForgotten) {
  build("[A]\nDepFromVisibleGroup = Nowhere\n");
  item("A")->Reset();
  EXPECT_TRUE(log->hasLine("Item 'study:A' - not exist dependence group with name 'Nowhere'"));
  item("A")->TryUnlock();
  EXPECT_FALSE(item("A")->IsLocked());
}

// Even an item with no dependencies stays locked through a frame while it is hidden.
TEST_F(ItemTest, AHiddenItemNeverUnlocksAndRelocks) {
  area("box", 0, 0, 10, 10);
  build("[BOX]\nObject = box\n");
  resetAll();
  CSpyItem* box = item("BOX");
  box->SetVisible(false);
  box->Lock();
  box->FrameMove(0.1f);
  EXPECT_TRUE(box->IsLocked());
}

TEST_F(ItemTest, AutoRestartAnimRunsDownOnlyWhileTheAnimationRests) {
  struct Case {
    const char* value;  // null: no key
    std::vector<float> steps;
    std::vector<int> playsAfter;
  };
  const Case cases[] = {
      {"2", {1.5f, 0.4f, 0.2f}, {0, 0, 1}},
      {"0/0", {5.0f, 50.0f}, {0, 0}},
      {nullptr, {5.0f, 50.0f}, {0, 0}},
  };
  for (const Case& c : cases) {
    room->GetItemManager().Clear();
    build(std::string("[FAN]\n") + (c.value ? std::string("AutoRestartAnim = ") + c.value + "\n" : ""));
    StubAnim fan;
    item("FAN")->SetMainObject(&fan);
    resetAll();
    // Reset plays the object once. Zeroing the counters leaves only the restarts made by FrameMove
    // to be counted.
    fan.plays = 0;  // the reset of the object plays it once
    fan.playing = false;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      item("FAN")->FrameMove(c.steps[i]);
      EXPECT_EQ(fan.plays, c.playsAfter[i]) << (c.value ? c.value : "none") << " step " << i;
    }
    // While it plays the delay does not run down.
    fan.playing = true;
    // The stub reports that it is playing, so a 10-second frame must leave the remaining delay
    // exactly as it was.
    const float left = item("FAN")->GetRestartDelayLeft();
    item("FAN")->FrameMove(10.0f);
    EXPECT_EQ(item("FAN")->GetRestartDelayLeft(), left);
    item("FAN")->SetMainObject(nullptr);
  }
}

TEST_F(ItemTest, AutoRestartAnimRangeDrawsEachDelayFromTheEngineGenerator) {
  build("[FAN]\nAutoRestartAnim = 1/3\n");
  StubAnim fan;
  CSpyItem* it = item("FAN");
  it->SetMainObject(&fan);
  // The test seeds the engine generator and draws the two values the item should draw for the
  // range 1 to 3.
  a_srand(77);
  const float first = a_randomFloat(1.0f, 3.0f);
  const float second = a_randomFloat(1.0f, 3.0f);
  // Reseeding makes the item repeat those draws. The first goes to Reset, and the second is drawn
  // after the first restart. This holds only if nothing else draws from the generator in between.
  a_srand(77);
  it->Reset();
  fan.plays = 0;
  fan.playing = false;
  EXPECT_FLOAT_EQ(it->GetRestartDelayLeft(), first);
  // Stepping 1 ms past the first delay triggers exactly one play, and the next delay is then
  // drawn.
  it->FrameMove(first + 0.001f);
  EXPECT_EQ(fan.plays, 1);
  EXPECT_FLOAT_EQ(it->GetRestartDelayLeft(), second);
  EXPECT_GE(second, 1.0f);
  EXPECT_LE(second, 3.0f);
  it->SetMainObject(nullptr);
}

TEST_F(ItemTest, FlashFactorsOverTime) {
  area("a", 0, 0, 10, 10);
  area("b", 20, 0, 10, 10);
  build("[RAPID]\nObject = a\nFlash = Rapid\n[SMOOTH]\nObject = b\nFlash = Smooth\n");
  resetAll();
  struct Step {
    float dt, rapid, smooth;
  };
  // Rapid phase .25 .75 0 .5 0: highlighted only above one half. Smooth phase .25 .75 1 .5 0.
  const Step steps[] = {
      {0.25f, 0.0f, 0.125f}, {0.5f, 0.5f, 0.375f}, {0.25f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.25f}, {0.5f, 0.0f, 0.0f}};
  // The smooth factor is half the phase: .25→.125, .75→.375, 1→.5, .5→.25, 0→0. The rapid factor
  // is .5 only while the phase is above one half, which here happens at step 1 (.75).
  for (size_t i = 0; i < std::size(steps); ++i) {
    frameAll(steps[i].dt);
    EXPECT_FLOAT_EQ(item("RAPID")->GetHighlightFactor(), steps[i].rapid) << i;
    EXPECT_FLOAT_EQ(item("SMOOTH")->GetHighlightFactor(), steps[i].smooth) << i;
  }
}

TEST_F(ItemTest, FlashHoldsWhileHoveredWithHoverHighlight) {
  area("a", 0, 0, 10, 10);
  build("[RAPID]\nObject = a\nFlash = Smooth\nHighlightOnMouseHover = 1\n");
  resetAll();
  CSpyItem* it = item("RAPID");
  it->FrameMove(0.5f);
  // The hit marks the item hovered. With HighlightOnMouseHover set, the factor becomes the hover
  // highlight of 0.5.
  EXPECT_TRUE(it->HitTest(5, 5));
  EXPECT_FLOAT_EQ(it->GetHighlightFactor(), 0.5f);  // the hover highlight
  it->FrameMove(0.5f);
  // The frame that sees the hover holds the flash at phase 0, then clears the hover.
  EXPECT_EQ(it->GetFlashPhase(), 0.0f);
  EXPECT_FALSE(it->IsHovered());  // cleared at the end of the frame
}

// Both items stay locked because X is never applied. A gets no flash phase. B, with
// HighlightForLocked, reaches Rapid phase .75 and so a factor of 0.5.
TEST_F(ItemTest, ALockedItemNeitherFlashesNorHighlightsUnlessAsked) {
  area("a", 0, 0, 10, 10);
  area("b", 20, 0, 10, 10);
  build("[A]\nObject = a\nFlash = Rapid\nUsedItem = X\n[B]\nObject = b\nFlash = Rapid\nUsedItem = X\n"
        "HighlightForLocked = 1\n");
  resetAll();
  frameAll(0.75f);
  EXPECT_EQ(item("A")->GetFlashPhase(), 0.0f);
  EXPECT_EQ(item("A")->GetHighlightFactor(), 0.0f);
  EXPECT_FLOAT_EQ(item("B")->GetHighlightFactor(), 0.5f);
}

TEST_F(ItemTest, AChildItemFollowsItsParentAndNeverHits) {
  area("box", 10, 10, 20, 20);
  area("lid", 15, 5, 10, 5);
  // "#S3_BOX" becomes a child of BOX. "#S_OTHER" ends up with no parent link to BOX, so BOX's
  // child list holds lid alone.
  build("[BOX]\nObject = box\nVisible = 0\n[#S3_BOX]\nObject = lid\n[#S_OTHER]\n");
  resetAll();
  CSpyItem* box = item("BOX");
  CSpyItem* lid = item("#S3_BOX");
  ASSERT_EQ(box->GetChildren(), CSpyItem::ChildList{lid});
  EXPECT_TRUE(lid->IsChildItem());
  EXPECT_TRUE(lid->GetChildren().empty());
  EXPECT_FALSE(lid->IsVisible());  // takes the parent's Visible
  box->SetVisible(true);
  EXPECT_TRUE(lid->IsVisible());
  // Point (20, 7) lies inside lid's rectangle (15..25 by 5..10), yet a child item never reports a
  // hit.
  EXPECT_FALSE(lid->HitTest(20, 7));
  EXPECT_TRUE(box->HitTest(20, 20));
  // With true, the box moves from (10, 10) to (110, 10) and its child moves by the same +100 in x.
  // With false, the child stays where it is.
  box->SetPos({110, 10}, true);
  EXPECT_EQ(lid->GetPos().x, 115.0f);
  EXPECT_EQ(lid->GetPos().y, 5.0f);
  box->SetPos({0, 0}, false);
  EXPECT_EQ(lid->GetPos().x, 115.0f);
  box->SetChildrenVisible(false);
  EXPECT_FALSE(lid->IsVisible());
  // Toggling the parent's visibility does not bring back children that SetChildrenVisible(false)
  // hid.
  box->SetVisible(false);
  box->SetVisible(true);
  EXPECT_FALSE(lid->IsVisible());  // shown only while the children follow
}

// While DOOR is locked its colour comes from the locked object. Once K is applied and a frame has
// run, the plain object's white shows. A hit switches the colour to the hover object's.
TEST_F(ItemTest, HoverAndLockedObjectsReplaceTheMainObjectAndMoveWithIt) {
  area("door", 0, 0, 10, 10);
  area("door_hover", 0, 0, 10, 10);
  area("door_locked", 0, 0, 10, 10);
  build("[DOOR]\nObject = door\nObjectOnMouseHover = door_hover\nObjectOnItemLocked = door_locked\nUsedItem = K\n");
  resetAll();
  CSpyItem* door = item("DOOR");
  door->GetLockedObject()->SetColor(0xFF00FF00);
  door->GetHoverObject()->SetColor(0xFF0000FF);
  EXPECT_EQ(door->GetColor(), 0xFF00FF00u);  // locked
  door->ApplyItem("K");
  door->FrameMove(0);
  EXPECT_EQ(door->GetColor(), 0xFFFFFFFFu);
  door->HitTest(5, 5);
  EXPECT_EQ(door->GetColor(), 0xFF0000FFu);
  // Moving the item also moves the hover and locked objects to the same position.
  door->SetPos({30, 40}, false);
  EXPECT_EQ(door->GetHoverObject()->GetPos().x, 30.0f);
  EXPECT_EQ(door->GetLockedObject()->GetPos().y, 40.0f);
}

TEST_F(ItemTest, WinConditions) {
  area("a", 0, 0, 10, 10);
  // EXAMINE wins when it is shown. CLICK wins on its first click use, and AutoLockAfterOneUse then
  // locks it so a second use fails. INV's SetInInventory is expected to return true on entering
  // and false on leaving. The item is hidden and in icon mode while it is held.
  build("[EXAMINE]\nVisible = 0\nIsWinItem = Examine\n[CLICK]\nIsWinItem = CLICKUSE\nAutoLockAfterOneUse = 1\n"
        "[INV]\nObject = a\nIsWinItem = InInventory\nIsQuestItem = Inventory\n");
  resetAll();
  item("EXAMINE")->SetVisible(true);
  EXPECT_TRUE(item("EXAMINE")->IsWon());
  EXPECT_TRUE(item("CLICK")->OnClickUse());
  EXPECT_TRUE(item("CLICK")->IsWon());
  EXPECT_TRUE(item("CLICK")->IsLocked());
  EXPECT_FALSE(item("CLICK")->OnClickUse());
  CSpyItem* inv = item("INV");
  EXPECT_TRUE(inv->SetInInventory(true));
  EXPECT_FALSE(inv->IsVisible());
  EXPECT_TRUE(inv->GetMainObject()->IsIconMode());
  EXPECT_FALSE(inv->SetInInventory(false));
  EXPECT_TRUE(inv->IsVisible());
  EXPECT_FALSE(inv->GetMainObject()->IsIconMode());
}

// With no object, hit tests fail and the position and colour read as zero. The item can still
// unlock and win.
TEST_F(ItemTest, AnItemWithoutObjectIsNeverHitButUnlocksAndWins) {
  build("[GHOST]\nIsWinItem = Unlocked\n");
  resetAll();
  CSpyItem* ghost = item("GHOST");
  EXPECT_FALSE(ghost->IsLocked());
  EXPECT_TRUE(ghost->IsWon());
  EXPECT_FALSE(ghost->HitTest(0, 0));
  EXPECT_EQ(ghost->GetPos().x, 0.0f);
  EXPECT_EQ(ghost->GetColor(), 0u);
  ghost->Render();  // draws nothing
}

// B's quest kind OnlyCursor does not count as an inventory item. An animation lock also blocks A.
TEST_F(ItemTest, AutoPickNeedsAVisibleUnlockedInventoryItemInTheRoom) {
  build("[A]\nAutoPickItem = 1\nIsQuestItem = Inventory\n[B]\nAutoPickItem = 1\nIsQuestItem = OnlyCursor\n");
  resetAll();
  EXPECT_TRUE(item("A")->CanAutoPick());
  EXPECT_FALSE(item("B")->CanAutoPick());
  item("A")->SetAnimLock(true);
  EXPECT_FALSE(item("A")->CanAutoPick());
}

TEST_F(ItemTest, TheScriptAdapterPlacesTheItemInRoomCoordinates) {
  area("cup", 0, 0, 10, 10);
  build("[CUP]\nObject = cup\n");
  CSpyItem* cup = item("CUP");
  EXPECT_EQ(cup->GetScriptAdapter(), nullptr);
  cup->Reset();
  ASSERT_NE(cup->GetScriptAdapter(), nullptr);
  // Cup at script (10, 5) in a room at (100, 50) with zoom (2, 3): x = 100 + 10 × 2 = 120 and y =
  // 50 + 5 × 2 = 60.
  room->Place({100, 50}, {2, 3});
  cup->GetScriptAdapter()->SetPos({10, 5});
  EXPECT_EQ(cup->GetPos().x, 120.0f);
  EXPECT_EQ(cup->GetPos().y, 60.0f);  // the horizontal zoom on both axes
}

TEST_F(ItemTest, ZoomSetsTheSparkleEmitterFromTheHalfSize) {
  // The particle file emits 5 per second and its emitter never expires. It is loaded before build
  // so both items can get sparkles.
  text("MagicStars.psys", "fps 30\nemit_per_sec 5 5\nemitter_life -1 -1\n");
  res->GetParticleManager()->AddFileToTask(dir.path(), "MagicStars", "", "");
  res->GetParticleManager()->LoadAllTasks();
  area("big", 0, 0, 200, 100);
  area("small", 0, 0, 40, 20);
  build("[BIG]\nObject = big\nMagicStars = 1\n[SMALL]\nObject = small\nMagicStars = 1\n");
  resetAll();
  aParticleSystem* big = item("BIG")->GetSparkles();
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->emissionRate(), 12.5f);
  // For the 200 × 100 object the emitter is sized from the half size, 100 by 50, and centred at
  // (100, 50).
  EXPECT_EQ(big->settings().emitterSize.min, 100.0f);
  EXPECT_EQ(big->settings().emitterSize.max, 50.0f);
  EXPECT_EQ(big->position().x, 100.0f);
  EXPECT_EQ(big->position().y, 50.0f);
  EXPECT_FLOAT_EQ(item("SMALL")->GetSparkles()->emissionRate(), 12.0f);
  // Doubling the zoom on both axes takes the rate from 12.5 to 50, four times larger.
  item("BIG")->SetZoom({2, 2}, false, false);
  EXPECT_FLOAT_EQ(big->emissionRate(), 50.0f);
  // Turning the sparkles off keeps the same particle system object.
  item("BIG")->SetMagicStars(false);
  EXPECT_EQ(item("BIG")->GetSparkles(), big);  // kept
}

TEST_F(ItemTest, TheHighlightPassAddsTheObjectOverItself) {
  addImage("tile", solidPicture(16, 16, 0xFF404040));
  // The 16 × 16 tile is placed at (8, 8), so the probe pixel at (10, 10) lies inside it.
  auto tile = make("image", "Image = tile\nX = 8\nY = 8\n", "tile");
  build("[TILE]\n");
  CSpyItem* it = item("TILE");
  it->SetMainObject(tile.get());
  resetAll();
  frame([&] { it->Render(); });
  EXPECT_EQ(read({10, 10, 1, 1})[0], 0xFF404040u);
  it->SetHighlight(true);
  frame([&] { it->Render(); });
  // Additive: 0x40 + 0x40 × 0.5; alpha blending would leave 0x40.
  const uint32_t lit = read({10, 10, 1, 1})[0];
  EXPECT_TRUE(testing_support::near(lit, 0xFF606060u)) << testing_support::hex(lit);
  EXPECT_EQ(it->GetColor(), 0xFFFFFFFFu);  // colour put back
  // Detach the fixture-made object before it is destroyed at the end of the test.
  it->SetMainObject(nullptr);
}

TEST_F(ItemTest, TheSaveBlockHoldsTheAnimationLockedByteTwiceAndLoadsEveryField) {
  area("a", 0, 0, 10, 10);
  build("[A]\nObject = a\nFlash = Smooth\nUserData = start\n");
  resetAll();
  CSpyItem* a = item("A");
  a->SetAnimLock(true);
  a->SetHighlight(true);
  a->SetHighlightOnHover(true);
  a->SetUserData("changed");
  a->SetFlashType(CSpyItem::FlashRapid);
  // The save runs with anim lock, highlight, hover highlight, new user data and Rapid flash set.
  // The block is then read back raw, field by field.
  aSerialize::aSerializeUnit unit;
  unit.beginSave(true, false);
  a->Serialize(unit, 0);
  unit.endOperation();
  unit.beginLoad(false);
  uint8_t head[6];
  unit.serializeBytes(head, 6);
  EXPECT_EQ(std::vector<uint8_t>(head, head + 6), (std::vector<uint8_t>{0, 1, 1, 1, 0, 1}));
  int32_t flash = 0;
  float phase = -1;
  aSerialize::serializeValue(unit, flash);
  aSerialize::serializeValue(unit, phase);
  // Rapid is stored as the integer 1. The phase is still 0 because no frame ran after resetAll.
  EXPECT_EQ(flash, 1);
  EXPECT_EQ(phase, 0.0f);
  uint8_t flags[9];
  unit.serializeBytes(flags, 9);
  // rising, sparkles, for locked, hovered, anim-locked twice, locked, children follow, was playing
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + 9), (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 0, 1, 0}));
  // Rewind the unit so the same block can be loaded into the item from its start.
  unit.resetOperation();

  // Back into a reset item of the same definition.
  a->Reset();
  EXPECT_FALSE(a->IsAnimLocked());
  unit.beginLoad(true);
  a->Serialize(unit, 0);
  unit.endOperation();
  EXPECT_TRUE(a->IsAnimLocked());
  // After the load the item may be locked only through its animation lock.
  EXPECT_FALSE(a->IsLocked() && !a->IsAnimLocked());
  EXPECT_TRUE(a->IsHighlighted());
  EXPECT_EQ(a->GetUserData(), "changed");
  EXPECT_EQ(a->GetFlashType(), CSpyItem::FlashRapid);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(a->AreChildrenFollowing());
  // Saved again, the block is the same byte for byte.
  aSerialize::aSerializeUnit again;
  again.beginSave(true, false);
  a->Serialize(again, 0);
  again.endOperation();
  // Equal flattened blocks show that the load restored every saved field and that saving adds
  // nothing new.
  EXPECT_EQ(again.flatten(), unit.flatten());
}

TEST_F(ItemTest, EveryStateFieldSurvivesASaveAndLoad) {
  area("a", 0, 0, 10, 10);
  build("[A]\nObject = a\nUsedItem = K\nIsWinItem = InInventory\nIsQuestItem = Inventory\nAutoRestartAnim = 3\n");
  resetAll();
  CSpyItem* a = item("A");
  a->SetInInventory(true);
  a->SetHighlightOnHover(true);
  a->SetFlashType(CSpyItem::FlashSmooth);
  a->SetHighlightForLocked(true);
  a->SetVisible(true);
  // The Smooth phase climbs to 1 over the first second and then falls to .75. The 3-second restart
  // delay also runs down meanwhile.
  a->FrameMove(1.0f);
  a->FrameMove(0.25f);  // flash falling at .75, delay run down
  a->HitTest(5, 5);
  a->SetChildrenVisible(false);
  a->SetUserData("u");
  const auto save = [a] {
    auto unit = std::make_unique<aSerialize::aSerializeUnit>();
    unit->beginSave(true, false);
    a->Serialize(*unit, 0);
    unit->endOperation();
    return unit;
  };
  const auto before = save();
  a->Reset();
  // Reset must change the block; otherwise the equality after the load would prove nothing.
  ASSERT_NE(save()->flatten(), before->flatten());
  before->beginLoad(false);
  a->Serialize(*before, 0);
  before->endOperation();
  // Re-saving after the load must give back the original block byte for byte.
  EXPECT_EQ(save()->flatten(), before->flatten());
  EXPECT_TRUE(a->IsInInventory());
  EXPECT_TRUE(a->IsWon());
  EXPECT_FLOAT_EQ(a->GetFlashPhase(), 0.75f);
  EXPECT_TRUE(a->IsHovered());
  EXPECT_FALSE(a->AreChildrenFollowing());
}

TEST_F(ItemTest, CloneGetsItsOwnObjectUnderTheLowerCaseName) {
  area("cup", 5, 6, 10, 10);
  build("[CUP]\nObject = cup\nGroup = Cups\n");
  // The clone is made apart from the room's item manager and is owned by this test alone.
  auto clone = SpyItemClassRegistry::Get().Create("Item");
  // The clone keeps the given name, while its object takes the lower-case "cup2". It gets a fresh
  // main object, start position (50, 60), and the source's group.
  clone->Clone(*item("CUP"), "Cup2", plat::Vec2{50, 60});
  EXPECT_EQ(clone->GetName(), "Cup2");
  EXPECT_EQ(clone->getEntityName(), "Cup2");
  EXPECT_EQ(clone->GetObjectName(), "cup2");
  ASSERT_NE(clone->GetMainObject(), nullptr);
  EXPECT_NE(clone->GetMainObject(), item("CUP")->GetMainObject());
  EXPECT_EQ(clone->GetStartPos().x, 50.0f);
  EXPECT_EQ(clone->GetGroup(), "Cups");
}

}  // namespace
}  // namespace items_test
