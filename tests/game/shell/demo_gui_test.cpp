// The demo data's shell screens: the real GUI scripts of data/ loaded headless through the GUI server,
// with the folders assigned as the program assigns them and the start-up resource lists loaded, then
// every window and control the game looks up checked where it looks (direct child or any descendant).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Dialogs/ScenePlayer.h"
#include "game/SpyGame/TipNames.h"
#include "game/resources/AutoParticles.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "game/shell/Main.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/graph_fixture.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "demo_gui_fixture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace {

using demo_gui::DemoGuiTest;

TEST_F(DemoGuiTest, ScriptsAndListsLoadWithoutComplaint) {
  for (const char* fragment : {"not found", "Cannot find", "Error", "cannot create", "Unknown", "already",
                               "invalid", "not exist"})
    EXPECT_FALSE(log->contains(fragment)) << fragment << "\n" << log->text();
}

TEST_F(DemoGuiTest, DialogWindowsHoldTheirControls) {
  // The dialogs find windows and controls among all descendants; the windows are direct children
  // of the root here, hidden until the game shows them.
  const std::vector<std::pair<std::string, std::vector<std::string>>> windows = {
      {"MainMenu",
       {"Play", "Options", "Help", "Credits", "Exit", "ChangeProfile", "RecordsTable", "MoreGames", "UserName",
        "Background", "Foreground", "GameLogo", "Welcome"}},
      {"OptionsMenu", {"btn_cancel", "btn_apply", "sound_vol", "ambient_vol", "music_vol", "fullscreen", "show_tips",
                       "carefree_mode"}},
      {"StartNewGame", {"Timed", "Carefree", "No", "text"}},
      {"MainMenuYesNo", {"Yes", "No", "text"}},
      {"HelpMenu", {"help1", "help2", "help3", "Privios", "Next", "Close"}},
      {"Hint", {"text"}},
  };
  for (const auto& [name, controls] : windows) {
    GUI::Widget* window = child(root, name);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_FALSE(window->IsVisible(true)) << name;
    for (const std::string& control : controls) EXPECT_NE(descendant(window, control), nullptr) << name << "/" << control;
  }
  GUI::Widget* options = child(root, "OptionsMenu");
  for (const char* slider : {"sound_vol", "ambient_vol", "music_vol"}) {
    GUI::Widget* w = descendant(options, slider);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsKindOf("Slider")) << slider;
    EXPECT_NE(descendant(w, std::string(slider) + "_auto_thumb"), nullptr) << slider;
  }
  for (const char* box : {"fullscreen", "show_tips", "carefree_mode"}) {
    GUI::Widget* w = descendant(options, box);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsKindOf("Checkbox")) << box;
  }
  EXPECT_TRUE(descendant(child(root, "Hint"), "text")->IsKindOf("StaticText"));
}

