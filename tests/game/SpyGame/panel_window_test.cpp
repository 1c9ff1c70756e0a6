// The game panel over its window: buttons, texts, notepads and symbols of "SpyGameInterface", the
// blinking highlights and the task lists read back from the frame.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"
#include "platform/bmp_writer.h"

namespace {

// A 256 × 192 panel: the notepad of "Anna" with its two texts in the mono font (10 × 20 per
// character), Back inside BackBtnPanel, Hints with its count, three symbols.
constexpr const char* kPanelScript =
    "window SpyGameInterface\n{\n AreaRect 0 0 256 192\n"
    " widget GamePanel\n {\n  AreaRect 0 0 120 192\n }\n"
    " widget BlockWidget\n {\n  AreaRect 0 0 1 1\n }\n"
    " widget BackBtnPanel\n {\n  AreaRect 200 0 50 30\n"
    "  imagebutton Back\n  {\n   AreaRect 5 5 10 10\n   Image blink\n   GlyphCount 5\n  }\n }\n"
    " widget Map\n {\n  AreaRect 130 0 10 10\n }\n"
    " widget Menu\n {\n  AreaRect 145 0 10 10\n }\n"
    " widget Clues\n {\n  AreaRect 160 0 10 10\n }\n"
    " widget Evidences\n {\n  AreaRect 175 0 10 10\n }\n"
    " widget Solve\n {\n  AreaRect 130 15 10 10\n }\n"
    " widget Help\n {\n  AreaRect 145 15 10 10\n }\n"
    " widget Hints\n {\n  AreaRect 130 160 40 20\n"
    "  statictext HintsCount\n  {\n   AreaRect 0 0 20 20\n  }\n }\n"
    " statictext HintText\n {\n  AreaRect 175 160 60 20\n }\n"
    " statictext GameScore\n {\n  AreaRect 130 130 100 20\n }\n"
    " statictext LevelNumber\n {\n  AreaRect 130 110 100 20\n }\n"
    " statictext RoomName\n {\n  AreaRect 130 90 100 20\n }\n"
    " widget ItemsToFind\n {\n  AreaRect 130 70 10 10\n }\n"
    " widget clock\n {\n  AreaRect 130 40 60 20\n"
    "  statictext clock_text\n  {\n   AreaRect 0 0 60 20\n   Static 1\n  }\n"
    "  widget clock_text_pause\n  {\n   AreaRect 0 0 1 1\n  }\n"
    "  widget clock_text_carefree\n  {\n   AreaRect 0 0 1 1\n  }\n }\n"
    " widget PersonagesFotos\n {\n  AreaRect 0 0 120 20\n"
    "  widget Anna\n  {\n   AreaRect 0 0 10 10\n  }\n  widget Bob\n  {\n   AreaRect 0 0 10 10\n  }\n }\n"
    " widget PersonagesTitles\n {\n  AreaRect 0 0 120 20\n"
    "  widget Anna\n  {\n   AreaRect 0 0 10 10\n  }\n }\n"
    " widget PersonagesNotepads\n {\n  AreaRect 0 30 120 162\n"
    "  widget Anna\n  {\n   AreaRect 0 0 120 162\n"
    "   statictext text\n   {\n    AreaRect 10 0 100 20\n    Font mono\n    WordWrap 1\n   }\n"
    "   statictext text2\n   {\n    AreaRect 10 20 100 20\n    Font mono\n    WordWrap 1\n   }\n  }\n }\n"
    " widget LOGO1\n {\n  AreaRect 200 100 10 10\n }\n"
    " widget LOGO2\n {\n  AreaRect 215 100 10 10\n }\n"
    " widget LOGO3\n {\n  AreaRect 230 100 10 10\n }\n"
    " widget Strip\n {\n  AreaRect 200 120 50 10\n"
    "  widget LOGO1_F\n  {\n   AreaRect 0 0 10 10\n  }\n"
    "  widget LOGO3_F\n  {\n   AreaRect 30 0 10 10\n  }\n }\n"
    "}\n";

// Builds a task under the given name with one TaskPick entry for each item, in the order given.
RoomTask named(const std::string& name, std::initializer_list<const char*> items) {
  RoomTask task;
  task.SetName(name);
  for (const char* item : items) task.AddItem(item, TaskPick);
  return task;
}

class PanelWindowTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // The current profile's carefree flag is saved and cleared so every test starts in timed mode;
    // TearDown puts it back.
    carefree = Profile::Current().carefree;
    Profile::Current().carefree = false;
  }
  void TearDown() override {
    Profile::Current().carefree = carefree;
    DialogWindowTest::TearDown();
  }

  // Font and script load first, then Init and Show, and Anna is set as the personage, so her
  // notepad texts are the ones the task tests read.
  CDialogSpyGamePanel& shownPanel() {
    loadMonoFont();
    loadScript(kPanelScript);
    CDialogSpyGamePanel& panel = own<CDialogSpyGamePanel>();
    panel.Init();
    panel.Show();
    panel.SetPersonage("Anna");
    return panel;
  }
  // A picture of width × height in one colour, loaded under the name and group.
  void addPicture(const std::string& name, const std::string& group, int width, int height,
                  const std::vector<uint32_t>& pixels) {
    // The last argument is the row length in pixels, equal to the width, so the vector holds width
    // × height pixels packed row by row.
    ASSERT_TRUE(plat::writeBmp24(dir.file(name + ".bmp"), pixels.data(), width, height, width));
    res->GetImageManager()->LoadFile(dir.path(), name + ".bmp 8888 8888", group);
  }
  std::wstring text(const char* name) { return find(name)->GetText(); }
  // Only the lowest byte is kept. For the black, white and grey pixels compared here it stands for
  // all three colour channels.
  static uint32_t grey(uint32_t argb) { return argb & 0xFF; }

  bool carefree = false;
};

}  // namespace

