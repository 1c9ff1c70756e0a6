// Moving through an investigation: doors, close-ups and the back stack, the global map, the evidence box
// and the cards room, the card dialog, the choice of personage and the panel's buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/items/SpyItem.h"
#include "investigation_play_fixture.h"

namespace {

using namespace investigation_play;
using Panel = CDialogSpyGamePanel;

// The Hall click areas of the standard case.
constexpr int kDoorX = 750, kDoorY = 350;
// A click at this point of Hall opens the close-up Closet, which pushes Hall on the back stack,
// unlike the door point above, which leaves the stack empty.
constexpr int kHatchX = 440, kHatchY = 540;

// ClickRoom answers false because the room step ends the update once the room has changed. The old
// room is only set back to ready, and a plain door pushes nothing, so Back stays hidden.
TEST_F(PlayTest, ADoorEntersTheNewRoomAndLeavesTheOldOne) {
  Play(standardCase());
  CRoomBase* hall = Room("Hall");
  CRoomBase* yard = Room("Yard");
  EXPECT_FALSE(ClickRoom(kDoorX, kDoorY));
  EXPECT_EQ(investigation.GetCurrentRoom(), yard);
  EXPECT_EQ(hall->GetState(), RoomReady);
  EXPECT_EQ(yard->GetState(), RoomPlaying);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_TRUE(investigation.GetBackStack().empty());
  EXPECT_FALSE(Panel().IsControlVisible(Panel::BackBtnPanel));
  // Without a global map no room is a location.
  EXPECT_EQ(investigation.GetLastLocation(), "");
}

// Both the current room and an unknown name are refused in either zoom mode, and nothing is pushed
// or left. Only the unknown name reaches the log, once per pass.
TEST_F(PlayTest, AJumpToTheCurrentOrAnUnknownRoomChangesNothing) {
  Play(standardCase());
  CRoomBase* hall = Room("Hall");
  for (const char* target : {"Hall", "Nowhere"}) {
    for (bool zoom : {false, true}) {
      EXPECT_FALSE(investigation.JumpToRoom(target, zoom)) << target;
      EXPECT_EQ(investigation.GetCurrentRoom(), hall) << target;
      EXPECT_EQ(hall->GetState(), RoomPlaying) << target;
      EXPECT_EQ(investigation.GetState(), InvPlaying) << target;
      EXPECT_TRUE(investigation.GetBackStack().empty()) << target;
    }
  }
  EXPECT_TRUE(log->hasLine("CRoomManager::GetRoom(). Cannot find room: Nowhere"));
}

TEST_F(PlayTest, ADoorToAMissingRoomLeavesThePlayerInTheRoomStillPlaying) {
  CaseSpec c = standardCase();
  std::string& items = c.rooms["Hall"].itemsExt;
  // 14 is the length of "UseRoom = Yard", so only the target name changes, to a room the case
  // never defines.
  items.replace(items.find("UseRoom = Yard"), 14, "UseRoom = Attic");
  Play(c);
  CRoomBase* hall = Room("Hall");
  // The failed lookup still ends the update (false), but Hall keeps playing and the investigation
  // stays in its play state.
  EXPECT_FALSE(ClickRoom(kDoorX, kDoorY));
  EXPECT_TRUE(log->hasLine("CRoomManager::GetRoom(). Cannot find room: Attic"));
  EXPECT_EQ(investigation.GetCurrentRoom(), hall);
  EXPECT_EQ(hall->GetState(), RoomPlaying);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
}

TEST_F(PlayTest, ACloseUpPushesTheRoomDisablesTheMapAndZoomsInFromZero) {
  // The sound is added before Play so that loading can find it under this name; added later, the
  // pointer would not be the one the close-up plays.
  aSound* zoomIn = AddSound("closeup_zoomin");
  Play(standardCase());
  // The Map button is switched on first so that the test can show the close-up switching it off.
  Panel().SetControlEnabled(Panel::Map, true);
  EXPECT_FALSE(ClickRoom(kHatchX, kHatchY));
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Closet"));
  EXPECT_EQ(Room("Closet")->GetState(), RoomPlaying);
  EXPECT_EQ(Room("Hall")->GetState(), RoomReady);
  EXPECT_EQ(investigation.GetState(), InvZoomIn);
  ASSERT_EQ(investigation.GetBackStack().size(), 1u);
  EXPECT_EQ(investigation.GetBackStack().back(), Room("Hall"));
  // The zoom-in starts at factor 0, and the fade's end brings it up to 1.
  EXPECT_EQ(investigation.GetZoomFactor(), 0.0f);
  EXPECT_FALSE(Panel().IsControlEnabled(Panel::Map));
  ASSERT_NE(zoomIn, nullptr);
  EXPECT_TRUE(zoomIn->IsPlaying());
}

TEST_F(PlayTest, ZoomingIntoTheGlobalMapLogsTheAssertionLineAndGoesOn) {
  CaseSpec c = standardCase();
  withMap(c);
  Play(c);
  // The jump still succeeds: the assertion text only goes to the log, and the state becomes the
  // zoom-in as for any close-up.
  EXPECT_TRUE(investigation.JumpToRoom("GlobalMap", true));
  EXPECT_TRUE(log->contains("CInvestigation::JumpToRoom: currRoom != globalMap"));
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("GlobalMap"));
  EXPECT_EQ(investigation.GetState(), InvZoomIn);
}

