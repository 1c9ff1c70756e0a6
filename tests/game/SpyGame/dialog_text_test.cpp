/*
 * Checks where the in-game dialogs take their texts from and how two of them place their parts.
 * The texts live in a locale group "Hall" and in the empty common group. The event-for-item dialog
 * and the organizer fall back to the common group, while the item, warning and yes/no dialogs read
 * the given group only. A missing id shows a "String '…' not found!" line.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"
#include "game/SpyGame/Dialogs/DialogInvCard.h"
#include "game/SpyGame/Dialogs/DialogItemIdent.h"
#include "game/SpyGame/Dialogs/DialogTextMessage.h"
#include "game/SpyGame/Dialogs/InGameQuestions.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_localeServer.h"

namespace {

// "Only" exists only in group "Hall" and "Common" only in the empty group, so each lookup shows
// which groups a dialog searches.
struct DialogTextTest : res_test::ResTest {
  void SetUp() override {
    ResTest::SetUp();
    const std::string room = "Only \"in the room\"\n";
    const std::string common = "Common \"everywhere\"\n";
    res->GetLocaleServer()->loadText(room.data(), room.size(), "room.txt", "Hall");
    res->GetLocaleServer()->loadText(common.data(), common.size(), "common.txt", "");
  }
};

}  // namespace

TEST_F(DialogTextTest, TheEventForItemTextFallsBackToTheIdWithoutAGroup) {
  CDialogEventForItem event;
  event.SetText("Only", "Hall");
  EXPECT_EQ(event.GetText(), L"in the room");
  event.SetText("Common", "Hall");
  EXPECT_EQ(event.GetText(), L"everywhere");
  event.SetText("Nope", "Hall");
  EXPECT_EQ(event.GetText(), L"String 'Nope' not found!");
  CDialogDrevikOrganInst organizer;
  organizer.SetText("Common", "Hall");
  EXPECT_EQ(organizer.GetText(), L"everywhere");
}

TEST_F(DialogTextTest, TheOtherTextsComeFromTheGroupOnly) {
  CDialogItemIdent ident;
  ident.SetText("Common", "Hall");
  // The identified-item dialog searches "Hall" only, so the common text counts as missing.
  EXPECT_EQ(ident.GetText(), L"String 'Common' not found!");
  CDialogWarningMessage warning;
  warning.SetText("Only", "Hall");
  EXPECT_EQ(warning.GetText(), L"in the room");
  // The wide-string overload sets the text directly, without a lookup.
  warning.SetText(std::wstring(L"wide"));
  EXPECT_EQ(warning.GetText(), L"wide");
  CDialogYesNo question;
  // Before Init, ShowText does nothing and the question stays hidden.
  question.ShowText("Only", "Hall");  // before Init: nothing
  EXPECT_FALSE(question.IsVisible());
  question.Init();
  question.ShowText("Only", "Hall");
  EXPECT_TRUE(question.IsVisible());
  EXPECT_EQ(question.GetText(), L"in the room");
}

// The identified item sits at the window's corner plus its own offset: (200 + 20, 100 + 30), with
// its size kept. Leaving begin mode shows Continue and hides Begin.
TEST(InGameDialogs, TheIdentifiedItemAndTheCardFollowTheirWindows) {
  CDialogItemIdent ident;
  ident.SetWindowArea(aRect(200, 100, 400, 300));
  ident.SetIdentItemArea(aRect(20, 30, 64, 64));
  const aRect item = ident.GetIdentItemRect();
  EXPECT_EQ(item.x, 220);
  EXPECT_EQ(item.y, 130);
  EXPECT_EQ(item.width, 64);

  CDialogDrevikOrganInst organizer;
  organizer.SetBeginMode(false);
  EXPECT_TRUE(organizer.IsContinueVisible());
  EXPECT_FALSE(organizer.IsBeginVisible());
}

// Before Init, Hide changes neither the state nor the picture. Once shown, the card area takes the
// picture's 30 × 20 size. Hiding afterwards sets the state to 1 and drops the picture.
TEST_F(DialogTextTest, TheCardTakesThePictureSizeAndHidingRemovesThePicture) {
  pngFile("card.png", 30, 20);
  res->GetImageManager()->LoadFile(dir.path(), "card.png 8888 8888", "");
  aImage* picture = res->GetImageManager()->GetImage("card");
  ASSERT_NE(picture, nullptr);
  CDialogInvCard card;
  card.SetImage(picture);
  card.Hide();  // before Init: nothing, the picture stays
  EXPECT_EQ(card.GetState(), 0);
  EXPECT_EQ(card.GetImage(), picture);
  card.Init();
  card.SetImage(picture);
  card.Show();
  EXPECT_EQ(card.GetCardArea().width, 30);
  EXPECT_EQ(card.GetCardArea().height, 20);
  card.Hide();
  EXPECT_EQ(card.GetImage(), nullptr);  // the next card starts empty
  EXPECT_EQ(card.GetState(), 1);
}