TEST_F(DemoGuiTest, InGameWindowsHoldWhatTheirDialogsBind) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> windows = {
      {"ChooseMode", {"Timed", "Carefree"}},
      {"DialogYesNo", {"Yes", "No", "text"}},
      {"TimeIsOver", {"Yes", "No"}},
      {"SearchFinish", {"Ok", "text"}},
      {"LocFinish", {"Ok", "text"}},
      {"WarningMessage", {"Ok", "text"}},
      {"PickItem", {"Continue", "text", "ItemArea"}},
      {"EventForItem", {"Continue", "text", "NPC"}},
      {"ItemIdent", {"Continue", "NPC", "DialogWindow", "IdentItem"}},
      {"InvCard", {"Continue", "InvCardArea"}},
      {"PickEvidence", {"Continue", "panel", "item_box", "over_style", "text_window", "text_window_over_style", "text"}},
      {"DrevikOrganInstr", {"Begin", "Continue", "text"}},
      {"PhoneRing", {"LeftPersBig", "LeftPersSmall", "LeftPersName", "RightPersBig", "RightPersSmall", "RightPersName",
                     "PhoneDialogText", "Continue"}},
      {"PersDialog", {"NpcBox2", "DlgPersFoto", "DlgPersPhrase", "text", "PersIcon", "PersName"}},
      {"CurrPers", {"PersIcon", "text"}},
      {"ToolTip", {"balloon", "text", "close", "dont_show", "dont_show_auto_check"}},
      {"PhotoCroppingPanel", {"PhotoArea", "ZoomIn", "ZoomOut", "Snap", "Cancel"}},
      {"PhotoAnalysing", {"PhotoArea", "Continue", "Skip", "TryAgain", "Check_1", "Check_2", "Check_3", "Check_4"}},
  };
  for (const auto& [name, controls] : windows) {
    GUI::Widget* window = descendant(root, name);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_FALSE(window->IsVisible(true)) << name;
    for (const std::string& control : controls) EXPECT_NE(descendant(window, control), nullptr) << name << "/" << control;
  }
  EXPECT_NE(descendant(descendant(root, "ItemIdent"), "DialogWindow")->GetChild("text", true), nullptr);
  EXPECT_TRUE(descendant(descendant(root, "PickEvidence"), "text")->IsKindOf("StaticText"));
  for (const char* picture : {"NPC", "InvCardArea"})
    EXPECT_TRUE(descendant(root, picture)->IsKindOf("StaticImage")) << picture;
  // The check lines are check boxes; the framing panel's live photo fills exactly the viewfinder's
  // 240 x 180 of the darkroom.
  for (int k = 1; k <= 4; ++k)
    EXPECT_TRUE(descendant(descendant(root, "PhotoAnalysing"), "Check_" + std::to_string(k))->IsKindOf("Checkbox")) << k;
  const aRect area = descendant(descendant(root, "PhotoCroppingPanel"), "PhotoArea")->GetAreaRect();
  EXPECT_EQ(area.width, 240);
  EXPECT_EQ(area.height, 180);
}

// The comic's buttons stand on the page's picture, inside its black frame (24 pixels of sheet and 6 of
// frame from each edge of the 1024 x 768 page, tools/make_images.cpp), never across the frame's edge.
TEST_F(DemoGuiTest, TheComicsButtonsStandInsideThePagesFrame) {
  const aRect picture(30, 30, 1024 - 60, 768 - 60);
  GUI::Widget* comics = child(root, "Comics");
  ASSERT_NE(comics, nullptr);
  for (const char* button : {"skip", "prev", "next", "finish"}) {
    GUI::Widget* w = child(comics, button);
    ASSERT_NE(w, nullptr) << button;
    const aRect r = w->GetScreenRect();
    EXPECT_EQ(r.Intersect(picture), r) << button;
  }
}

// The dialogue in the room: the listener's balloon never stands empty, each speaker's box says that a
// click goes on, and the window leaves the room's name and search caption free.
TEST_F(DemoGuiTest, TheDialogueShowsNoEmptyBalloonSaysAClickGoesOnAndLeavesTheCaptionFree) {
  GUI::Widget* talk = child(root, "PersDialog");
  GUI::Widget* main = child(root, "CurrPers");
  ASSERT_NE(talk, nullptr);
  ASSERT_NE(main, nullptr);
  auto hasText = [&](GUI::Widget* parent) {
    for (GUI::Widget* w : parent->GetChildren())
      if (!w->GetText().empty()) return true;
    return false;
  };
  GUI::Widget* balloon = descendant(talk, "NpcBox2");
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(hasText(balloon));
  for (GUI::Widget* box : {descendant(talk, "DlgPersPhrase"), main}) {
    ASSERT_NE(box, nullptr);
    GUI::Widget* goOn = child(box, "go_on");
    ASSERT_NE(goOn, nullptr) << box->GetName();
    EXPECT_FALSE(goOn->GetText().empty()) << box->GetName();
  }
  GUI::Widget* panel = child(root, "SpyGameInterface");
  ASSERT_NE(panel, nullptr);
  for (const char* caption : {"RoomName", "ItemsToFind"}) {
    GUI::Widget* w = descendant(panel, caption);
    ASSERT_NE(w, nullptr) << caption;
    const aRect common = talk->GetScreenRect().Intersect(w->GetScreenRect());
    EXPECT_TRUE(common.width == 0 || common.height == 0) << caption;
  }
}