TEST_F(PlayTest, BackFromTheFirstCloseUpHidesTheBackButtonAndFromADeeperOneKeepsIt) {
  aSound* zoomOut = AddSound("closeup_zoomout");
  Play(standardCase());
  ASSERT_TRUE(investigation.JumpToRoom("Closet", true));
  // EndFade stands in for the frame update's end of the fade, so that the next jump starts from
  // the play state.
  EndFade();
  EXPECT_TRUE(Panel().IsControlVisible(Panel::BackBtnPanel));
  ASSERT_TRUE(investigation.JumpToRoom("Yard", true));
  EndFade();
  // The stack now holds Hall under Closet, and Yard is current.
  ASSERT_EQ(investigation.GetBackStack().size(), 2u);

  // Back is no button that ends the play update.
  EXPECT_TRUE(Press(PanelBack));
  // Back from a close-up starts the zoom-out at factor 1, where the evidence box and the cards
  // room start at 0.
  EXPECT_EQ(investigation.GetState(), InvZoomOut);
  EXPECT_EQ(Room("Yard")->GetState(), RoomReady);
  EXPECT_EQ(investigation.GetZoomFactor(), 1.0f);
  EXPECT_TRUE(Panel().IsControlVisible(Panel::BackBtnPanel));
  ASSERT_NE(zoomOut, nullptr);
  EXPECT_TRUE(zoomOut->IsPlaying());
  // The panel's result is read once.
  EXPECT_EQ(Panel().GetState(), PanelShown);

  // The fade's end takes the room from the stack; the next Back leaves the first close-up.
  investigation.GetBackStack().pop_back();
  // The pop and the new current room stand in for the fade's end, leaving only Hall on the stack
  // under Closet.
  investigation.SetCurrentRoom(Room("Closet"));
  EndFade();
  EXPECT_TRUE(Press(PanelBack));
  EXPECT_EQ(investigation.GetState(), InvZoomOut);
  EXPECT_EQ(Room("Closet")->GetState(), RoomReady);
  // With only one room left on the stack, this Back leaves the last close-up, so the Back button
  // hides.
  EXPECT_FALSE(Panel().IsControlVisible(Panel::BackBtnPanel));
}

TEST_F(PlayTest, BackFromTheEvidenceBoxOrTheCardsRoomStartsTheZoomOutAtZero) {
  CaseSpec c = standardCase();
  withCards(c);
  Play(c);
  for (int32_t button : {PanelEvidences, PanelClues}) {
    EXPECT_TRUE(Press(button)) << button;
    // Each special room pushes the room it was opened from, here Hall.
    EXPECT_EQ(investigation.GetBackStack().size(), 1u) << button;
    EXPECT_TRUE(Press(PanelBack)) << button;
    EXPECT_EQ(investigation.GetState(), InvZoomOut) << button;
    EXPECT_EQ(investigation.GetZoomFactor(), 0.0f) << button;
    // The fade's end: back in Hall.
    investigation.GetBackStack().clear();
    // Clearing the stack, setting Hall as current and entering it stand in for the fade's end, so
    // that the next button starts from Hall again.
    investigation.SetCurrentRoom(Room("Hall"));
    Room("Hall")->Enter(nullptr);
    EndFade();
  }
}

