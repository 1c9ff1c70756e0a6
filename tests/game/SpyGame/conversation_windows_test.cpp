// The phone call and the personage dialogue over their windows: portraits, names, alphas, the phrase
// text and its formatting, the darkening before the phone window, "Continue", and the two windows of a
// dialogue switching with the speaker.
#include <gtest/gtest.h>

#include <string>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/SpyGame/Dialogs/DialogPhoneRing.h"
#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"

namespace {

// Builds one staticimage block of a window script with its area rect, indented so that it sits
// inside a window block.
std::string image(const std::string& name, int x, int y, int w, int h) {
  return " staticimage " + name + "\n {\n  AreaRect " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(w) + " " + std::to_string(h) + "\n }\n";
}

class ConversationWindowsTest : public dialog_test::DialogWindowTest {
 protected:
  // Writes a 4×4 PNG for each name and loads it into the image manager under the given group, from
  // which the dialogs fetch their pictures.
  void portraits(const char* group, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      pngFile(std::string(name) + ".png", 4, 4);
      res->GetImageManager()->LoadFile(dir.path(), std::string(name) + ".png 8888 8888", group);
    }
  }
  // Loads phrase texts as if read from "inv.txt", under the "Inv" group. The keys join the dialog
  // id, the speaker and the phrase number, as in D_M_1.
  void texts(const std::string& body) { res->GetLocaleServer()->loadText(body.data(), body.size(), "inv.txt", "Inv"); }
  // The image a static image widget shows at present, or null when none is set.
  const aImage* shown(const char* widget) { return find<GUI::StaticImage>(widget)->GetNormalImage(); }
};

}  // namespace

TEST_F(ConversationWindowsTest, PhoneCallShowsItsSidesTextAndAdvancesByContinue) {
  loadMonoFont();
  loadScript("window PhoneRing\n{\n AreaRect 20 20 200 150\n Visible false\n" + image("LeftPersBig", 0, 0, 40, 40) +
             image("LeftPersSmall", 0, 50, 20, 20) + image("LeftPersName", 0, 80, 40, 10) +
             image("RightPersBig", 160, 0, 40, 40) + image("RightPersSmall", 160, 50, 20, 20) +
             image("RightPersName", 160, 80, 40, 10) +
             " statictext PhoneDialogText\n {\n  AreaRect 50 0 100 90\n  Font mono\n }\n"
             " widget Continue\n {\n  AreaRect 80 110 40 20\n }\n}\n");
  // M is drawn on the left and A on the right. As the checks below show, the speaking side shows
  // its big portrait and the other side its small one.
  portraits("PhoneRings", {"M_left_1", "M_left_0", "M_name", "A_right_1", "A_right_0", "A_name"});
  texts("D_M_1 \"Hello\"\nD_A_2 \"Hi\"\n");
  auto& phone = own<CDialogPhoneRing>();
  phone.Init();
  // Dialog "D" from the "Inv" texts, with M as the main speaker and A as the only other side.
  ASSERT_TRUE(phone.StartPhoneSpeak("D", "Inv", "M", {"A"}));
  EXPECT_TRUE(find("PhoneRing")->IsVisible(true));
  auto* text = find<GUI::StaticText>("PhoneDialogText");
  EXPECT_EQ(text->GetText(), L"Hello");
  // The text's horizontal formatting records who speaks: MainSpeaks here, OtherSpeaks after the
  // turn.
  EXPECT_EQ(text->GetHorzFormatting(), CDialogPhoneRing::MainSpeaks);
  EXPECT_NE(shown("LeftPersBig"), nullptr);
  EXPECT_NE(shown("LeftPersName"), nullptr);
  EXPECT_NE(shown("RightPersSmall"), nullptr);
  EXPECT_EQ(shown("RightPersBig"), nullptr);
  EXPECT_FLOAT_EQ(find("LeftPersBig")->GetAlpha(true), 1.0f);
  EXPECT_FLOAT_EQ(find("RightPersSmall")->GetAlpha(true), 1.0f);

  // The room darkens to half behind the window within half a second.
  for (int i = 0; i < 30; ++i) {
    // Each frame keeps the pointer at (5, 5), outside the window, while the darkening runs.
    step(5, 5);
    phone.Update(0.02f);
  }
  // Thirty frames of 0.02 s make 0.6 s, past the half second the darkening takes, so the dim is
  // full.
  EXPECT_FLOAT_EQ(phone.GetDim(), 1.0f);
  frame([&] { gui->Render(); }, 0xFF808080);
  const uint32_t behind = read({5, 5, 1, 1}).front();
  // Rendered over a grey of 0x80, a darkening to half leaves about 0x40 in the red channel.
  EXPECT_NEAR(static_cast<int>((behind >> 16) & 0xFF), 0x40, 3);

  // (100, 140) lies on Continue, since the window at (20, 20) puts the button at 100..140 across
  // and 130..150 down.
  click(100, 140);  // "Continue"
  EXPECT_EQ(text->GetText(), L"Hi");
  EXPECT_EQ(text->GetHorzFormatting(), CDialogPhoneRing::OtherSpeaks);
  EXPECT_NE(shown("RightPersBig"), nullptr);
  // Half a second after the turn, the new speaker's big portrait is fully shown and the other
  // side's small portrait has faded out.
  phone.Update(0.5f);
  EXPECT_FLOAT_EQ(find("RightPersBig")->GetAlpha(true), 1.0f);
  EXPECT_FLOAT_EQ(find("RightPersSmall")->GetAlpha(true), 0.0f);
  // No phrase is left after the second one, so Continue closes the window.
  click(100, 140);
  EXPECT_FALSE(find("PhoneRing")->IsVisible(true));
}

