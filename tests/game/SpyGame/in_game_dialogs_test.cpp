/*
 * Exercises CInGameDialogs as a whole. Before InitAll each dialog ignores Show and SetResult and
 * reports state 0. After it each is hidden at state 1, Show gives 2, and SetResult puts the result
 * into the state until Hide returns it to 1. HideAll hides every protocol dialog and the message,
 * closes the pause window and finishes a playing completion effect, yet keeps the panel up;
 * HideAllWithPanel hides that too. The pause window does not change while the effect plays, and
 * Update drives the effect, the timed message and the clip player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "support/test_support.h"

namespace {

// Every member that follows the dialog protocol, in the set's order.
std::vector<CDialogBase*> protocolDialogs(CInGameDialogs& d) {
  // The panel and the message dialog are left out because they are checked on their own: HideAll
  // keeps the panel showing, and the message is judged by its state.
  return {&d.GetItemIdent(),      &d.GetPickItem(),       &d.GetPickEvidence(),  &d.GetInvCard(),
          &d.GetHint(),           &d.GetEventForItem(),   &d.GetInGameMenu(),    &d.GetConfirmSaveExit(),
          &d.GetSearchFinish(),   &d.GetLocFinish(),      &d.GetSpeakPersonages(), &d.GetPhoneRing(),
          &d.GetYesNo(),          &d.GetFlashPlayer(),    &d.GetClipsPlayer(),   &d.GetPhotoCrop(),
          &d.GetPhotoAnalysing(), &d.GetWarningMessage(), &d.GetTimeIsOver(),    &d.GetChooseMode(),
          &d.GetOrganInst()};
}

// The log capture is declared before the set, so it is built first and destroyed last and sees
// whatever the set writes, including during InitAll in SetUp.
struct InGameDialogsTest : ::testing::Test {
  testing_support::LogCapture log;
  CInGameDialogs dialogs;
  // Bound to the set's own effect, which already exists because the set is declared above it.
  CInvestigationCompleteEffect& effect = dialogs.GetCompleteEffect();

  void SetUp() override { dialogs.InitAll(); }
  void showEverything() {
    for (CDialogBase* dialog : protocolDialogs(dialogs)) dialog->Show();
    dialogs.GetPanel().Show();
    dialogs.ShowMessage("hello", "Hall", false);
  }
};

}  // namespace

// Without InitAll the dialogs stay at state 0 whatever is called, and the effect is still Idle
// rather than Finished.
TEST(InGameDialogsBeforeInit, NothingShowsAndThePauseWindowDoesNotExist) {
  CInGameDialogs dialogs;
  for (CDialogBase* dialog : protocolDialogs(dialogs)) {
    dialog->Show();
    dialog->SetResult(3);
    EXPECT_EQ(dialog->GetState(), 0);
    EXPECT_FALSE(dialog->IsVisible());
  }
  dialogs.ShowPauseWindow(true);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
  EXPECT_EQ(dialogs.GetCompleteEffect().GetState(), CInvestigationCompleteEffect::Idle);
}

// After InitAll the effect rests in Finished rather than Idle, and the bonus logo is the panel's
// own object.
TEST_F(InGameDialogsTest, InitAllLeavesEveryDialogHiddenAndTheEffectReady) {
  for (CDialogBase* dialog : protocolDialogs(dialogs)) {
    EXPECT_EQ(dialog->GetState(), 1);
    EXPECT_FALSE(dialog->IsVisible());
  }
  EXPECT_EQ(dialogs.GetPanel().GetState(), 1);
  EXPECT_EQ(dialogs.GetDialogMessage().GetState(), 1);
  EXPECT_EQ(effect.GetState(), CInvestigationCompleteEffect::Finished);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(dialogs.GetTipManager().GetPath(), "gamedata:tips.ini");
  EXPECT_FALSE(dialogs.GetScenePlayer().IsPlaying());
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
  EXPECT_EQ(&dialogs.GetBonusLogo(), &dialogs.GetPanel().GetBonusLogo());
}

// A menu shown between the two calls is still at state 2, so the second InitAll does not reset
// dialogs.
TEST_F(InGameDialogsTest, ASecondInitAllChangesNothing) {
  dialogs.GetInGameMenu().Show();
  dialogs.InitAll();
  EXPECT_EQ(dialogs.GetInGameMenu().GetState(), 2);
}

TEST_F(InGameDialogsTest, AResultIsReadUntilTheOwnerHidesTheDialog) {
  CDialogInGameMenu& menu = dialogs.GetInGameMenu();
  menu.Show();
  EXPECT_EQ(menu.GetState(), 2);
  // The state holds the result itself; a later SetResult overwrites it, so only the last answer is
  // read.
  menu.SetResult(CDialogInGameMenu::Exit);
  EXPECT_EQ(menu.GetState(), 5);
  menu.SetResult(CDialogInGameMenu::Help);
  EXPECT_EQ(menu.GetState(), 6);
  menu.Hide();
  EXPECT_EQ(menu.GetState(), 1);
  EXPECT_FALSE(menu.IsVisible());
}

TEST_F(InGameDialogsTest, HideAllHidesEveryDialogAndPlayerButLeavesThePanel) {
  showEverything();
  effect.Start(false);
  dialogs.ShowPauseWindow(true);  // refused while the effect plays
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
  effect.Stop();
  dialogs.ShowPauseWindow(true);
  ASSERT_TRUE(dialogs.IsPauseWindowShown());
  // Restarted so that HideAll has a playing effect to end as well as an open pause window to
  // close.
  effect.Start(false);
  dialogs.HideAll();
  for (CDialogBase* dialog : protocolDialogs(dialogs)) EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetState(), 1);
  EXPECT_EQ(effect.GetState(), CInvestigationCompleteEffect::Finished);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
  EXPECT_TRUE(dialogs.GetPanel().IsVisible());
  EXPECT_EQ(dialogs.GetPanel().GetState(), 2);

  dialogs.HideAllWithPanel();
  EXPECT_FALSE(dialogs.GetPanel().IsVisible());
  EXPECT_EQ(dialogs.GetPanel().GetState(), 1);
}

TEST_F(InGameDialogsTest, HideAllWhileTheEffectPlaysEndsItAtOnceAndThePauseWindowWorksAgain) {
  effect.Start(true);
  dialogs.Update(0.1f);
  ASSERT_TRUE(effect.IsPlaying());
  dialogs.HideAll();
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(effect.GetState(), CInvestigationCompleteEffect::Finished);
  // A large step leaves the state at Finished, so the effect HideAll ended does not resume.
  dialogs.Update(10.0f);  // a finished effect no longer moves
  EXPECT_EQ(effect.GetState(), CInvestigationCompleteEffect::Finished);
  dialogs.ShowPauseWindow(true);
  EXPECT_TRUE(dialogs.IsPauseWindowShown());
  dialogs.ShowPauseWindow(false);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
}

TEST_F(InGameDialogsTest, HideAllKeepsAnIdleOrFinishedEffectAsItIs) {
  CInGameDialogs fresh;
  fresh.HideAll();  // before InitAll: the effect stays not initialised
  EXPECT_EQ(fresh.GetCompleteEffect().GetState(), CInvestigationCompleteEffect::Idle);
  fresh.GetCompleteEffect().Start(false);  // refused before Init: the wait ends at once
  EXPECT_FALSE(fresh.GetCompleteEffect().IsPlaying());
}

TEST_F(InGameDialogsTest, HideAllTakesTheTipBalloonDownButKeepsTheTipCounters) {
  CTipManager& tips = dialogs.GetTipManager();
  TipRecord& tip = tips.AddTip("first_zemp");
  tip.timesPerLevel = 2;
  tip.levelsCount = 1;
  tips.ResetLevelCounters(true);
  // With two shows per level, this one ShowTip leaves one; HideAll takes the balloon down without
  // giving that show back or touching the level count.
  ASSERT_TRUE(tips.ShowTip("first_zemp", -1, -1, L"text"));
  dialogs.HideAll();
  EXPECT_FALSE(tips.IsShown());
  EXPECT_EQ(tip.showsLeft, 1);
  EXPECT_EQ(tip.levelsLeft, 1);
}

TEST_F(InGameDialogsTest, ShowMessageTimedClosesByItselfAfterThirtySeconds) {
  dialogs.ShowMessage("hello", "Hall", true);
  EXPECT_TRUE(dialogs.GetDialogMessage().IsVisible());
  // 310 steps of 0.1 s add up to 31 s, just past the thirty seconds after which the timed message
  // closes.
  for (int i = 0; i < 310; ++i) dialogs.Update(0.1f);
  EXPECT_FALSE(dialogs.GetDialogMessage().IsVisible());
}

TEST_F(InGameDialogsTest, AClipWithoutItsFileDoesNotKeepThePlayerUp) {
  // PlayClip returns true although the file is missing; it looks under the clips: prefix and logs
  // the miss, and the next Update hides the player.
  EXPECT_TRUE(dialogs.GetClipsPlayer().PlayClip("Intro.clip", "", "", -1.0f, false));
  EXPECT_TRUE(log.contains("Clip file 'clips:Intro.clip' not exist!")) << log.text();
  dialogs.Update(0.1f);
  EXPECT_FALSE(dialogs.GetClipsPlayer().IsVisible());
}