// Every tip the game asks for (the events, the rooms and the hint targeting take their names from one
// list) is a section of tips.ini with its text, and no section is left that nothing asks for.
TEST_F(DemoGuiTest, EveryTipTheGameRaisesIsDefinedWithItsText) {
  for (int i = 0; i < 4; ++i) EXPECT_NE(server->GetStyle("tip_style" + std::to_string(i)), nullptr) << i;
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  CTipManager& tips = dialogs->GetTipManager();
  EXPECT_GT(tips.GetFadeTime(), 0.0f);
  for (const char* name : TipNames::All) {
    EXPECT_EQ(tips.GetTips().count(name), 1u) << name;
    EXPECT_NE(res->GetLocaleServer()->findString(std::string("tip.") + name, ""), nullptr) << name;
  }
  EXPECT_EQ(tips.GetTips().size(), std::size(TipNames::All));
  EXPECT_FALSE(log->contains("not defined")) << log->text();
  EXPECT_NE(res->FindSound("show_tip"), nullptr);
  dialogs.reset();
}

TEST_F(DemoGuiTest, EveryPersonageHasItsConversationPortraits) {
  aImageManager* images = res->GetImageManager();
  for (const char* who : {"Inspector", "Keeper"}) {
    const std::string name = who;
    for (const std::string& picture : {name + "_left_1", name + "_left_0", name + "_right_1", name + "_right_0",
                                       name + "_name"})
      EXPECT_TRUE(images->HasImage(picture, "PhoneRings")) << picture;
    for (const std::string& picture : {name, name + "_name", name + "_dialog"})
      EXPECT_TRUE(images->HasImage(picture, "NpcDialogs")) << picture;
  }
}

// A portrait shows a face, not a flat block of colour: many colours inside its frame. A name plate carries
// the name: light ink on the dark plate, as wide as the name is long (both plates are written in the same
// typewriter font, so the ink of "Inspector" is half as wide again as that of "Keeper").
TEST_F(DemoGuiTest, EveryPortraitShowsAFaceAndEveryNamePlateItsName) {
  aImageManager* images = res->GetImageManager();
  const auto colours = [](const aImage& picture) {
    std::set<uint32_t> seen;
    for (int y = 0; y < picture.getHeight(); ++y)
      for (int x = 0; x < picture.getWidth(); ++x) seen.insert(picture.getPixel(x, y));
    return seen.size();
  };
  // The columns between the first and the last one holding a light pixel.
  const auto inkWidth = [](const aImage& plate) {
    int first = plate.getWidth(), last = -1;
    for (int x = 0; x < plate.getWidth(); ++x)
      for (int y = 0; y < plate.getHeight(); ++y) {
        const uint32_t c = plate.getPixel(x, y);
        if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 180) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    return last - first + 1;
  };
  std::map<std::string, std::map<std::string, int>> ink;  // group -> personage -> ink width
  for (const std::string name : {"Inspector", "Keeper"}) {
    for (const auto& [picture, group] :
         std::vector<std::pair<std::string, std::string>>{
             {name + "_left_1", "PhoneRings"}, {name + "_left_0", "PhoneRings"}, {name + "_right_1", "PhoneRings"},
             {name + "_right_0", "PhoneRings"}, {name, "NpcDialogs"}, {name + "_dialog", "NpcDialogs"},
             {"photo_" + std::string(name == "Inspector" ? "inspector" : "keeper"), ""}, {name + "_icon", ""}}) {
      aImage* image = images->GetImage(picture, group);
      ASSERT_NE(image, nullptr) << picture;
      EXPECT_GE(colours(*image), 40u) << picture;
    }
    for (const std::string group : {"PhoneRings", "NpcDialogs"}) {
      aImage* plate = images->GetImage(name + "_name", group);
      ASSERT_NE(plate, nullptr) << group;
      ink[group][name] = inkWidth(*plate);
      EXPECT_GT(ink[group][name], 0) << name << " in " << group;
      EXPECT_LT(ink[group][name], plate->getWidth() - 8) << name << " in " << group;
    }
  }
  for (const std::string group : {"PhoneRings", "NpcDialogs"})
    EXPECT_NEAR(ink[group]["Inspector"] / 9.0, ink[group]["Keeper"] / 6.0, 1.5) << group;
}