TEST_F(PanelWindowTest, ControlsAreTheWindowsWidgets) {
  CDialogSpyGamePanel& panel = shownPanel();
  panel.SetControlVisible(CDialogSpyGamePanel::Solve, false);
  EXPECT_FALSE(find("Solve")->IsVisible(true));
  panel.SetControlEnabled(CDialogSpyGamePanel::Map, false);
  EXPECT_FALSE(find("Map")->IsEnabled(true));
  // Back sits at (5, 5) inside BackBtnPanel at (200, 0), so its area on screen is (205, 5).
  EXPECT_EQ(panel.GetControl(CDialogSpyGamePanel::Back).area, aRect(205, 5, 10, 10));
  EXPECT_TRUE(panel.IsPointOverPanel(50, 50));
  EXPECT_TRUE(panel.IsPointOverPanel(210, 10));  // the visible BackBtnPanel
  EXPECT_FALSE(panel.IsPointOverPanel(135, 20));  // the hidden Solve
  panel.ShowBlockWidget(true);
  EXPECT_TRUE(find("BlockWidget")->IsVisible(true));

  struct Case {
    int x, y;
    int32_t result;
  };
  panel.ShowBlockWidget(false);
  panel.SetControlEnabled(CDialogSpyGamePanel::Map, true);
  // One click on each control, with Map enabled again and the block widget hidden so the clicks
  // get through; Clock is hit at (140, 45) inside "clock".
  for (const Case c : {Case{207, 7, PanelBack}, Case{135, 5, PanelMap}, Case{150, 5, PanelMenu},
                       Case{165, 5, PanelClues}, Case{180, 5, PanelEvidences}, Case{150, 20, PanelHelp},
                       Case{140, 45, PanelClock}}) {
    click(c.x, c.y);
    EXPECT_EQ(panel.GetState(), c.result) << c.x << "," << c.y;
  }
}

TEST_F(PanelWindowTest, HintsCountShowsItsTextAndActsAsTheHintsButton) {
  addText("hint_text", "hint");
  addText("hints_text", "hints");
  CDialogSpyGamePanel& panel = shownPanel();
  // A count of 1 shows the singular word, and 0 or 2 show the plural; HintsCount shows the number
  // itself.
  for (const auto& [count, word] : {std::pair{1u, L"hint"}, std::pair{0u, L"hints"}, std::pair{2u, L"hints"}}) {
    panel.SetHintsCount(count);
    EXPECT_EQ(text("HintText"), word);
    EXPECT_EQ(text("HintsCount"), std::to_wstring(count));
  }
  click(135, 165);  // on "HintsCount", inside "Hints"; no search: a hint
  EXPECT_EQ(panel.GetState(), PanelHint);
  panel.Show();
  click(165, 165);  // on "Hints" beside its count
  EXPECT_EQ(panel.GetState(), PanelHint);

  // The disabled button answers 11 through the panel's update.
  panel.SetHintsCount(0);
  panel.Show();
  // The disabled button is pressed through feed and the panel's own Update, not through click,
  // frame by frame: first a hover, then a press.
  feed(165, 165);
  panel.Update(0.0f);
  feed(165, 165, true);
  panel.Update(0.0f);
  EXPECT_EQ(panel.GetState(), PanelHintsDisabledPress);
}