TEST_F(PlayTest, BackWithAnEmptyStackGoesToTheMapOrWithoutOneStaysInTheRoom) {
  Play(standardCase());
  // Without a global map and with an empty stack, ZoomOut changes nothing: no state, room or room
  // state moves.
  investigation.ZoomOut();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
  EXPECT_EQ(Room("Hall")->GetState(), RoomPlaying);

  CaseSpec c = standardCase();
  withMap(c);
  investigation.Unload();
  // The first case is unloaded and its rooms dropped, so that the second Play loads the map case's
  // rooms fresh.
  rooms.GetRooms().clear();
  Play(c);
  // Evidences is switched off first to show that arriving on the map switches it back on.
  Panel().SetControlEnabled(Panel::Evidences, false);
  // "_BACK" with an empty stack, in a case that has a map, lands on GlobalMap with the clock
  // paused and the Map button off.
  EXPECT_TRUE(investigation.JumpToRoom("_BACK", false));
  EXPECT_EQ(investigation.GetState(), InvOnMap);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("GlobalMap"));
  EXPECT_EQ(Room("Hall")->GetState(), RoomReady);
  EXPECT_FALSE(Panel().IsControlEnabled(Panel::Map));
  EXPECT_TRUE(Panel().IsControlEnabled(Panel::Evidences));
  EXPECT_TRUE(Panel().IsSearchPause());
}

TEST_F(PlayTest, ADoorFromTheMapSetsTheLastLocationAndResumesTheClock) {
  CaseSpec c = standardCase();
  withMap(c);
  withSearch(c);
  Play(c);
  // With a map, the starting room already counts as the last location.
  EXPECT_EQ(investigation.GetLastLocation(), "Hall");
  // A door between rooms: the map knows Yard as a location.
  ASSERT_TRUE(investigation.JumpToRoom("Yard", false));
  EXPECT_EQ(investigation.GetLastLocation(), "Yard");
  EXPECT_FALSE(Panel().IsControlVisible(Panel::BackBtnPanel));

  // From the map the clock is paused; a door into a room sets it running again and turns the Map
  // button back on.
  investigation.GoToGlobalMap();
  ASSERT_EQ(investigation.GetState(), InvOnMap);
  EXPECT_TRUE(Panel().IsSearchPause());
  ASSERT_TRUE(investigation.JumpToRoom("Hall", false));
  EXPECT_EQ(investigation.GetLastLocation(), "Hall");
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_TRUE(Panel().IsSearchActive());
  EXPECT_FALSE(Panel().IsSearchPause());
  EXPECT_TRUE(Panel().IsControlEnabled(Panel::Map));
}

TEST_F(PlayTest, TheMapButtonStaysOffAfterADoorFromTheMapWhenTheMapIsNotAllowed) {
  CaseSpec c = standardCase();
  withMap(c);
  Play(c);
  investigation.GoToGlobalMap();
  // What a JumpToRoom event with MapDisable leaves behind.
  Steps::MapAllowed(investigation) = false;
  // The jump still succeeds and the room plays, but the cleared flag keeps the Map button off.
  ASSERT_TRUE(investigation.JumpToRoom("Yard", false));
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(Panel().IsControlEnabled(Panel::Map));
}