TEST_F(ConversationWindowsTest, DialogueSwitchesBetweenTheTwoWindows) {
  // PersDialog carries the other side's phrase and CurrPers the main speaker's, and each window
  // has its own PersIcon and text.
  loadScript("window PersDialog\n{\n AreaRect 0 0 256 100\n Visible false\n" + image("DlgPersFoto", 0, 0, 50, 50) +
             image("PersIcon", 0, 0, 40, 40) + image("PersName", 0, 50, 40, 10) +
             " widget NpcBox2\n {\n  AreaRect 60 0 100 50\n }\n"
             " widget DlgPersPhrase\n {\n  AreaRect 60 0 190 90\n  statictext text\n  {\n   AreaRect 0 0 190 90\n  }\n }\n}\n"
             "window CurrPers\n{\n AreaRect 0 100 256 90\n Visible false\n" + image("PersIcon", 0, 0, 40, 40) +
             " statictext text\n {\n  AreaRect 50 0 200 80\n }\n}\n");
  // The NpcDialogs group holds A's portrait and name and the main speaker's M_dialog picture.
  portraits("NpcDialogs", {"A", "A_name", "M_dialog"});
  texts("D_A_1 \"Who are you?\"\nD_M_2 \"The inspector.\"\n");
  auto& message = own<CDialogMessage>();
  auto& speak = own<CDialogSpeakPersonages>();
  speak.InitWithMessage(&message);
  ASSERT_TRUE(speak.StartPersonagesDialog("D", "Inv", "M", {"A"}));
  GUI::Widget* npc = find("PersDialog");
  GUI::Widget* main = find("CurrPers");
  EXPECT_TRUE(npc->IsVisible(true));
  EXPECT_FALSE(main->IsVisible(true));
  EXPECT_EQ(npc->GetChild("text", true)->GetText(), L"Who are you?");
  EXPECT_NE(dynamic_cast<GUI::StaticImage*>(npc->GetChild("PersIcon", true))->GetNormalImage(), nullptr);
  EXPECT_NE(dynamic_cast<GUI::StaticImage*>(npc->GetChild("PersName", true))->GetNormalImage(), nullptr);
  EXPECT_NE(dynamic_cast<GUI::StaticImage*>(main->GetChild("PersIcon", true))->GetNormalImage(), nullptr);
  EXPECT_TRUE(npc->GetChild("DlgPersFoto", true)->IsVisible(true));
  EXPECT_TRUE(npc->GetChild("DlgPersPhrase", true)->IsVisible(true));
  // While the other side speaks, its phrase box shows and NpcBox2 is hidden; the two flip once the
  // main speaker takes over.
  EXPECT_FALSE(npc->GetChild("NpcBox2", true)->IsVisible(true));

  // Each press moves to the next phrase. UpdateWithPress returns true while the dialogue goes on,
  // and false once no phrase is left and both windows have closed.
  EXPECT_TRUE(speak.UpdateWithPress(true));
  EXPECT_TRUE(main->IsVisible(true));
  EXPECT_EQ(main->GetChild("text", true)->GetText(), L"The inspector.");
  EXPECT_FALSE(npc->GetChild("DlgPersPhrase", true)->IsVisible(true));
  EXPECT_TRUE(npc->GetChild("NpcBox2", true)->IsVisible(true));

  EXPECT_FALSE(speak.UpdateWithPress(true));
  EXPECT_FALSE(npc->IsVisible(true));
  EXPECT_FALSE(main->IsVisible(true));
}
