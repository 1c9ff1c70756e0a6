// The evidence box: evidence shown by name once the box is reset, the new-evidence flag, cleared by
// opening the box, and its save.
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "memory_room_fixture.h"
#include "spy_fixture.h"

namespace {

using Box = memory_room::Open<CInvDockets>;

// A box in state 3 with the dialog set, holding a hidden item for each piece of evidence.
void fill(Box& box, CInGameDialogs* dialogs = nullptr) {
  // Only the dialogs pointer is passed to Init; with fill's default of null the box has no panel
  // to make blink, which is how the save test runs it.
  box.Init(nullptr, nullptr, dialogs);
  // Each item starts hidden, so a test can tell from its visibility whether AddEvidence revealed
  // it.
  for (const char* name : {"Letter", "Glove", "Ticket"}) box.add(name, {0.0f, 0.0f})->SetVisible(false);
  // The state is set straight to RoomBuilt so that ResetForInvestigation has a built box to move
  // to RoomReady.
  box.m_state = RoomBuilt;
}

}  // namespace

// Checked right after construction, before Init: the box offers no inventory and holds no new
// evidence.
TEST(InvDockets, TheBoxHasNoInventory) {
  Box box;
  EXPECT_FALSE(box.IsEnabled().hasInventory);
  EXPECT_EQ(box.GetClassName(), "EvidenceBox");
  EXPECT_FALSE(box.HasNewEvidence());
}

TEST(InvDockets, EvidenceIsShownByNameOnceTheBoxIsReset) {
  CInGameDialogs dialogs;
  const CDialogSpyGamePanel& panel = dialogs.GetPanel();
  Box box;
  fill(box, &dialogs);
  // While the box is only built, AddEvidence refuses even a name it holds and leaves that item
  // hidden.
  EXPECT_FALSE(box.AddEvidence("Letter"));
  EXPECT_FALSE(box.item("Letter")->IsVisible());

  box.ResetForInvestigation(true, "Lighthouse");
  ASSERT_EQ(box.GetState(), RoomReady);
  // The items are hidden again after the reset, so the unopened count starts from all three.
  for (const char* name : {"Letter", "Glove", "Ticket"}) box.item(name)->SetVisible(false);
  // CountUnopenedItems counts the hidden items: 3 here, and 2 once Glove is shown.
  EXPECT_EQ(box.CountUnopenedItems(), 3);
  // A name with no item returns false and sets neither the box's flag nor the panel's blink.
  EXPECT_FALSE(box.AddEvidence("Pipe"));
  EXPECT_FALSE(box.HasNewEvidence());
  EXPECT_FALSE(panel.IsEvidencesBlink());
  EXPECT_TRUE(box.AddEvidence("Glove"));
  EXPECT_TRUE(box.item("Glove")->IsVisible());
  EXPECT_TRUE(box.HasNewEvidence());
  EXPECT_TRUE(panel.IsEvidencesBlink());
  EXPECT_EQ(box.CountUnopenedItems(), 2);
  // A refused name does not turn off a blink that is already on.
  EXPECT_FALSE(box.AddEvidence("Pipe"));
  EXPECT_TRUE(panel.IsEvidencesBlink());

  // A second reset clears the new-evidence flag set by Glove.
  box.ResetForInvestigation(false, "");
  EXPECT_FALSE(box.HasNewEvidence());
}

TEST(InvDockets, OpeningTheBoxClearsBothFlagsAndClosingItEnablesItsButton) {
  CInGameDialogs dialogs;
  CDialogSpyGamePanel& panel = dialogs.GetPanel();
  Box box;
  fill(box, &dialogs);
  box.ResetForInvestigation(false, "");
  ASSERT_TRUE(box.AddEvidence("Letter"));
  // Entering with new evidence moves the box to RoomPlaying and clears its flag and the panel's
  // blink.
  box.Enter(nullptr);
  EXPECT_EQ(box.GetState(), RoomPlaying);
  EXPECT_FALSE(box.HasNewEvidence());
  EXPECT_FALSE(panel.IsEvidencesBlink());
  // Entered again with nothing new: the panel's flag is cleared all the same.
  panel.SetEvidencesBlink(true);
  box.Enter(nullptr);
  EXPECT_FALSE(panel.IsEvidencesBlink());

  panel.SetControlEnabled(CDialogSpyGamePanel::Evidences, false);
  box.Leave();
  EXPECT_EQ(box.GetState(), RoomReady);
  EXPECT_TRUE(panel.IsControlEnabled(CDialogSpyGamePanel::Evidences));
  // Leaving a box that is only RoomReady does nothing, so the button disabled here stays disabled.
  panel.SetControlEnabled(CDialogSpyGamePanel::Evidences, false);
  box.Leave();  // not entered: nothing
  EXPECT_FALSE(panel.IsControlEnabled(CDialogSpyGamePanel::Evidences));
}

TEST(InvDockets, SavedBoxesKeepTheirNewEvidenceFlag) {
  Box before;
  fill(before);
  before.ResetForInvestigation(false, "");
  ASSERT_TRUE(before.AddEvidence("Ticket"));
  CRoomsManager rooms;
  // The room manager's SerializeRoomObject writes the box into the saved unit.
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) { rooms.SerializeRoomObject(root, before); });

  Box after;
  fill(after);
  // Given the saved unit, the same call reads it back into a freshly filled box.
  rooms.SerializeRoomObject(*unit, after);
  EXPECT_TRUE(after.HasNewEvidence());
  EXPECT_EQ(after.GetState(), RoomReady);
  // Ticket's visibility comes back with the flag, even though fill hid it.
  EXPECT_TRUE(after.item("Ticket")->IsVisible());
}
