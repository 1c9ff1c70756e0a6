// The demo investigation, the Lighthouse, played headless from data/: it loads, resets and enters its
// start room like the game starts it.
#include <gtest/gtest.h>

#include <string>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/InvDockets.h"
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

}  // namespace