TEST_F(PanelWindowTest, ScoreLevelAndPersonageShowInTheirWidgets) {
  // "%d%%" formats 75 as "Score 75%".
  addText("game_score", "Score %d%%");
  addText("investigation", "Case");
  addText("prologue", "Prologue");
  CDialogSpyGamePanel& panel = shownPanel();
  panel.SetScore(75);
  EXPECT_EQ(text("GameScore"), L"Score 75%");
  panel.SetLevelNumber(2);
  EXPECT_EQ(text("LevelNumber"), L"Case 2");
  // Level 0 shows the prologue text instead of "Case 0".
  panel.SetLevelNumber(0);
  EXPECT_EQ(text("LevelNumber"), L"Prologue");

  GUI::Widget* photos = find("PersonagesFotos");
  EXPECT_TRUE(photos->GetChild("Anna")->IsVisible(true));
  EXPECT_FALSE(photos->GetChild("Bob")->IsVisible(true));
  testing_support::LogCapture log;
  panel.SetPersonage("Bob");  // a photo, but no title and no notepad
  EXPECT_TRUE(photos->GetChild("Bob")->IsVisible(true));
  EXPECT_TRUE(log.contains("CDialogSpyGamePanel::SetPersonage(). Title for personage 'Bob' not exist")) << log.text();
  EXPECT_TRUE(log.contains("CDialogSpyGamePanel::SetPersonage(). Notepad for personage 'Bob' not exist"));
  EXPECT_FALSE(log.contains("Foto for personage 'Bob'"));
  // Bob's photo shows, but the panel's personage stays Anna, since Bob has no title and no
  // notepad.
  EXPECT_EQ(panel.GetPersonage(), "Anna");
}

TEST_F(PanelWindowTest, ClockWidgetsFollowTheSearchAndThePause) {
  addText("pause", "Pause");
  addText("Hall", "The Hall");
  CDialogSpyGamePanel& panel = shownPanel();
  // An empty task list, static so the pointer the panel keeps stays valid after the call.
  static const RoomTaskList none;
  panel.SetRoomTasks("", &none, "Hall", true);
  EXPECT_EQ(text("RoomName"), L"The Hall");
  EXPECT_TRUE(find("ItemsToFind")->IsVisible(true));
  panel.SetPause(false);
  // 125.4 s is cut to 125 s, that is 2 × 60 + 5, shown as "02:05".
  panel.SetTime(125.4f);
  panel.Update(0.0f);
  EXPECT_EQ(text("clock_text"), L"02:05");
  EXPECT_TRUE(find("clock_text_pause")->IsVisible(true));
  EXPECT_FALSE(find("clock_text_carefree")->IsVisible(true));
  panel.SetPause(true);
  EXPECT_EQ(text("clock_text"), L"Pause");
  EXPECT_FALSE(find("clock_text_pause")->IsVisible(true));

  // In carefree mode the clock text is empty and the carefree widget shows; "Nowhere" has no text,
  // so RoomName is empty too.
  Profile::Current().carefree = true;
  panel.SetRoomTasks("", &none, "Nowhere", true);
  EXPECT_EQ(text("clock_text"), L"");
  EXPECT_TRUE(find("clock_text_carefree")->IsVisible(true));
  EXPECT_EQ(text("RoomName"), L"");
}