TEST_F(PlayTest, TheEvidenceBoxAndTheCardsRoomOpenOnlyFromThePlayingStates) {
  CaseSpec c = standardCase();
  withCards(c);
  Play(c);
  CRoomBase* box = Room("Box");
  CRoomBase* cards = Room("InvCards");

  // OpenDocketsRoom refuses in each of these states, and OpenInvCards refuses in each state of the
  // next loop. Neither moves the room or pushes anything.
  for (int32_t state : {InvZoomIn, InvCollectedItem, InvMenu, InvInDockets}) {
    SetState(state);
    EXPECT_FALSE(investigation.OpenDocketsRoom()) << state;
  }
  for (int32_t state : {InvZoomOut, InvCardDialog, InvInCards}) {
    SetState(state);
    EXPECT_FALSE(investigation.OpenInvCards()) << state;
  }
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
  EXPECT_TRUE(investigation.GetBackStack().empty());

  SetState(InvPlaying);
  ASSERT_TRUE(investigation.OpenDocketsRoom());
  EXPECT_EQ(investigation.GetState(), InvInDockets);
  EXPECT_EQ(investigation.GetCurrentRoom(), box);
  EXPECT_EQ(box->GetState(), RoomPlaying);
  // The open special room's own button is off while the other stays on, and Back shows.
  EXPECT_FALSE(Panel().IsControlEnabled(Panel::Evidences));
  EXPECT_TRUE(Panel().IsControlEnabled(Panel::Clues));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::BackBtnPanel));

  // From one special room to the other the stack keeps the room below.
  ASSERT_TRUE(investigation.OpenInvCards());
  // Going from the box to the cards room does not push the box; the box is only set back to ready.
  EXPECT_EQ(investigation.GetState(), InvInCards);
  EXPECT_EQ(investigation.GetCurrentRoom(), cards);
  EXPECT_EQ(box->GetState(), RoomReady);
  EXPECT_TRUE(Panel().IsControlEnabled(Panel::Evidences));
  EXPECT_TRUE(Panel().IsSearchPause());
  ASSERT_TRUE(investigation.OpenDocketsRoom());
  // Reopening the box from the cards room still leaves just Hall below.
  ASSERT_EQ(investigation.GetBackStack().size(), 1u);
  EXPECT_EQ(investigation.GetBackStack().back(), Room("Hall"));
}

TEST_F(PlayTest, WithoutTheRoomTheEvidenceAndCardButtonsOpenNothing) {
  CaseSpec c = standardCase();
  // 21 is the length of "InvDocketsRoom = Box\n", so the whole line goes. Without withCards the
  // case has no cards room either.
  c.ini.erase(c.ini.find("InvDocketsRoom = Box\n"), 21);
  Play(c);
  EXPECT_FALSE(investigation.OpenDocketsRoom());
  EXPECT_FALSE(investigation.OpenInvCards());
  // The step still answers true with nothing to open, and nothing is pushed or changed.
  EXPECT_TRUE(Press(PanelEvidences));
  EXPECT_TRUE(Press(PanelClues));
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(investigation.GetCurrentRoom(), Room("Hall"));
  EXPECT_TRUE(investigation.GetBackStack().empty());
}

TEST_F(PlayTest, ACardShowsInItsDialogAndAMissingOneIsLogged) {
  CaseSpec c = standardCase();
  withCards(c);
  write(c);
  // The card's big picture is written after the case and before loading, which is why Play is
  // split into its three calls here.
  png("GameData/_Locations/Global/InvCards/Images/BigImages/Knife.png", solidPicture(64, 32, 0xFF00FF00));
  LoadAll();
  Start();

  // An unknown card is logged and refused; the state stays the same and the dialog stays hidden.
  EXPECT_FALSE(investigation.ShowInvCard("Rope"));
  EXPECT_TRUE(log->hasLine("CInvestigation:ShowInvCard(). Not find investigation card 'Rope'."));
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(dialogs.GetInvCard().IsVisible());

  ASSERT_TRUE(investigation.ShowInvCard("Knife"));
  EXPECT_EQ(investigation.GetState(), InvCardDialog);
  // The state before the dialog is saved so that it can be restored when the dialog closes.
  EXPECT_EQ(investigation.GetSavedState(), InvPlaying);
  EXPECT_TRUE(dialogs.GetInvCard().IsVisible());
  ASSERT_NE(dialogs.GetInvCard().GetImage(), nullptr);
}