TEST_F(DemoGuiTest, FinaleHasItsJinglePicturesAndParticles) {
  for (const char* picture : {"Investigation_complete", "The_end"})
    EXPECT_NE(res->GetImageManager()->GetImage(picture, ""), nullptr) << picture;
  aSound* jingle = res->FindSound("game_end");
  ASSERT_NE(jingle, nullptr);
  // Long enough for the zoom, the picture shown, its fade and the black screen.
  EXPECT_GE(jingle->GetLength() / 1000, 8u);
  for (const char* particle : {"Inv_complete_1", "Inv_complete_2"})
    EXPECT_NE(res->GetParticle(particle, ""), nullptr) << particle;
}

TEST_F(DemoGuiTest, ModeButtonsNameAPictureOfFiveEqualFrames) {
  GUI::Widget* question = child(root, "StartNewGame");
  for (const char* name : {"Timed", "Carefree"}) {
    GUI::Widget* button = descendant(question, name);
    ASSERT_NE(button, nullptr) << name;
    aImage* picture = res->GetImageManager()->GetImage(button->Get("image"), "");
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture->getHeight() % 5, 0) << name;
    EXPECT_EQ(picture->getHeight() / 5, button->GetAreaRect().height) << name;
    EXPECT_EQ(picture->getWidth(), button->GetAreaRect().width) << name;
  }
}

TEST_F(DemoGuiTest, ProfilesWindowsAsTheManagerBindsThem) {
  GUI::Widget* fade = child(root, "FadeProfileList");
  GUI::Widget* list = child(fade, "profiles_list");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(fade->IsVisible(true));
  for (const char* name : {"new_profile", "del_profile", "close", "selection"}) {
    ASSERT_NE(child(list, name), nullptr) << name;
    EXPECT_EQ(child(list, name)->GetTag(), 0) << name;
  }
  const std::vector<GUI::Widget*> rows = tagged(list, [](int32_t tag) { return tag != 0; });
  EXPECT_GE(rows.size(), 2u);
  for (GUI::Widget* row : rows) EXPECT_TRUE(row->IsKindOf("ButtonBase"));

  GUI::Widget* prompt = expectQuestion("create_new_profile", "btn_ok", "btn_cancel");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(child(prompt, "profile_exist"), nullptr);
  EXPECT_FALSE(child(prompt, "profile_exist")->IsVisible(true));
  ASSERT_NE(descendant(prompt, "name"), nullptr);
  EXPECT_TRUE(descendant(prompt, "name")->IsKindOf("Editbox"));

  GUI::Widget* confirm = expectQuestion("confirm_profile_delete", "btn_yes", "btn_no");
  EXPECT_NE(child(confirm, "name"), nullptr);
}

TEST_F(DemoGuiTest, RecordsWindowHasTenNameRowsAndTimeCells) {
  GUI::Widget* window = child(root, "RecordsTableList");
  GUI::Widget* list = child(window, "records_list");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(window->IsVisible(true));
  EXPECT_NE(child(list, "close"), nullptr);
  EXPECT_NE(child(list, "del_list"), nullptr);
  EXPECT_NE(descendant(list, "selection"), nullptr);
  // An empty table says what enters it.
  ASSERT_NE(child(list, "records_empty"), nullptr);
  EXPECT_NE(child(list, "records_empty")->GetText().find(L"Timed"), std::wstring::npos);
  EXPECT_EQ(tagged(list, [](int32_t tag) { return tag == 2; }).size(), 10u);
  EXPECT_EQ(tagged(descendant(list, "clip"), [](int32_t tag) { return tag == 1; }).size(), 10u);

  expectQuestion("confirm_delete_list", "btn_yes", "btn_no");
}

TEST_F(DemoGuiTest, LoadingScreenWithProgressPictureAndCaptionFont) {
  GUI::Widget* screen = descendant(root, "LoadingScreen");
  ASSERT_NE(screen, nullptr);
  for (const char* name : {"progress", "ColoredInlay", "InvNumber"})
    EXPECT_NE(descendant(screen, name), nullptr) << name;
  EXPECT_NE(res->GetImageManager()->GetImage("progress", "LoadingScreen"), nullptr);
  EXPECT_NE(server->GetFont("typewriter_2"), nullptr);
}