TEST_F(PanelWindowTest, BackBlinksWithThePhaseUnlessHoveredWhileUnblocked) {
  // The button's image: four dark fifths for its states, a white bottom fifth for the blink.
  std::vector<uint32_t> pixels(10 * 50, 0xFF000000);
  for (size_t i = 40 * 10; i < pixels.size(); ++i) pixels[i] = 0xFFFFFFFF;
  addPicture("blink", "", 10, 50, pixels);
  CDialogSpyGamePanel& panel = shownPanel();
  feed(0, 100);
  // The mouse rests at (0, 100), away from Back. An update of 0.5 / 0.7 s makes the phase 0.5, so
  // it grows by 0.7 a second.
  panel.Update(0.5f / 0.7f);
  ASSERT_NEAR(panel.GetBlinkPhase(), 0.5f, 1e-5);
  render();
  // At phase 0.5 the white band blends at about half strength over the dark glyph; at phase 1.5 it
  // is the same.
  EXPECT_NEAR(grey(pixel(208, 8)), 127u, 1u);
  panel.Update(1.0f / 0.7f);
  ASSERT_NEAR(panel.GetBlinkPhase(), 1.5f, 1e-5);
  render();
  EXPECT_NEAR(grey(pixel(208, 8)), 127u, 1u);

  feed(208, 8);  // hovered: no blink
  render();
  // (212, 12) lies inside Back's 205–215 × 5–15 area.
  EXPECT_EQ(grey(pixel(212, 12)), 0u);
  panel.ShowBlockWidget(true);  // blocked: it blinks even when hovered
  render();
  EXPECT_NEAR(grey(pixel(212, 12)), 127u, 1u);
}

TEST_F(PanelWindowTest, TaskLinesDrawTheirTextsAndTargetsOnlyVisibleOpenTasks) {
  addText("CUPS_3", "cups", "Hall");
  CDialogSpyGamePanel& panel = shownPanel();
  // The panel is given a pointer to tasks, so the SetVisible calls below show up in later renders
  // without another SetRoomTasks.
  RoomTaskList tasks{named("VASES", {"Vase1", "Vase2", "Vase3"}), named("CUPS", {"Cup1", "Cup2", "Cup3"})};
  panel.SetRoomTasks("", &tasks, "Hall", true);
  render();
  // The shown text's key is the task name plus its item count: "CUPS" with three cups gives
  // "CUPS_3".
  EXPECT_EQ(panel.GetItemTasksText()->GetText(), L"cups");
  ASSERT_EQ(panel.GetHintTargets().size(), 2u);
  // Dash "- " is 20 px; the list starts at the notepad's text2 (10, 30 + 20); line spacing 0: gap 1.
  EXPECT_EQ(panel.GetHintTargets()[0].area, aRect(30, 49, 100, 21));
  EXPECT_EQ(panel.GetHintTargets()[0].item, "Vase1");
  // The second line starts one line height and gap lower: 49 + 21 = 70.
  EXPECT_EQ(panel.GetHintTargets()[1].area, aRect(30, 70, 100, 21));

  tasks[0].SetVisible(false);  // no line, no target, no gap
  render();
  ASSERT_EQ(panel.GetHintTargets().size(), 1u);
  EXPECT_EQ(panel.GetHintTargets()[0].area, aRect(30, 49, 100, 21));
  EXPECT_EQ(panel.GetHintTargets()[0].item, "Cup1");

  tasks[0].SetVisible(true);  // a missing text shows its id
  tasks[1].SetVisible(false);
  render();
  EXPECT_EQ(panel.GetItemTasksText()->GetText(), L"@VASES_3");
}

TEST_F(PanelWindowTest, HintTargetingMarksATwoLineTaskTwiceLeftOfTheDash) {
  addText("LONG_1", "aaa bbb cc", "Hall");  // two lines in 80 px
  // A red 3 × 3 mark in the GamePanel group; the targeting draws it left of each line of a task.
  addPicture("select_item", "GamePanel", 3, 3, std::vector<uint32_t>(9, 0xFFFF0000));
  CDialogSpyGamePanel& panel = shownPanel();
  RoomTaskList tasks{named("LONG", {"Lamp"})};
  panel.SetRoomTasks("", &tasks, "Hall", true);
  panel.SetHintTargeting(true);
  feed(60, 60);
  render();
  ASSERT_EQ(panel.GetHintTargets().size(), 1u);
  // Two text lines of 20 px plus the 1 px gap give 41, against 21 for one line.
  EXPECT_EQ(panel.GetHintTargets()[0].area.height, 41);
  // The list starts at (10, 50): marks at (6, 50) and (6, 70), none on a third line.
  EXPECT_EQ(pixel(7, 51), 0xFFFF0000u);
  EXPECT_EQ(pixel(7, 71), 0xFFFF0000u);
  EXPECT_NE(pixel(7, 91), 0xFFFF0000u);

  // The chosen line answers 10 with its item.
  panel.SetHintsCount(2);
  // The press at (60, 60) falls inside the Lamp target; choosing it costs one hint, so 2 becomes
  // 1.
  feed(60, 60, true);
  panel.Update(0.0f);
  EXPECT_EQ(panel.GetState(), PanelHintTargetChosen);
  EXPECT_EQ(panel.GetChosenHintTarget(), "Lamp");
  EXPECT_EQ(panel.GetHintsCount(), 1u);
}

