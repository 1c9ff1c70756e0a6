// The demo investigation, the Lighthouse, played headless from data/: it loads, resets and enters its
// start room like the game starts it.
#include <gtest/gtest.h>

#include <string>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "investigation_fixture.h"
#include "ox2k/core/a_localeServer.h"

namespace {

class DemoInvestigationTest : public investigation_test::InvestigationTest {
 protected:
  void SetUp() override {
    InvestigationTest::SetUp();
    useDemoData();
    queueDemoCommonLists();
    name = "Lighthouse";
  }
};

TEST_F(DemoInvestigationTest, TheLighthouseLoadsResetsAndEntersTheStudy) {
  LoadAll();
  ASSERT_EQ(investigation.GetState(), InvLinked);
  EXPECT_FALSE(log->contains("Cannot find room")) << log->text();
  EXPECT_FALSE(log->contains("Error")) << log->text();
  EXPECT_FALSE(log->contains("not exist")) << log->text();
  EXPECT_EQ(investigation.GetStartRoom(), "KeeperStudy");
  EXPECT_EQ(investigation.GetMusic(), "theme");
  ASSERT_NE(investigation.GetDocketsRoom(), nullptr);
  EXPECT_EQ(investigation.GetDocketsRoom()->GetClassName(), "EvidenceBox");
  EXPECT_EQ(personages.GetPersonageNames(), (std::vector<std::string>{"Inspector", "Keeper"}));
  EXPECT_EQ(investigation.GetEventsManager().GetEvents().size(), 5u);
  const std::wstring* welcome = res->GetLocaleServer()->findString("lighthouse_welcome", "Lighthouse");
  ASSERT_NE(welcome, nullptr);
  EXPECT_FALSE(welcome->empty());
  // The questions of play are texts of no group, loaded at start-up.
  res->GetLocaleServer()->loadFile("language:Text/Main.txt", "");
  for (const char* id : {"solve_confirm", "time_is_over_confirm_quit", "many_clicks_text", "many_clicks_text_careefree"})
    EXPECT_NE(res->GetLocaleServer()->findString(id, ""), nullptr) << id;

  Start();
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  CRoomBase* study = Room("KeeperStudy");
  ASSERT_EQ(investigation.GetCurrentRoom(), study);
  EXPECT_EQ(study->GetState(), RoomPlaying);
  // The study is as wide as the screen: centred on the play area it overhangs the panel.
  EXPECT_EQ(study->GetPos().x, 89.0f);
  EXPECT_EQ(study->GetPos().y, 0.0f);
  ASSERT_NE(personages.GetCurrentPersonage(), nullptr);
  EXPECT_EQ(personages.GetCurrentPersonage()->GetName(), "Inspector");
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_TRUE(Panel().IsControlEnabled(CDialogSpyGamePanel::Evidences));
  EXPECT_FALSE(Panel().IsControlEnabled(CDialogSpyGamePanel::Map));
  EXPECT_EQ(Panel().GetRemainingTime(), CInvestigation::StartTime);
}

// The whole story, played by frames and the mouse: the study's message on entry, the welcome, the jump
// to the study (already there), the note's task done with its score once the messages have closed; the
// logbook found goes into the inspector's inventory and the keeper takes over with it; the keeper winds
// the clock (a click that opens its close-up), the case is won (state 24) and closed (state 25).
TEST_F(DemoInvestigationTest, TheLighthouseIsPlayedOnToItsWin) {
  LoadAll();
  Start();
  const CSpyEventsManager& own = investigation.GetEventsManager();
  CRoomBase* study = Room("KeeperStudy");
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  // Entry ran one due event: the study's own, before the investigation's.
  EXPECT_TRUE(study->GetEventsManager().FindEvent("StudyEntered")->IsDone());
  EXPECT_FALSE(own.FindEvent("Welcome")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "study_enter");

  Frame();
  EXPECT_TRUE(own.FindEvent("Welcome")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "lighthouse_welcome");
  EXPECT_FALSE(own.FindEvent("ToStudy")->IsDone());  // waits for the message to close

  // A timed message closes by itself after 30 s; the waiting events follow.
  Run(CInGameDialogs::MessageSeconds + 1.0f, 0.5f);
  EXPECT_FALSE(dialogs.GetDialogMessage().IsVisible());
  EXPECT_TRUE(own.FindEvent("ToStudy")->IsDone());
  EXPECT_TRUE(study->GetEventsManager().FindEvent("NoteRead")->IsDone());
  EXPECT_EQ(Panel().GetScore(), 50);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_EQ(investigation.GetCurrentRoom(), study);
  // The jump to the room already shown fails, so its MapDisable does not apply.
  EXPECT_TRUE(investigation.IsMapAllowed());

  // The logbook flies to the panel and lands in the inspector's inventory (15 points); the keeper
  // takes over at once and the inspector hands it on.
  CSpyItem* book = study->GetItem("Book");
  ASSERT_NE(book, nullptr);
  Click(ScreenX(*study, 450), ScreenY(*study, 510));
  Run(3.0f);
  EXPECT_FALSE(book->IsVisible());
  EXPECT_TRUE(own.FindEvent("KeeperTakesOver")->IsDone());
  EXPECT_EQ(Panel().GetScore(), 65);
  CPersonage* keeper = personages.GetCurrentPersonage();
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->GetName(), "Keeper");
  EXPECT_TRUE(keeper->GetInventory().HasItem("Book"));
  EXPECT_FALSE(personages.GetPersonage("Inspector")->GetInventory().HasItem("Book"));
  EXPECT_EQ(investigation.GetCurrentRoom(), study);
  EXPECT_EQ(investigation.GetState(), InvPlaying);

  // The keeper winds the clock: the click opens the close-up and wins the case.
  Click(ScreenX(*study, 892), ScreenY(*study, 210));
  bool effectSeen = false;
  for (int i = 0; i < 120 && investigation.GetState() != InvClosed; ++i)
    effectSeen = Run(0.5f) == InvCompleteEffect || effectSeen;
  EXPECT_TRUE(effectSeen);
  EXPECT_EQ(investigation.GetState(), InvClosed);
  EXPECT_TRUE(own.FindEvent("Solved")->IsDone());
  EXPECT_TRUE(own.FindEvent("Closed")->IsDone());
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
}

}  // namespace