TEST_F(DemoGuiTest, MenuResourcesAndTextsAreThere) {
  EXPECT_NE(res->GetParticle("Menu_hover_option", ""), nullptr);
  for (const char* layer : {"particles:MainMenu/OverBack/_auto_particles.list",
                            "particles:MainMenu/OverCover/_auto_particles.list"}) {
    CAutoParticles particles;
    ASSERT_TRUE(particles.Load(layer, res->GetImageManager(), "particles", true)) << layer;
    ASSERT_FALSE(particles.GetItems().empty()) << layer;
    for (const auto& item : particles.GetItems()) EXPECT_TRUE(item.system->texture().hasTexture()) << layer;
  }
  for (const char* sound : {"test_volume", "show_hint"}) EXPECT_NE(res->FindSound(sound), nullptr) << sound;
  for (const char* track : {"winter_dream", "pure_love"})
    EXPECT_GE(res->GetMusicManager()->FindMusic(track, ""), 0) << track;
  ambient.CreateSounds();
  ASSERT_EQ(ambient.GetEntries().size(), 3u);
  for (const auto& entry : ambient.GetEntries()) EXPECT_NE(entry.sound, nullptr) << entry.name;

  const aLocaleServer* texts = res->GetLocaleServer();
  for (const char* id : {"hint.Play", "hint.Options", "hint.Help", "hint.Credits", "hint.Exit", "hint.ChangeProfile",
                         "hint.RecordsTable", "hint.MoreGames", "new_game_text", "complite_timed_play_again",
                         "complite_carefree_play_again", "exit_game_main_menu", "default_player", "prologue",
                         "investigation", "app_name"})
    EXPECT_NE(texts->findString(id, ""), nullptr) << id;
}

TEST_F(DemoGuiTest, EveryScriptedTextIdHasItsText) {
  std::vector<GUI::Widget*> pending{root};
  size_t count = 0;
  while (!pending.empty()) {
    GUI::Widget* w = pending.back();
    pending.pop_back();
    for (GUI::Widget* c : w->GetChildren()) pending.push_back(c);
    const std::string id = w->Get("Text");
    if (id.empty()) continue;
    ++count;
    EXPECT_NE(res->GetLocaleServer()->findString(id, ""), nullptr) << w->GetName() << ": " << id;
  }
  EXPECT_GT(count, 20u);
}

TEST_F(DemoGuiTest, MainMenuDrawsItsBackdropAndButtons) {
  GUI::Widget* menu = child(root, "MainMenu");
  ASSERT_NE(menu, nullptr);
  menu->SetVisible(true);
  auto render = [&] {
    graph->setClearColor(0xFF000000);
    ASSERT_TRUE(graph->beginScene());
    server->Render();
    graph->endScene();
  };
  render();
  const std::vector<uint32_t> screen = read({0, 0, 1024, 768});
  size_t lit = 0;
  for (uint32_t p : screen)
    if ((p & 0xFFFFFF) != 0) ++lit;
  EXPECT_GT(lit, screen.size() * 9 / 10);

  // The Play button draws over the backdrop.
  const aRect play = descendant(menu, "Play")->GetScreenRect();
  const plat::Rect area{play.x, play.y, play.width, play.height};
  const std::vector<uint32_t> withButton = read(area);
  descendant(menu, "Play")->SetVisible(false);
  render();
  EXPECT_NE(read(area), withButton);
}

