/*
 * Drives CDialogSpeakPersonages through a conversation whose phrases are locale texts named
 * dialog_speaker_number in one group, with a CDialogMessage linked to it. Each left press moves
 * one phrase on. The main personage's phrases show as the main text, and any other speaker's
 * phrases show in the NPC box. A failed start is logged and leaves the dialog hidden.
 */
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_localeServer.h"

namespace {

// Each test gets a fresh log capture, message and speak dialog, with the speak dialog bound to the
// message only after the message is initialised.
struct SpeakTest : res_test::ResTest {
  std::unique_ptr<testing_support::LogCapture> log;
  CDialogMessage message;
  CDialogSpeakPersonages speak;

  void SetUp() override {
    ResTest::SetUp();
    log = std::make_unique<testing_support::LogCapture>();
    message.Init();
    speak.InitWithMessage(&message);
  }
  // Loads the given lines as the texts of group "Inv", the group every start in this file names.
  void texts(const std::string& body) { res->GetLocaleServer()->loadText(body.data(), body.size(), "inv.txt", "Inv"); }
};

}  // namespace

// Phrase 1 (M) is the main personage's, phrase 2 (A) an other's and phrase 3 (M) the last. A press
// on the last phrase returns false and hides the dialog.
TEST_F(SpeakTest, EachLeftPressAdvancesAPhraseAndTheLastOneClosesTheDialog) {
  texts("D_M_1 \"Hello\"\nD_A_2 \"Hi there\"\nD_M_3 \"Bye\"\n");
  message.ShowMessage("note", "Inv");
  ASSERT_TRUE(speak.StartPersonagesDialog("D", "Inv", "M", {"A"}));
  EXPECT_TRUE(speak.IsVisible());
  EXPECT_TRUE(speak.IsPersFotoVisible());
  EXPECT_EQ(speak.GetMainText(), L"Hello");
  EXPECT_TRUE(speak.IsCurrPersVisible());
  EXPECT_FALSE(speak.IsNpcPhraseVisible());
  EXPECT_TRUE(speak.IsNpcBoxVisible());

  EXPECT_TRUE(speak.UpdateWithPress(false));  // no press: nothing moves
  EXPECT_EQ(speak.GetPhraseNumber(), 1u);
  EXPECT_TRUE(speak.UpdateWithPress(true));
  EXPECT_EQ(speak.GetNpcText(), L"Hi there");
  EXPECT_TRUE(speak.IsNpcPhraseVisible());
  EXPECT_FALSE(speak.IsCurrPersVisible());
  // The message shown before the start is hidden once the NPC speaks, as its state 1 shows.
  EXPECT_EQ(message.GetState(), 1);  // another personage speaks: the message is hidden
  EXPECT_TRUE(speak.UpdateWithPress(true));
  EXPECT_EQ(speak.GetMainText(), L"Bye");
  EXPECT_FALSE(speak.UpdateWithPress(true));
  EXPECT_FALSE(speak.IsVisible());
  EXPECT_FALSE(speak.IsCurrPersVisible());
  // A hidden dialog ignores presses and reports true, as if still running.
  EXPECT_TRUE(speak.UpdateWithPress(true));  // hidden: nothing more
}

// Only phrase 2 exists, and a conversation must start at phrase 1, so nothing opens.
TEST_F(SpeakTest, AMissingFirstPhraseLogsAndDoesNotOpen) {
  texts("D_M_2 \"late\"\n");
  EXPECT_FALSE(speak.StartPersonagesDialog("D", "Inv", "M", {"A"}));
  EXPECT_FALSE(speak.IsVisible());
  EXPECT_TRUE(log->hasLine("CDialogSpeakPersonages::StartPersonagesDialog(). Not find dialog 'D' in locale server"))
      << log->text();
}

// An empty list of other personages fails the start with a logged assertion. A dialog never given
// a message also refuses to start.
TEST_F(SpeakTest, NoOtherPersonageLogsTheAssertionAndStartsNothing) {
  texts("D_M_1 \"one\"\n");
  EXPECT_FALSE(speak.StartPersonagesDialog("D", "Inv", "M", {}));
  EXPECT_TRUE(log->contains("CDialogSpeakPersonages::StartPersonagesDialog: !dialogWithPersonages.empty() "
                           "(DialogSpeakPersonages.cpp"))
      << log->text();
  CDialogSpeakPersonages notInitialised;
  EXPECT_FALSE(notInitialised.StartPersonagesDialog("D", "Inv", "M", {"A"}));
}

// B speaks phrase 2 although A is listed first, so B's icon and its "_name" picture are chosen at
// the start. The main personage's picture carries the "_dialog" suffix. All of these are loaded
// into the "NpcDialogs" group beforehand.
TEST_F(SpeakTest, TheFirstOtherWhoSpeaksIsShownFromTheStartWithTheImagesThatExist) {
  for (const char* name : {"A", "B", "B_name", "M_dialog"}) {
    pngFile(std::string(name) + ".png", 4, 4);
    res->GetImageManager()->LoadFile(dir.path(), std::string(name) + ".png 8888 8888", "NpcDialogs");
  }
  texts("D_M_1 \"one\"\nD_B_2 \"two\"\n");
  ASSERT_TRUE(speak.StartPersonagesDialog("D", "Inv", "M", {"A", "B"}));
  EXPECT_EQ(speak.GetSpeakerIcon(), "B");
  EXPECT_EQ(speak.GetSpeakerName(), "B_name");
  EXPECT_EQ(speak.GetMainIcon(), "M_dialog");
  EXPECT_EQ(speak.GetPhraseNumber(), 1u);
  EXPECT_TRUE(speak.UpdateWithPress(true));
  EXPECT_EQ(speak.GetNpcText(), L"two");
}
