// The demo investigation's event files: they read without a warning, give the story's kinds in order,
// use every condition key, and name only events of their own file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/SpyEvents/EChangePersonages.h"
#include "game/SpyGame/SpyEvents/EJumpToRoom.h"
#include "game/SpyGame/SpyEvents/EventKinds.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;

Strings classes(const CSpyEventsManager& events) {
  Strings out;
  for (const auto& event : events.GetEvents()) out.push_back(event->GetClassName());
  return out;
}

TEST(DemoEvents, TheLighthouseFilesReadWithoutWarningsInStoryOrder) {
  ASSERT_TRUE(SpyEvents::EventKindsRegistered());
  const std::string folder = testing_support::demoDataDir() + "GameData/_Investigations/Lighthouse/";
  CInvestigation lighthouse;
  lighthouse.SetName("Lighthouse");
  CSpyEventsManager own, study, gallery, closeUp;
  for (CSpyEventsManager* events : {&own, &study, &gallery, &closeUp}) events->SetInvestigation(&lighthouse);
  testing_support::LogCapture log;
  own.AddEvents(folder + "_events.ini");
  study.AddEvents(folder + "KeeperStudy/_events.ini");
  gallery.AddEvents(folder + "Gallery/_events.ini");
  closeUp.AddEvents(folder + "ClockCloseUp/_events.ini");
  EXPECT_EQ(log.text(), "");

  EXPECT_EQ(classes(own), (Strings{"ShowMessage", "JumpToRoom", "ChangePersonages", "ShowMessage",
                                   "InvestigationWin", "PlayClip", "InvestigationClose", "PersonagesDialog",
                                   "NpcItemIdent"}));
  EXPECT_EQ(classes(study), (Strings{"ShowMessage", "SetTaskCompleted", "ShowMessage", "ChangePersonageInfo"}));
  EXPECT_EQ(classes(gallery), (Strings{"ShowMessage", "SearchFinish", "LocationFinish"}));
  EXPECT_EQ(classes(closeUp), (Strings{"ShowMessage", "EventForItem"}));
  const auto* jump = dynamic_cast<const SpyEvents::EJumpToRoom*>(own.GetEvents()[1].get());
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->GetJumpRoomName(), "KeeperStudy");
  const auto* change = dynamic_cast<const SpyEvents::EChangePersonages*>(own.GetEvents()[2].get());
  ASSERT_TRUE(change);
  EXPECT_FALSE(change->IsGoToMap());
  ASSERT_EQ(change->GetSendItems().size(), 1u);
  EXPECT_EQ(change->GetTextIdPrefix(), "keeper_call");  // the keeper is called by phone

  bool used[CSpyEventBase::KeyCount] = {};
  for (const CSpyEventsManager* events : {&own, &study, &gallery, &closeUp}) {
    for (const auto& event : events->GetEvents()) {
      // An event waits only for events its own file holds: other names would never be found.
      for (const Strings* names : {&event->GetAfterEvents(), &event->GetBeforeEvents()})
        for (const std::string& name : *names) EXPECT_TRUE(events->FindEvent(name)) << name;
      used[CSpyEventBase::KeyLocation] |= !event->GetLocation().empty();
      used[CSpyEventBase::KeyNotInCloseUp] |= event->IsNotInCloseUp();
      used[CSpyEventBase::KeyAfterEvents] |= !event->GetAfterEvents().empty();
      used[CSpyEventBase::KeyBeforeEvents] |= !event->GetBeforeEvents().empty();
      used[CSpyEventBase::KeyWinItemsList] |= !event->GetWinItems().empty();
      used[CSpyEventBase::KeyWaitCloseMessage] |= event->IsWaitCloseMessage();
      used[CSpyEventBase::KeyItemInInventory] |= !event->GetItemInInventory().empty();
      used[CSpyEventBase::KeyVisibilityItems] |= !event->GetVisibilityItems().empty();
      used[CSpyEventBase::KeyPersonage] |= !event->GetPersonage().empty();
    }
  }
  for (int key = 0; key < CSpyEventBase::KeyCount; ++key) EXPECT_TRUE(used[key]) << "condition key " << key;
}

}  // namespace