// A dialog hides what lies under it: drawn over a window, it shows the same pixels as over an empty
// screen. Where "whole" is set the upper window covers the lower one entirely (the in-game menu under its
// question, the options and the help), so nothing of the lower one shows beside it either; otherwise the
// body, inside the rounded corners, is compared (a question over a room, here over the menu's backdrop).
TEST_F(DemoGuiTest, ADialogHidesTheWindowBeneathIt) {
  struct Case {
    const char* lower;
    const char* upper;
    bool whole;
  };
  const Case cases[] = {
      {"InGameMenu", "OptionsMenu", true},       {"InGameMenu", "HelpMenu", true},
      {"InGameMenu", "ConfirmSaveExit", true},   {"OptionsMenu", "WarningMessage", false},
      {"MainMenu", "DialogYesNo", false},        {"MainMenu", "DrevikOrganInstr", false},
      {"MainMenu", "PhotoCroppingPanel", false}, {"MainMenu", "PhotoAnalysing", false},
      {"MainMenu", "StartNewGame", false},       {"MainMenu", "Message", false},
  };
  auto drawn = [&](const aRect& r) {
    graph->setClearColor(0xFF000000);
    EXPECT_TRUE(graph->beginScene());
    server->Render();
    graph->endScene();
    return read({r.x, r.y, r.width, r.height});
  };
  for (const Case& c : cases) {
    GUI::Widget* lower = child(root, c.lower);
    GUI::Widget* upper = child(root, c.upper);
    ASSERT_TRUE(lower && upper) << c.lower << " / " << c.upper;
    const aRect over = upper->GetScreenRect();
    const aRect compared = c.whole ? lower->GetScreenRect()
                                   : aRect(int16_t(over.x + 16), int16_t(over.y + 16), uint16_t(over.width - 32),
                                           uint16_t(over.height - 32));
    upper->SetVisible(true);
    upper->MoveToFront();
    const std::vector<uint32_t> alone = drawn(compared);
    lower->SetVisible(true);
    upper->MoveToFront();
    EXPECT_EQ(drawn(compared), alone) << c.upper << " over " << c.lower;
    lower->SetVisible(false);
    upper->SetVisible(false);
  }
}

// The main menu's dialogs open beside its buttons and above the player's name: each button and the
// welcome line stay whole, in the drawn frame too (the same pixels with a dialog up as without).
TEST_F(DemoGuiTest, MainMenuDialogsLeaveItsButtonsAndThePlayersNameInSight) {
  GUI::Widget* menu = child(root, "MainMenu");
  ASSERT_NE(menu, nullptr);
  std::vector<GUI::Widget*> kept;
  for (const char* name : {"Play", "Options", "Help", "RecordsTable", "Credits", "Exit", "ChangeProfile", "Welcome"}) {
    kept.push_back(descendant(menu, name));
    ASSERT_NE(kept.back(), nullptr) << name;
  }
  const char* dialogs[] = {"OptionsMenu",    "StartNewGame",           "MainMenuYesNo", "HelpMenu",
                           "profiles_list",  "create_new_profile",     "records_list",  "confirm_delete_list",
                           "confirm_profile_delete"};
  for (const char* name : dialogs) {
    GUI::Widget* dialog = descendant(root, name);
    ASSERT_NE(dialog, nullptr) << name;
    const aRect area = dialog->GetScreenRect();
    for (GUI::Widget* w : kept) {
      const aRect common = area.Intersect(w->GetScreenRect());
      EXPECT_TRUE(common.width == 0 || common.height == 0) << name << " covers " << w->GetName();
    }
  }

  menu->SetVisible(true);
  auto drawnKept = [&] {
    graph->setClearColor(0xFF000000);
    EXPECT_TRUE(graph->beginScene());
    server->Render();
    graph->endScene();
    std::vector<std::vector<uint32_t>> out;
    for (GUI::Widget* w : kept) {
      const aRect r = w->GetScreenRect();
      out.push_back(read({r.x, r.y, r.width, r.height}));
    }
    return out;
  };
  const auto bare = drawnKept();
  for (const char* name : {"OptionsMenu", "StartNewGame", "MainMenuYesNo", "HelpMenu"}) {
    GUI::Widget* dialog = child(root, name);
    dialog->SetVisible(true);
    dialog->MoveToFront();
    // (The backdrop's blending may differ by a step between two drawings.)
    const auto now = drawnKept();
    for (size_t k = 0; k < kept.size(); ++k) {
      size_t changed = 0;
      for (size_t j = 0; j < now[k].size(); ++j)
        for (int shift : {0, 8, 16})
          if (std::abs(int((now[k][j] >> shift) & 0xFF) - int((bare[k][j] >> shift) & 0xFF)) > 4) {
            ++changed;
            break;
          }
      EXPECT_EQ(changed, 0u) << name << " over " << kept[k]->GetName();
    }
    dialog->SetVisible(false);
  }
}

