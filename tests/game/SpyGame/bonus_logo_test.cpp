/*
 * Checks a strip of bonus symbols built from a list of child names. Names that are not symbols are
 * dropped, and each "_F" child becomes the lit twin of its base symbol. An item lights the symbol
 * whose name its own name begins with, which sets that symbol's bit in the collected mask. The
 * full set is reported once until Reset, and a flight to a target reports its arrival once over
 * several updates. A save restores collection by name, and the panel passes items on to its strip.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/BonusLogo.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "spy_fixture.h"

namespace {

struct BonusLogoTest : ::testing::Test {
  CBonusLogo logo;

  void SetUp() override {
    // From these ten children come five symbols, LOGO1 to LOGO5: "Score" and "LOGO" are not
    // symbols, and the three "_F" names are lit twins, not symbols of their own.
    logo.Init({"Score", "LOGO1", "LOGO1_F", "LOGO2", "LOGO2_F", "LOGO3", "LOGO3_F", "LOGO4", "LOGO5", "LOGO"});
  }
};

}  // namespace

TEST_F(BonusLogoTest, SymbolsAreTheLogoChildrenAndTheirTwinsAreTheLitPictures) {
  ASSERT_EQ(logo.GetSymbols().size(), 5u);  // "LOGO" is too short, "_F" children are twins
  EXPECT_EQ(logo.GetSymbols().count("LOGO1_F"), 0u);
  const CBonusSymbol& first = logo.GetSymbols().at("LOGO1");
  EXPECT_TRUE(first.HasFilled());
  EXPECT_TRUE(first.IsEmptyVisible());
  EXPECT_FALSE(first.IsFilledVisible());
  EXPECT_FALSE(logo.GetSymbols().at("LOGO4").HasFilled());
}

TEST_F(BonusLogoTest, AnItemNamedAfterASymbolLightsIt) {
  // The item's name only has to begin with a symbol's name, so "LOGO3_under_the_rug" lights LOGO3.
  EXPECT_TRUE(logo.CollectSymbol("LOGO3_under_the_rug"));
  EXPECT_FALSE(logo.CollectSymbol("LOG"));    // shorter than the symbol names
  EXPECT_FALSE(logo.CollectSymbol("LOGO9x"));  // no such symbol
  const CBonusSymbol& lit = logo.GetSymbols().at("LOGO3");
  EXPECT_TRUE(lit.IsCollected());
  EXPECT_TRUE(lit.IsFilledVisible());
  EXPECT_FALSE(lit.IsEmptyVisible());
  EXPECT_TRUE(logo.Collect("LOGO1"));
  EXPECT_EQ(logo.GetCollectedMask(), 5u);  // bits 0 and 2
}

TEST_F(BonusLogoTest, TheCompleteSetIsReportedOnceAndTheFirstArrivalOnce) {
  for (const char* name : {"LOGO1", "LOGO2", "LOGO3", "LOGO4"}) logo.CollectSymbol(name);
  EXPECT_FALSE(logo.AllCollectedOnce());
  logo.CollectSymbol("LOGO5");
  // Five symbols give bits 0 to 4, and 1 + 2 + 4 + 8 + 16 = 31.
  EXPECT_EQ(logo.GetCollectedMask(), 31u);
  EXPECT_TRUE(logo.AllCollectedOnce());
  EXPECT_FALSE(logo.AllCollectedOnce());
  logo.FlyToTarget(250.0f, 0.0f);  // 250 units away at most: every symbol arrives within a second
  EXPECT_TRUE(logo.IsArrivalPending());
  EXPECT_EQ(logo.GetFlyingSymbols().size(), 5u);
  int arrivals = 0;
  // Thirty steps of 0.05 s cover 1.5 s, more than any flight here needs, yet Update is true in
  // only one step, when the whole group has arrived.
  for (int i = 0; i < 30; ++i) arrivals += logo.Update(0.05f) ? 1 : 0;
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(logo.IsArrivalPending());
  EXPECT_TRUE(logo.GetFlyingSymbols().empty());

  logo.Reset();
  EXPECT_EQ(logo.GetCollectedMask(), 0u);
  EXPECT_TRUE(logo.GetSymbols().at("LOGO1").IsEmptyVisible());
  for (const char* name : {"LOGO1", "LOGO2", "LOGO3", "LOGO4", "LOGO5"}) logo.CollectSymbol(name);
  EXPECT_TRUE(logo.AllCollectedOnce());  // reported again after a reset
}

TEST_F(BonusLogoTest, ASaveMergesByNameAndIgnoresSymbolsTheStripNoLongerHas) {
  logo.CollectSymbol("LOGO2");
  logo.CollectSymbol("LOGO5");
  auto root = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { logo.Serialize(unit); });
  CBonusLogo later;
  later.Init({"LOGO1", "LOGO2", "LOGO2_F", "LOGO6"});
  later.CollectSymbol("LOGO6");
  // On a unit that holds a save, Serialize reads. LOGO2 becomes lit, LOGO5 is dropped because this
  // strip has no such symbol, and LOGO1 stays unlit.
  later.Serialize(*root);
  EXPECT_EQ(later.GetSymbols().size(), 3u);
  EXPECT_TRUE(later.GetSymbols().at("LOGO2").IsCollected());
  EXPECT_TRUE(later.GetSymbols().at("LOGO2").IsFilledVisible());
  EXPECT_FALSE(later.GetSymbols().at("LOGO1").IsCollected());
  EXPECT_TRUE(later.GetSymbols().at("LOGO6").IsCollected());  // not in the save: kept
}

TEST(BonusLogoEmpty, WithoutSymbolsNothingLightsAndTheEmptySetIsReportedOnce) {
  CBonusLogo logo;
  logo.Init({});
  EXPECT_FALSE(logo.CollectSymbol("LOGO1"));
  EXPECT_EQ(logo.GetCollectedMask(), 0u);
  // With no symbols the set counts as complete at once, and it is still reported only once.
  EXPECT_TRUE(logo.AllCollectedOnce());
  EXPECT_FALSE(logo.AllCollectedOnce());
}

TEST(BonusLogoPanel, ThePanelFeedsItsStrip) {
  CDialogSpyGamePanel panel;
  panel.GetBonusLogo().Init({"LOGO1", "LOGO2", "LOGO3", "LOGO4"});
  panel.CollectBonusSymbol("LOGO4_box");
  panel.CollectBonusSymbol("LOGO1_box");
  // LOGO1 is bit 0 and LOGO4 is bit 3, so the mask is 1 + 8 = 9.
  EXPECT_EQ(panel.GetBonusLogo().GetCollectedMask(), 9u);
  panel.ResetBonusLogo();
  EXPECT_EQ(panel.GetBonusLogo().GetCollectedMask(), 0u);
}