TEST_F(PlayTest, SelectingAPersonageShowsItsTasksInventoryAndIcon) {
  Play(standardCase());
  // Bob must be active before SelectPersonage will take him, as the next test shows.
  personages.ActivatePersonage("Bob");
  investigation.SelectPersonage("Bob");
  CPersonage* bob = personages.GetPersonage("Bob");
  EXPECT_EQ(personages.GetCurrentPersonage(), bob);
  EXPECT_EQ(Panel().GetPersonage(), "Bob");
  EXPECT_EQ(Panel().GetInventory(), &bob->GetInventory());
  EXPECT_EQ(Panel().GetPersonageHeaderId(), "bob_task");
  EXPECT_EQ(Panel().GetPersonageTasks(), &bob->GetInvTasks());
  EXPECT_EQ(Panel().GetPersonageGroup(), "Case");
  EXPECT_EQ(dialogs.GetDialogMessage().GetIconPersonage(), "Bob");
}

TEST_F(PlayTest, APersonageNotActiveIsLoggedAndNothingChanges) {
  Play(standardCase());
  investigation.SelectPersonage("Bob");
  // The name is looked up only among the active personages, so Anna stays current on both the
  // personage list and the panel.
  EXPECT_TRUE(log->hasLine("CInvestigation:SelectPersonage: not find 'Bob' in active personages list!"));
  EXPECT_EQ(personages.GetCurrentPersonageName(), "Anna");
  EXPECT_EQ(Panel().GetPersonage(), "Anna");
}

TEST_F(PlayTest, PanelButtonsFollowTheRoomAndTheStack) {
  Play(standardCase());
  // Yard is flagged as a puzzle so that the Solve button has a room to show for.
  Room("Yard")->IsEnabled().isPuzzle = true;
  ASSERT_TRUE(investigation.JumpToRoom("Yard", false));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::Solve));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::PersonagesFotos));
  EXPECT_FALSE(Panel().IsControlVisible(Panel::BackBtnPanel));
  // A plain door takes the zoom factor to 1 at once, while a zoomed jump starts at 0 until the
  // fade ends.
  EXPECT_EQ(investigation.GetZoomFactor(), 1.0f);

  ASSERT_TRUE(investigation.JumpToRoom("Hall", true));
  EXPECT_EQ(investigation.GetZoomFactor(), 0.0f);
  EndFade();
  // In the close-up Hall, Solve and the photos are hidden and Back shows.
  EXPECT_FALSE(Panel().IsControlVisible(Panel::Solve));
  EXPECT_FALSE(Panel().IsControlVisible(Panel::PersonagesFotos));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::BackBtnPanel));
  EXPECT_EQ(investigation.GetZoomFactor(), 1.0f);
}

TEST_F(PlayTest, TheSearchCaptionShowsOnlyInARoomWithASearch) {
  // Hall draws a hidden object to find; Yard only asks for a step of the quest.
  CaseSpec c = standardCase();
  // One hidden object to find makes Hall a search room for Anna.
  c.scripts["Hall/Anna"] = "[ROOM]\nRoomTask = hall_task\nISpyItemsCount = 1\n\n[ToYard]\nUseTo = ONESELF\n";
  c.rooms["Yard"].layout += "@bell {X=300, Y=300, Width=40, Height=40}\n";
  c.rooms["Yard"].itemsExt += "[Bell]\nObject = bell\n";
  // Yard gets a task of its own but no hidden objects, so it has room tasks without a search.
  c.scripts["Yard/Anna"] = "[ROOM]\nRoomTask = hall_task\nMustClickItems = Bell\n\n[Bell]\nUseTo = ONESELF\n";
  Play(c);
  ASSERT_TRUE(Anna().HasISpyTasks("Hall"));
  EXPECT_TRUE(Panel().IsSearchActive());
  EXPECT_TRUE(Panel().IsControlVisible(Panel::ItemsToFind));

  ASSERT_TRUE(investigation.JumpToRoom("Yard", false));
  // The room tasks stay set for Yard, yet the search and its caption go off.
  ASSERT_NE(Panel().GetRoomTasks(), nullptr);
  EXPECT_FALSE(Panel().GetRoomTasks()->empty());  // its list shows in the notepad all the same
  EXPECT_FALSE(Panel().IsSearchActive());
  EXPECT_FALSE(Panel().IsControlVisible(Panel::ItemsToFind));

  ASSERT_TRUE(investigation.JumpToRoom("Hall", false));
  EXPECT_TRUE(Panel().IsControlVisible(Panel::ItemsToFind));
}

}  // namespace