// The play screen: the in-game dialog set finds every window and control it binds, and a drawn frame
// shows the panel with the personage's photo, the counters and the symbols over the room's place.
TEST_F(DemoGuiTest, PlayScreenDrawsThePanelWithItsCounters) {
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  EXPECT_FALSE(log->contains("not found")) << log->text();
  CDialogSpyGamePanel& panel = dialogs->GetPanel();
  EXPECT_EQ(panel.GetBonusLogo().GetSymbols().size(), 4u);
  panel.Show();
  panel.SetPersonage("Inspector");
  panel.SetHintsCount(3);
  panel.SetScore(120);
  panel.SetLevelNumber(1);
  EXPECT_FALSE(log->contains("not exist")) << log->text();
  GUI::Widget* window = child(root, "SpyGameInterface");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(descendant(window, "HintsCount")->GetText(), L"3");
  EXPECT_EQ(descendant(window, "HintText")->GetText(), L"hints");
  EXPECT_EQ(descendant(window, "GameScore")->GetText(), L"Score: 120");
  EXPECT_EQ(panel.GetControl(CDialogSpyGamePanel::GamePanel).area, aRect(0, 0, 179, 768));

  graph->setClearColor(0xFF000000);
  ASSERT_TRUE(graph->beginScene());
  dialogs->Render();
  graph->endScene();
  EXPECT_EQ(panel.GetState(), PanelShown);  // the window's drawing
  // The panel covers its strip; the room's place right of it stays clear.
  size_t lit = 0;
  const std::vector<uint32_t> strip = read({0, 0, 179, 768});
  for (uint32_t p : strip)
    if ((p & 0xFFFFFF) != 0) ++lit;
  EXPECT_EQ(lit, strip.size());
  EXPECT_EQ(read({600, 300, 1, 1}).front() & 0xFFFFFF, 0u);
  // The photo shows over the wood.
  const aRect photo = descendant(window, "PersonagesFotos")->GetScreenRect();
  const uint32_t photoPixel = read({photo.x + 50, photo.y + 50, 1, 1}).front();
  EXPECT_NE(photoPixel, read({5, 300, 1, 1}).front());
  dialogs.reset();
}