TEST_F(PanelWindowTest, ARecipeInTheKitchenIsBoldAndStartsItsEffectOncePerRoomList) {
  // A RECEPT task in this room counts as a recipe; CUP is an ordinary task in the same room.
  addText("RECEPT_1", "a", "Varduns_Kitchen1");
  addText("CUP_1", "a", "Varduns_Kitchen1");
  CDialogSpyGamePanel& panel = shownPanel();
  RoomTaskList other{named("CUP", {"Cup"})};
  panel.SetRoomTasks("", &other, "Varduns_Kitchen1", true);
  render();
  EXPECT_FALSE(panel.IsTaskEffectStarted());
  // One character: the plain one covers 10 px, the bold one a column more.
  EXPECT_EQ(grey(pixel(30 + 10, 55)), 0u);

  RoomTaskList recipe{named("RECEPT", {"Book"})};
  panel.SetRoomTasks("", &recipe, "Varduns_Kitchen1", true);
  render();
  EXPECT_TRUE(panel.IsTaskEffectStarted());
  // The bold character fills the column at x 40 that the plain one leaves black.
  EXPECT_EQ(grey(pixel(30 + 10, 55)), 0xFFu);
  // ClearTasks stops the effect, so the next recipe list can start it again.
  panel.ClearTasks();
  EXPECT_FALSE(panel.IsTaskEffectStarted());
}

TEST_F(PanelWindowTest, SymbolsAreTheWindowsLogoWidgetsAndTheSetGivesOneHint) {
  CDialogSpyGamePanel& panel = shownPanel();
  CBonusLogo& logo = panel.GetBonusLogo();
  ASSERT_EQ(logo.GetSymbols().size(), 3u);  // the "_F" twins inside "Strip" are no symbols
  EXPECT_TRUE(logo.GetSymbols().at("LOGO1").HasFilled());
  EXPECT_FALSE(logo.GetSymbols().at("LOGO2").HasFilled());
  EXPECT_FALSE(find("LOGO3_F")->IsVisible(true));
  // An item name that starts with a symbol's name collects that symbol: the plain LOGO3 hides and
  // its filled twin shows.
  panel.CollectBonusSymbol("LOGO3_under_the_rug");
  EXPECT_FALSE(find("LOGO3")->IsVisible(true));
  EXPECT_TRUE(find("LOGO3_F")->IsVisible(true));

  panel.SetHintsCount(0);
  // With all three symbols collected the set is complete; LOGO2 has no filled twin but still
  // counts.
  panel.CollectBonusSymbol("LOGO1a");
  panel.CollectBonusSymbol("LOGO2b");
  uint32_t gained = 0;
  // 200 frames of 0.05 s (10 s) add up the hints gained frame by frame, so a second award would
  // show up as 2.
  for (int frame = 0; frame < 200; ++frame) {
    const uint32_t before = panel.GetHintsCount();
    panel.Update(0.05f);
    gained += panel.GetHintsCount() - before;
  }
  EXPECT_EQ(gained, 1u);
  EXPECT_EQ(panel.GetHintsCount(), 1u);
  EXPECT_EQ(text("HintsCount"), L"1");
  // The reset brings back the plain symbols and hides the filled twins.
  panel.ResetBonusLogo();
  EXPECT_TRUE(find("LOGO3")->IsVisible(true));
  EXPECT_FALSE(find("LOGO3_F")->IsVisible(true));
}
