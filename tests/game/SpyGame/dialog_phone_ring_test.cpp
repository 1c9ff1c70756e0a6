/*
 * Tests CDialogPhoneRing with texts loaded into the group Inv under keys of the form
 * dialog_personage_number. StartPhoneSpeak starts at phrase 1, with the main personage on the left
 * and the others on the right. OnContinue moves to the next number, and the call ends when no
 * personage has that number. The fixture captures the log before Init so that start failures can
 * be checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogPhoneRing.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_localeServer.h"

namespace {

struct PhoneRingTest : res_test::ResTest {
  std::unique_ptr<testing_support::LogCapture> log;
  CDialogPhoneRing phone;

  void SetUp() override {
    ResTest::SetUp();
    log = std::make_unique<testing_support::LogCapture>();
    phone.Init();
  }
  // The text body is loaded as if from inv.txt into the group Inv, which StartPhoneSpeak is given.
  void texts(const std::string& body) { res->GetLocaleServer()->loadText(body.data(), body.size(), "inv.txt", "Inv"); }
};

}  // namespace

TEST_F(PhoneRingTest, PhrasesAlternateBetweenTheSidesAndTheCallEndsAfterTheLast) {
  texts("D_M_1 \"Hello\"\nD_A_2 \"Hi there\"\nD_M_3 \"Bye\"\n");
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A"}));
  EXPECT_TRUE(phone.IsVisible());
  EXPECT_EQ(phone.GetState(), 2);
  EXPECT_EQ(phone.GetPhraseNumber(), 1u);
  EXPECT_EQ(phone.GetPhraseText(), L"Hello");
  // Phrase 1 belongs to M, the main personage, so the formatting is MainSpeaks.
  EXPECT_EQ(phone.GetFormatting(), CDialogPhoneRing::MainSpeaks);
  EXPECT_EQ(phone.GetRightPersonage(), "A");  // listening on the right from the first phrase
  EXPECT_EQ(phone.GetLeftSide().GetBigAlpha(), 1.0f);
  EXPECT_EQ(phone.GetRightSide().GetSmallAlpha(), 1.0f);

  phone.OnContinue();
  EXPECT_EQ(phone.GetPhraseText(), L"Hi there");
  EXPECT_EQ(phone.GetFormatting(), CDialogPhoneRing::OtherSpeaks);
  // The right side starts fading toward its big picture.
  EXPECT_EQ(phone.GetRightSide().GetFading(), CPhoneRingSide::Big);  // cross-fade in a third of a second
  phone.Update(0.2f);
  // 0.2 s of a 1/3 s fade is 0.6, so the big picture is at 0.6 and the small one at 0.4.
  EXPECT_NEAR(phone.GetRightSide().GetBigAlpha(), 0.6f, 1e-4f);
  EXPECT_NEAR(phone.GetRightSide().GetSmallAlpha(), 0.4f, 1e-4f);
  phone.OnContinue();  // the running fade finishes at once, the next one starts
  EXPECT_EQ(phone.GetRightSide().GetBigAlpha(), 1.0f);
  EXPECT_EQ(phone.GetRightSide().GetSmallAlpha(), 0.0f);
  EXPECT_EQ(phone.GetRightSide().GetFading(), CPhoneRingSide::Small);
  EXPECT_EQ(phone.GetPhraseText(), L"Bye");
  phone.OnContinue();
  EXPECT_FALSE(phone.IsVisible());
  EXPECT_EQ(phone.GetState(), 1);
}

TEST_F(PhoneRingTest, OthersSpeakBeforeTheMainPersonageAndAGapEndsTheCall) {
  // M and A both have phrase 1, and A's is the one shown. D_M_4 is never reached because no one
  // has phrase 3.
  texts("D_M_1 \"main\"\nD_A_1 \"other\"\nD_B_2 \"third\"\nD_M_4 \"never\"\n");
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A", "B"}));
  EXPECT_EQ(phone.GetPhraseText(), L"other");
  phone.OnContinue();
  EXPECT_EQ(phone.GetPhraseText(), L"third");
  EXPECT_EQ(phone.GetRightPersonage(), "B");
  phone.OnContinue();  // nobody has phrase 3
  EXPECT_FALSE(phone.IsVisible());
}

TEST_F(PhoneRingTest, OnlyTheMainPersonageSpeakingKeepsTheFirstOtherOnTheRight) {
  texts("D_M_1 \"one\"\nD_M_2 \"two\"\n");
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A", "B"}));
  // When no other personage speaks, the first one listed stays on the right.
  EXPECT_EQ(phone.GetRightPersonage(), "A");
}

TEST_F(PhoneRingTest, TheRightSideIsTheFirstOtherWhoSpeaks) {
  texts("D_M_1 \"one\"\nD_B_2 \"two\"\n");
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A", "B"}));
  EXPECT_EQ(phone.GetRightPersonage(), "B");
}

TEST_F(PhoneRingTest, ACallThatCannotStartStaysHidden) {
  EXPECT_FALSE(phone.StartPhoneSpeak("Missing", "Inv", "M", {"A"}));  // no phrase 1, no log
  EXPECT_FALSE(phone.IsVisible());
  EXPECT_FALSE(log->contains("Not find dialog"));
  // An empty list of other personages refuses the call and logs the failed check.
  EXPECT_FALSE(phone.StartPhoneSpeak("D", "Inv", "M", {}));
  EXPECT_TRUE(log->contains("CDialogPhoneRing::StartPhoneSpeak: !dialogWithPersonages.empty() (DialogPhoneRing.cpp"))
      << log->text();
  CDialogPhoneRing notInitialised;
  texts("D_M_1 \"one\"\n");
  // Without Init, the call fails even though the text exists.
  EXPECT_FALSE(notInitialised.StartPhoneSpeak("D", "Inv", "M", {"A"}));
}

TEST_F(PhoneRingTest, TheScreenDarkensInHalfASecondWhileShown) {
  texts("D_M_1 \"one\"\n");
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A"}));
  EXPECT_EQ(phone.GetDim(), 0.0f);
  phone.Update(0.25f);
  // Dimming grows linearly over 0.5 s, so 0.25 s gives 0.5; it then stops at 1 rather than passing
  // it.
  EXPECT_FLOAT_EQ(phone.GetDim(), 0.5f);
  phone.Update(0.5f);
  EXPECT_FLOAT_EQ(phone.GetDim(), 1.0f);
}