// The Lighthouse's cut-scenes over their windows, as its events start them, with the theme playing: the
// lantern's clip with the keeper's animation, clicked from key frame to key frame, switching to its own
// track at the second and giving the theme back at the end; the Flash film with its skip button and its
// music, running its length by the clock; the keeper's comic, its three pages drawn one after the other.
TEST_F(DemoGuiTest, LighthouseCutScenesPlayOverTheirWindows) {
  plat::useManualClock(true);
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  aMusicManager* music = res->GetMusicManager();
  music->Play("theme", "", false, true);
  auto track = [&] {
    std::string group;
    return music->GetCurrentMusic(group);
  };
  auto update = [&](float dt) {
    plat::advanceManualClock(uint64_t(dt * 1e9));
    dialogs->Update(dt);
  };
  auto pixelAt = [&](int x, int y) {
    graph->setClearColor(0xFF000000);
    EXPECT_TRUE(graph->beginScene());
    dialogs->Render();
    graph->endScene();
    return read({x, y, 1, 1}).front();
  };
  auto channel = [](uint32_t argb, int shift) { return int(argb >> shift & 0xFF); };

  CDlgClipsPlayer& clips = dialogs->GetClipsPlayer();
  clips.PlayAdvAnim("keeper.ini", 1.0f, 2.0f);
  ASSERT_TRUE(clips.PlayClip("lantern.clip", "", "", 0.3f, true));
  EXPECT_TRUE(clips.IsVisible());
  ASSERT_NE(clips.GetAnim(), nullptr);
  ASSERT_EQ(clips.GetKeyFrames().size(), 3u);
  for (int i = 0; i < 22; ++i) update(0.05f);
  // After its second of delay the keeper stands at the left at twice his size: his coat at (64, 150) of
  // him.
  const uint32_t coat = pixelAt(128, 300);
  EXPECT_NEAR(channel(coat, 16), 45, 16);
  EXPECT_NEAR(channel(coat, 0), 85, 16);
  // The title's banner (400 x 60 at (312, 120), faded in by now) carries the clip's title: light ink
  // across its middle row, not an empty plate.
  pixelAt(0, 0);
  int ink = 0;
  for (const uint32_t argb : read({312, 150, 400, 1}))
    if (channel(argb, 8) > 150) ++ink;
  EXPECT_GT(ink, 20);
  for (const float time : {3.0f, 6.0f, 10.0f}) {
    EXPECT_TRUE(clips.JumpToNextKeyFrame());
    EXPECT_FLOAT_EQ(clips.GetClip().GetTime(), time);
    update(0.05f);
    EXPECT_EQ(track(), time < 6.0f ? "theme" : "lantern") << time;
  }
  EXPECT_TRUE(clips.JumpToNextKeyFrame());
  EXPECT_FALSE(clips.IsVisible());
  EXPECT_EQ(clips.GetAnim(), nullptr);
  EXPECT_EQ(track(), "theme");

  CDlgFlashPlayer& flash = dialogs->GetFlashPlayer();
  ASSERT_TRUE(flash.PlayFlash("lighthouse.swf", "shore", ""));
  EXPECT_TRUE(flash.IsVisible());
  EXPECT_TRUE(flash.IsSkipVisible());
  EXPECT_EQ(track(), "shore");
  float played = 0.0f;
  for (; flash.IsVisible() && played < 10.0f; played += 0.1f) update(0.1f);
  EXPECT_FALSE(flash.IsVisible());
  EXPECT_NEAR(played, 2.0f, 0.35f);  // 24 frames at 12 a second
  EXPECT_EQ(track(), "theme");

  ScenePlayer& comic = dialogs->GetScenePlayer();
  comic.PlayScene("language:Comics/", "keeper_night", true, "winter_dream", "");
  ASSERT_TRUE(comic.IsPlaying());
  EXPECT_EQ(comic.GetPageCount(), 3);
  EXPECT_EQ(track(), "winter_dream");
  // A point of each page: the dark sky of the storm, the keeper's lantern on the stairs, the lit beam.
  const std::pair<int, int> points[] = {{512, 60}, {628, 327}, {512, 208}};
  const bool bright[] = {false, true, true};
  for (int page = 0; page < 3; ++page) {
    for (int i = 0; i < 60 && (comic.GetShownPage() != page || comic.GetPictureAlpha() < 1.0f); ++i) update(0.05f);
    ASSERT_EQ(comic.GetShownPage(), page);
    EXPECT_EQ(comic.IsButtonVisible(ScenePlayer::Finish), page == 2) << page;
    const uint32_t seen = pixelAt(points[page].first, points[page].second);
    EXPECT_EQ(channel(seen, 8) > 180, bright[page]) << page << ": " << std::hex << seen;
    if (page < 2) comic.OnPageButton(1);
  }
  comic.OnSkip();
  EXPECT_FALSE(comic.IsPlaying());
  EXPECT_EQ(track(), "theme");
  EXPECT_FALSE(log->contains("not exist")) << log->text();
  dialogs.reset();
  plat::useManualClock(false);
}

// The intro of the first start plays with its sound track and ends by itself after a few seconds.
TEST_F(DemoGuiTest, IntroVideoPlaysAndEnds) {
  aTheoraVideo intro;
  ASSERT_TRUE(intro.Play("video:Hi_I_am_Mirt.ogv", false, false, "language:Video/Hi_I_am_Mirt.oga", "", "", nullptr,
                         false, false));
  EXPECT_GT(intro.GetFrameWidth(), 0);
  EXPECT_GT(intro.GetFrameHeight(), 0);
  EXPECT_EQ(intro.GetAudioTracks().size(), 1u);
  float played = 0.0f;
  while (intro.IsOpened() && played < 10.0f) {
    intro.Update(0.1f);
    played += 0.1f;
  }
  EXPECT_FALSE(intro.IsOpened());
  EXPECT_GE(played, 2.0f);
}

}  // namespace
