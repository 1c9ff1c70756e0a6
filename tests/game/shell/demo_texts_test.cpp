// The demo's texts as a player reads them, on the real scripts and fonts: every caption fits its button,
// every label and every text the story shows fits the widget that shows it, the tip balloons open on the
// screen beside the panel and clear of what each room shows, and the panel's captions stay readable
// under their highlight and over pale rooms (read back from the drawn frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo_gui_fixture.h"
#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/objects/SpyObjParticles.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gui/a_buttonBase.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_staticText.h"
#include "support/input_events.h"

namespace fs = std::filesystem;

namespace {

// A button's caption keeps this far from its edges: the frame of its face.
constexpr float kCaptionMargin = 6.0f;

std::vector<GUI::Widget*> Descendants(GUI::Widget* root) {
  std::vector<GUI::Widget*> out, pending{root};
  while (!pending.empty()) {
    GUI::Widget* w = pending.back();
    pending.pop_back();
    out.push_back(w);
    for (GUI::Widget* c : w->GetChildren()) pending.push_back(c);
  }
  return out;
}

// The widget's path from its window, for messages.
std::string PathOf(const GUI::Widget* w) {
  std::string path = w->GetName();
  for (const GUI::Widget* p = w->GetParent(); p && p->GetParent(); p = p->GetParent()) path = p->GetName() + "/" + path;
  return path;
}

// Why the text does not fit the static text's box ("" when it fits): laid out in the widget as it is,
// its lines must not run below the box (lines starting below it are not drawn) nor past its width.
std::string Misfit(GUI::StaticText& box, const std::wstring& text) {
  box.SetText(text);
  box.Layout();
  const aRect area = box.GetAreaRect();
  if (box.GetTotalHeight() > float(area.height) + 0.5f || box.GetWidestWidth() > float(area.width) + 0.5f)
    return "text " + std::to_string(int(box.GetWidestWidth())) + "x" + std::to_string(int(box.GetTotalHeight())) +
           " in a box of " + std::to_string(area.width) + "x" + std::to_string(area.height);
  return "";
}

// The sections of an ini-like file: [name] then key = value lines; ';' starts a comment line.
struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;
};
std::vector<Section> ReadSections(const fs::path& file) {
  std::vector<Section> out;
  std::ifstream in(file);
  std::string line;
  const auto trim = [](std::string s) {
    const size_t a = s.find_first_not_of(" \t\r\xEF\xBB\xBF");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      out.push_back({line.substr(1, line.find(']') - 1), {}});
    } else if (!out.empty() && line.find('=') != std::string::npos) {
      const size_t eq = line.find('=');
      out.back().keys.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
  }
  return out;
}

class DemoTextsTest : public demo_gui::DemoGuiTest {
 protected:
  // Every text table of the demo: the investigations' under their names, the rooms' under theirs.
  void loadStoryTexts() {
    const fs::path language = fs::path(testing_support::demoDataDir()) / "GameData/Language/English";
    for (const auto& entry : fs::directory_iterator(language / "_Investigations")) {
      groups.push_back(entry.path().filename().string());
      res->GetLocaleServer()->loadFile("language:_Investigations/" + groups.back() + "/investigation.txt",
                                       groups.back());
    }
    for (const auto& kind : fs::directory_iterator(language / "_Locations"))
      for (const auto& room : fs::directory_iterator(kind.path())) {
        const std::string name = room.path().filename().string();
        groups.push_back(name);
        for (const char* file : {"room.txt", "items.txt"})
          if (fs::exists(room.path() / file))
            res->GetLocaleServer()->loadFile("language:_Locations/" + kind.path().filename().string() + "/" + name +
                                                 "/" + file,
                                             name);
      }
    groups.push_back("");
  }
  // The text of the id in the first group that has it; none when no group has it.
  const std::wstring* text(const std::string& id) const {
    for (const std::string& group : groups)
      if (const std::wstring* found = res->GetLocaleServer()->findString(id, group)) return found;
    return nullptr;
  }
  GUI::StaticText* box(const std::string& window, const std::string& name) {
    GUI::Widget* w = root->GetChild(window, true);
    return dynamic_cast<GUI::StaticText*>(w ? w->GetChild(name, true) : nullptr);
  }
  // Every id given fits the static text; a missing text is a fault of its own.
  void expectFits(GUI::StaticText* widget, const std::set<std::string>& ids, const std::string& what) {
    ASSERT_NE(widget, nullptr) << what;
    const std::wstring kept = widget->GetText();
    for (const std::string& id : ids) {
      const std::wstring* shown = text(id);
      if (!shown) {
        ADD_FAILURE() << what << ": no text for " << id;
        continue;
      }
      const std::string misfit = Misfit(*widget, *shown);
      EXPECT_EQ(misfit, "") << what << ": " << id;
    }
    widget->SetText(kept);
  }

  // The caption's pixels in the area: the frame drawn by render with and without the widget's text, the
  // pixels whose brightness differs and how much they differ on average.
  struct Caption {
    size_t pixels = 0;
    double contrast = 0.0;
  };
  Caption caption(GUI::Widget* words, const aRect& r, const std::function<void()>& render) {
    const plat::Rect area{r.x, r.y, r.width, r.height};
    const std::wstring text = words->GetText();
    server->Update(0.0f);  // a static text lays out in the update, as in play
    render();
    const std::vector<uint32_t> with = read(area);
    words->SetText(L"");
    server->Update(0.0f);
    render();
    const std::vector<uint32_t> without = read(area);
    words->SetText(text);
    server->Update(0.0f);
    Caption c;
    for (size_t i = 0; i < with.size(); ++i) {
      const int d = std::abs(Brightness(with[i]) - Brightness(without[i]));
      if (d < 8) continue;
      ++c.pixels;
      c.contrast += d;
    }
    if (c.pixels) c.contrast /= double(c.pixels);
    return c;
  }
  // The mean of the colour channels.
  static int Brightness(uint32_t argb) {
    return int(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
  }

  std::vector<std::string> groups;
};

// ---- Captions and labels of the scripts ----

TEST_F(DemoTextsTest, EveryScriptedCaptionFitsItsButtonAndEveryLabelItsBox) {
  size_t captions = 0, labels = 0;
  for (GUI::Widget* w : Descendants(root)) {
    if (w->GetText().empty()) continue;
    if (auto* button = dynamic_cast<GUI::ButtonBase*>(w)) {
      aFont* font = button->GetFont();
      ASSERT_NE(font, nullptr) << PathOf(w);
      font->setSize(button->GetFontSize());
      const aRect area = button->GetAreaRect();
      // A check box's caption has the width beside its box; a button's keeps clear of the face's frame.
      auto* check = dynamic_cast<GUI::Checkbox*>(w);
      const std::string extent = button->Get("TextExtent");
      const float room = check ? float(area.width - check->GetStateRect(GUI::ImageButton::Normal).width) -
                                     (extent.empty() ? 0.0f : std::stof(extent))
                               : float(area.width) - 2.0f * kCaptionMargin;
      const plat::Vec2 size = font->getTextSize(w->GetText());
      EXPECT_LE(size.x, room) << PathOf(w) << " \"" << std::string(w->GetText().begin(), w->GetText().end()) << "\"";
      EXPECT_LE(size.y, float(area.height)) << PathOf(w);
      ++captions;
    } else if (auto* label = dynamic_cast<GUI::StaticText*>(w)) {
      EXPECT_EQ(Misfit(*label, std::wstring(w->GetText())), "") << PathOf(w);
      ++labels;
    }
  }
  EXPECT_GT(captions, 30u);
  EXPECT_GT(labels, 30u);
}

// The texts a script sets at run time in a dialog of the menus or of play: each in its widget.
TEST_F(DemoTextsTest, EveryQuestionAndNoticeOfTheGameFitsItsDialog) {
  loadStoryTexts();
  expectFits(box("MainMenuYesNo", "text"),
             {"complite_timed_play_again", "complite_carefree_play_again", "exit_game_main_menu"}, "main menu question");
  expectFits(box("StartNewGame", "text"), {"new_game_text"}, "new game");
  expectFits(box("DialogYesNo", "text"), {"solve_confirm", "time_is_over_confirm_quit"}, "question");
  expectFits(box("WarningMessage", "text"), {"many_clicks_text", "many_clicks_text_careefree"}, "warning");
  expectFits(box("WarningMessage", "text"),
             {"notice_no_cases", "notice_save_damaged", "notice_save_damaged_stays", "notice_save_failed",
              "notice_profiles_not_saved", "notice_records_not_saved"},
             "notice in the menu");
  expectFits(box("Message", "text"),
             {"notice_save_restart", "notice_save_restart_stays", "notice_save_damaged_stays", "notice_save_failed"},
             "notice in play");
}

// What the story shows, read from the event files and personage scripts under a folder: messages, the
// notices of a finished search or place, an item's event and identification, the conversations' text
// prefixes with their kinds, the notepad's task headers and the banquet's instructions.
struct StoryTexts {
  std::set<std::string> messages, searchDone, placeDone, itemEvents, idents, instructions;
  std::map<std::string, std::set<std::string>> personageHeaders, roomHeaders;  // by personage
  std::set<std::string> personages;
  std::vector<std::pair<std::string, std::string>> prefixes;  // (prefix, kind)
};
StoryTexts ReadStoryTexts(const fs::path& folder) {
  StoryTexts t;
  const std::set<std::string> keywords = {"ONESELF", "NONE", "COMMENT", "EVIDENCE", "EVIDENCE_WT", "INVCARD", "CLS"};
  const auto comment = [&](const std::string& value) {
    const std::string id = value.substr(value.find(':') == std::string::npos ? 0 : value.find(':') + 1);
    if (!id.empty() && !keywords.count(id)) t.messages.insert(id);
  };
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const fs::path file = entry.path();
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == ".ai") {
      const std::string who = file.stem().string();
      if (file.parent_path().filename().string().find(".AI") == std::string::npos) t.personages.insert(who);
      for (const Section& section : ReadSections(file))
        for (const auto& [key, value] : section.keys) {
          if (key == "About" || key == "BadUse" || key == "ClickUse" || key == "SuccessApply") comment(value);
          if (key == "ChangeItemInfoAtUse" && value.rfind("About:", 0) == 0) comment(value);
          if (key == "RoomTask") t.roomHeaders[who].insert(value);
          if (key == "InvTask") t.personageHeaders[who].insert(value);
        }
    } else if (file.filename() == "_events.ini") {
      for (const Section& section : ReadSections(file))
        for (const auto& [key, value] : section.keys) {
          if (key == "NewInfo") t.messages.insert(value);
          if (key == "TextIdPrefix") t.prefixes.emplace_back(value, section.name);
          if (key != "TextId" || value.empty()) continue;
          if (section.name == "ShowMessage") t.messages.insert(value);
          if (section.name == "SearchFinish") t.searchDone.insert(value);
          if (section.name == "LocationFinish") t.placeDone.insert(value);
          if (section.name == "EventForItem") t.itemEvents.insert(value);
          if (section.name == "NpcItemIdent") t.idents.insert(value);
        }
    } else if (file.filename() == "room_ext.ini") {
      for (const Section& section : ReadSections(file))
        for (const auto& [key, value] : section.keys)
          if (key == "msg" && !value.empty()) t.instructions.insert(value);
    }
  }
  return t;
}

// Every text the story shows (ReadStoryTexts) fits the widget that shows it; the phone call's and the
// dialogue's phrases are found from their prefixes.
TEST_F(DemoTextsTest, EveryStoryTextFitsTheWidgetThatShowsIt) {
  loadStoryTexts();
  StoryTexts story = ReadStoryTexts(fs::path(testing_support::demoDataDir()) / "GameData/_Investigations");
  auto& [messages, searchDone, placeDone, itemEvents, idents, instructions, personageHeaders, roomHeaders, personages,
         prefixes] = story;
  std::set<std::string> phone, talk;
  // A conversation's phrases: prefix_speaker_n for n = 1, 2, ... while some speaker has one.
  for (const auto& [prefix, kind] : prefixes) {
    std::set<std::string>& phrases = kind == "ChangePersonages" ? phone : talk;
    for (int n = 1;; ++n) {
      bool any = false;
      for (const std::string& who : personages) {
        const std::string id = prefix + "_" + who + "_" + std::to_string(n);
        if (text(id)) phrases.insert(id), any = true;
      }
      if (!any) break;
    }
    EXPECT_FALSE(phrases.empty()) << prefix;
  }
  // The banquet's host puts his instructions into the room's header as well.
  for (const char* id : {"MSG1", "MSG2", "MSG3"}) {
    instructions.insert(id);
    roomHeaders["Inspector"].insert(id);
  }
  EXPECT_GT(messages.size(), 10u);

  expectFits(box("Message", "text"), messages, "message");
  expectFits(box("SearchFinish", "text"), searchDone, "search finished");
  expectFits(box("LocFinish", "text"), placeDone, "place finished");
  expectFits(box("EventForItem", "text"), itemEvents, "event for an item");
  expectFits(box("DialogWindow", "text"), idents, "identification");
  expectFits(box("PhoneRing", "PhoneDialogText"), phone, "phone call");
  expectFits(box("PersDialog", "text"), talk, "dialogue, other speaker");
  expectFits(box("CurrPers", "text"), talk, "dialogue, main speaker");
  expectFits(box("DrevikOrganInstr", "text"), instructions, "instructions");
  GUI::Widget* notepads = root->GetChild("PersonagesNotepads", true);
  ASSERT_NE(notepads, nullptr);
  for (const std::string& who : personages) {
    GUI::Widget* notepad = notepads->GetChild(who, false);
    ASSERT_NE(notepad, nullptr) << who;
    expectFits(dynamic_cast<GUI::StaticText*>(notepad->GetChild("text", false)), personageHeaders[who],
               who + "'s task");
    expectFits(dynamic_cast<GUI::StaticText*>(notepad->GetChild("text2", false)), roomHeaders[who],
               who + "'s room task");
  }
}

// ---- Tips ----

// Each tip the game can show opens on the screen, with its text, clear of the panel strip; a tip shown
// at a point of the room (the cake's icon) is tried at the icons' row.
TEST_F(DemoTextsTest, EveryTipBalloonOpensOnTheScreenBesideThePanel) {
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  CTipManager& tips = dialogs->GetTipManager();
  tips.ResetLevelCounters(true);
  Profile::Current().showTips = true;
  size_t shown = 0;
  for (const char* name : TipNames::All) {
    const TipRecord* tip = tips.FindTip(name);
    ASSERT_NE(tip, nullptr) << name;
    if (tip->timesPerLevel == 0 || tip->levelsCount == 0) continue;  // kept for the events, never shown
    const bool atPoint = std::string(name) == TipNames::CakeIcon;
    ASSERT_TRUE(tips.ShowTip(name, atPoint ? 685 : -1, atPoint ? 65 : -1, std::wstring())) << name;
    ++shown;
    const aRect area = tips.GetBalloon().area;
    EXPECT_GE(area.x, 179) << name;
    EXPECT_GE(area.y, 0) << name;
    EXPECT_LE(area.x + area.width, 1024) << name;
    EXPECT_LE(area.y + area.height, 768) << name;
    tips.HideBalloon();
  }
  EXPECT_GT(shown, 8u);
  dialogs.reset();
}

// A puzzle room asks for its own start tips, then for the Solve button's: of each such run of tips only
// one can show, so a room starts with one balloon at most.
TEST_F(DemoTextsTest, APuzzleRoomStartsWithOneTipAtMost) {
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  CTipManager& tips = dialogs->GetTipManager();
  const auto shows = [&](const char* name) {
    const TipRecord* tip = tips.FindTip(name);
    return tip && tip->timesPerLevel != 0 && tip->levelsCount != 0;
  };
  using namespace TipNames;
  for (const std::vector<const char*>& start :
       {std::vector<const char*>{PhotoStart, SolveButton}, {CakeTools, CakeColors, CakeSpatula, SolveButton},
        {FlowerStart, SolveButton}}) {
    EXPECT_LE(std::count_if(start.begin(), start.end(), shows), 1) << start.front();
  }
  dialogs.reset();
}

// ---- Tips over the rooms ----

// A tip the game raises in a room: at its own place (−1) or at a point, with the windows that are open
// while it shows (the ones its text speaks of).
struct RaisedTip {
  RaisedTip(const char* name_, int x_ = -1, int y_ = -1, std::vector<std::string> windows_ = {})
      : name(name_), x(x_), y(y_), windows(std::move(windows_)) {}
  const char* name;
  int x;
  int y;
  std::vector<std::string> windows;
};

// The tips the game raises in the room, as the tip events, the hint targeting and the cake's tools raise
// them: the hidden objects' (idling, the eye's targeting, the symbols) where there are hidden objects,
// the puzzles' (the disabled hints, Solve) and each puzzle class's own.
std::vector<RaisedTip> TipsRaisedIn(CRoomBase& room) {
  using namespace TipNames;
  std::vector<RaisedTip> raised;
  const auto& items = room.GetItemManager().GetItems();
  if (std::any_of(items.begin(), items.end(), [](const CSpyItem* item) { return item->IsISpyItem(); }))
    for (const char* name : {Inaction, HintTargeting, AboutSymbols, FirstSymbol, AllSymbols}) raised.emplace_back(name);
  if (room.IsEnabled().isPuzzle)
    for (const char* name : {DisabledHints, SolveButton}) raised.emplace_back(name);
  const std::string cls = room.GetClassName();
  if (cls == "PhotoCropping") {
    raised.emplace_back(PhotoStart);
    raised.emplace_back(PhotoCrop, -1, -1, std::vector<std::string>{"PhotoCroppingPanel"});
    for (const char* name : {PhotoDone, PhotoBad}) raised.emplace_back(name, -1, -1, std::vector<std::string>{"PhotoAnalysing"});
  } else if (cls == "CakeDecorating") {
    for (const char* name : {CakeTools, CakeColors, CakeSpatula}) raised.emplace_back(name);
    // A click on a tool's icon: the tip at the middle of the icon of the tool in use.
    if (auto* cake = dynamic_cast<CakeDecorating::CCakeDecorating*>(&room))
      if (CakeDecorating::CTool* tool = cake->GetTools().GetVisibleTool(); tool && tool->GetIcon()) {
        const plat::Vec2 pos = tool->GetIcon()->GetPos(), half = tool->GetIcon()->GetHalfSize();
        raised.emplace_back(CakeIcon, int(pos.x + half.x), int(pos.y + half.y));
      }
  } else if (cls == "FlowerArranging") {
    raised.emplace_back(FlowerStart);
  }
  return raised;
}

// The investigation of the parameter loaded, reset and entered as the game starts it, with the in-game
// dialogs, its rooms and personages.
class DemoCaseTest : public DemoTextsTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DemoTextsTest::SetUp();
    gameIni = std::make_unique<CGameIni>();
    dialogs = std::make_unique<CInGameDialogs>();
    dialogs->InitAll();
    rooms = std::make_unique<CRoomsManager>();
    personages = std::make_unique<CPersonagesManager>();
    investigation = std::make_unique<CInvestigation>();
    rooms->SetManagers(personages.get(), dialogs.get());
    investigation->Init(dialogs.get(), rooms.get(), personages.get());
    investigation->Load("gamedata:_Investigations/", GetParam());
    res->BeginLoading();
    while (!res->IsLoadingFinished()) res->LoadStep();
    investigation->AfterLoadInit();
    investigation->Reset(false);
    investigation->Entry();
    ASSERT_EQ(investigation->GetState(), InvPlaying);
  }
  void TearDown() override {
    investigation.reset();
    rooms.reset();
    personages.reset();
    dialogs.reset();
    gameIni.reset();
    DemoTextsTest::TearDown();
  }
  // The room made current with the panel as it shows it (a puzzle's Solve button) and entered.
  void enter(CRoomBase& room) {
    investigation->SetCurrentRoom(&room);
    investigation->UpdatePanelButtons();
    room.Enter(nullptr);
    room.FrameMove(0.02f, false);
  }

  std::unique_ptr<CGameIni> gameIni;
  std::unique_ptr<CInGameDialogs> dialogs;
  std::unique_ptr<CRoomsManager> rooms;
  std::unique_ptr<CPersonagesManager> personages;
  std::unique_ptr<CInvestigation> investigation;
};

// The case starts with tips on.
class DemoTipPlacesTest : public DemoCaseTest {
 protected:
  void SetUp() override {
    Profile::Current().showTips = true;
    DemoCaseTest::SetUp();
  }
};

// Every tip the demo raises in a room opens on the screen clear of what it explains: laid out with its text
// where it opens, the balloon meets none of the room's items as the room starts (its things, its goal
// pictures and zones; the background aside) and no window that is open while it shows (the panel
// included).
TEST_P(DemoTipPlacesTest, EveryTipBalloonCoversNothingOfItsRoom) {
  CTipManager& tips = dialogs->GetTipManager();
  GUI::Widget* toolTip = root->GetChild("ToolTip", true);
  ASSERT_NE(toolTip, nullptr);
  const aRect screen(0, 0, 1024, 768);
  const auto meets = [](const aRect& a, const aRect& b) {
    const aRect common = a.Intersect(b);
    return common.width > 0 && common.height > 0;
  };
  size_t checked = 0;
  for (const auto& [roomName, roomPtr] : rooms->GetRooms()) {
    CRoomBase& room = *roomPtr;
    const std::vector<RaisedTip> raised = TipsRaisedIn(room);
    if (raised.empty()) continue;
    SCOPED_TRACE(roomName);
    enter(room);
    // A message or a dialog up as the room starts (the opening message, the banquet's instructions) holds
    // the tips back: they open once it has closed.
    if (investigation->GetTipEvents().DialogUp()) {
      dialogs->HideAll();
      dialogs->GetDialogMessage().Update(5.0f);  // a message closed while sliding in ends its slide
    }
    ASSERT_FALSE(investigation->GetTipEvents().DialogUp());
    const aRect seen = room.GetViewport().Intersect(investigation->GetPlayArea());
    // What the room shows as it starts; the background is the item that fills the whole view.
    std::vector<std::pair<std::string, aRect>> things;
    for (CSpyItem* item : room.GetItemManager().GetItems()) {
      const aRect rect = item->GetRect().Intersect(seen);
      // The photo room draws its prints' frames itself, from items kept hidden.
      const bool drawn = item->IsVisible() || item->GetName().rfind("ICON_RAMKA", 0) == 0;
      if (!drawn || rect.width == 0 || rect.height == 0 || rect == seen) continue;
      things.emplace_back(item->GetName(), rect);
    }
    for (const RaisedTip& raise : raised) {
      TipRecord* tip = tips.FindTip(raise.name);
      ASSERT_NE(tip, nullptr) << raise.name;
      if (tip->timesPerLevel == 0 || tip->levelsCount == 0) continue;  // never shown
      std::vector<GUI::Widget*> opened;
      for (const std::string& window : raise.windows) {
        GUI::Widget* w = root->GetChild(window, true);
        ASSERT_NE(w, nullptr) << window;
        w->SetVisible(true);
        opened.push_back(w);
      }
      investigation->GetTipEvents().UpdateKeepClear();  // as every frame of play does
      tips.ShowBalloon(*tip, raise.x, raise.y, true, std::wstring());
      const aRect balloon = tips.GetBalloon().area;
      EXPECT_EQ(balloon.Intersect(screen), balloon) << raise.name << " runs off the screen";
      for (const auto& [thing, rect] : things)
        EXPECT_FALSE(meets(balloon, rect)) << raise.name << " covers " << thing;
      // The windows open: the root's, and those of a layer that fills the screen (the game's panel).
      for (GUI::Widget* w : root->GetChildren()) {
        if (w == toolTip || !w->IsVisible(true)) continue;
        std::vector<GUI::Widget*> windows{w};
        if (w->GetScreenRect() == screen) windows = w->GetChildren();
        for (GUI::Widget* window : windows)
          if (window->IsVisible(true) && meets(balloon, window->GetScreenRect()))
            ADD_FAILURE() << raise.name << " covers the window " << window->GetName();
      }
      tips.HideBalloon();
      for (GUI::Widget* w : opened) w->SetVisible(false);
      ++checked;
    }
    room.Leave();
  }
  EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoTipPlacesTest, testing::Values("Lighthouse", "Harbour"));

// ---- Messages over the rooms ----

class DemoMessagePlacesTest : public DemoCaseTest {
 protected:
  // The group of the loaded text tables that holds the id ("" when none does).
  std::string groupOf(const std::string& id) const {
    for (const std::string& group : groups)
      if (res->GetLocaleServer()->findString(id, group)) return group;
    return "";
  }
  // The message box's rectangle once the message has slid in, where its text lies wholly inside.
  aRect shownMessage(const std::string& id) {
    CDialogMessage& message = dialogs->GetDialogMessage();
    message.Hide();
    message.ShowMessage(id, groupOf(id));
    message.Update(1.0f);  // slid in
    EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill) << id;
    const aRect area = message.GetPosition();
    auto* text = dynamic_cast<GUI::StaticText*>(root->GetChild("Message", true)->GetChild("text", true));
    EXPECT_NE(text, nullptr);
    if (text) {
      text->Layout();
      const aRect box = text->GetScreenRect();
      EXPECT_EQ(box.Intersect(area), box) << id;
      EXPECT_LE(text->GetTotalHeight(), float(box.height) + 0.5f) << id << " runs out of the box";
    }
    return area;
  }
  // The panel's Back and Solve buttons on the screen.
  std::vector<std::pair<std::string, aRect>> panelButtons() {
    std::vector<std::pair<std::string, aRect>> out;
    for (const char* name : {"Back", "Solve"}) {
      GUI::Widget* w = root->GetChild("SpyGameInterface", true)->GetChild(name, true);
      EXPECT_NE(w, nullptr) << name;
      if (w) out.emplace_back(name, w->GetScreenRect());
    }
    return out;
  }
};

// No message hides what it speaks of or what the player clicks next: every message the case can show (its
// events' messages and news, its personages' comments, the save notices), laid out in the message box as
// it stands once slid in, keeps its text inside the box, and the box meets none of the things of any room
// (shown or still to show, as the chest's key; the background and the banquet's legend aside) nor the
// panel's Back and Solve.
TEST_P(DemoMessagePlacesTest, EveryMessageLeavesTheRoomsThingsBackAndSolveInSight) {
  loadStoryTexts();
  std::set<std::string> messages =
      ReadStoryTexts(fs::path(testing_support::demoDataDir()) / "GameData/_Investigations" / GetParam()).messages;
  ASSERT_FALSE(messages.empty());
  // The notices of a save that failed or could not be read show in whatever room play goes on in.
  messages.insert({"notice_save_restart", "notice_save_restart_stays", "notice_save_damaged_stays",
                   "notice_save_failed"});
  std::vector<aRect> areas;  // the boxes the messages stand in
  for (const std::string& id : messages)
    if (const aRect area = shownMessage(id); std::find(areas.begin(), areas.end(), area) == areas.end())
      areas.push_back(area);
  const auto meets = [](const aRect& a, const aRect& b) {
    const aRect common = a.Intersect(b);
    return common.width > 0 && common.height > 0;
  };
  size_t checked = 0;
  for (const aRect& area : areas) {
    for (const auto& [name, rect] : panelButtons()) EXPECT_FALSE(meets(area, rect)) << "a message covers " << name;
    for (const auto& [roomName, roomPtr] : rooms->GetRooms()) {
      CRoomBase& room = *roomPtr;
      const aRect seen = room.GetViewport().Intersect(investigation->GetPlayArea());
      for (CSpyItem* item : room.GetItemManager().GetItems()) {
        const aRect rect = item->GetRect().Intersect(seen);
        if (rect.width == 0 || rect.height == 0 || rect == seen) continue;
        // The banquet's legend fills the wall below the hall: a picture that takes no click, which no
        // message speaks of; a message hides it while it shows.
        if (roomName == "Banquet" && item->GetName() == "LEGEND") continue;
        // A particle effect (the study's embers) takes no click, and its box grows and shrinks with the
        // particles alive at that moment.
        if (dynamic_cast<CSpyObjParticles*>(item->GetMainObject())) continue;
        EXPECT_FALSE(meets(area, rect)) << "a message covers " << roomName << ":" << item->GetName();
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 10u);
}

// The same on the drawn frame: in the keeper's study with the chest open, and in a puzzle room with Back and
// Solve up, a message drawn over the room changes the picture in its box and not a pixel of the chest, its
// key, Back or Solve.
TEST_P(DemoMessagePlacesTest, TheDrawnMessageLeavesThingsAndButtonsAsTheyWere) {
  loadStoryTexts();
  const std::set<std::string> messages =
      ReadStoryTexts(fs::path(testing_support::demoDataDir()) / "GameData/_Investigations" / GetParam()).messages;
  ASSERT_FALSE(messages.empty());
  CRoomBase* room = nullptr;
  for (const char* name : {"KeeperStudy", "Darkroom"})
    if ((room = rooms->GetRoom(name))) break;
  ASSERT_NE(room, nullptr);
  enter(*room);
  dialogs->HideAll();
  dialogs->GetDialogMessage().Update(5.0f);
  std::vector<std::pair<std::string, aRect>> shown = panelButtons();
  root->GetChild("BackBtnPanel", true)->SetVisible(true);
  root->GetChild("Solve", true)->SetVisible(true);
  for (const char* name : {"Chest", "key"})
    if (CSpyItem* item = room->GetItemManager().GetItem(name)) {
      item->SetVisible(true);
      shown.emplace_back(name, item->GetRect());
    }
  const auto drawn = [&](const aRect& r) {
    graph->setClearColor(0xFF000000);
    EXPECT_TRUE(graph->beginScene());
    investigation->Render();
    graph->endScene();
    return read({r.x, r.y, r.width, r.height});
  };
  const aRect box = shownMessage(*messages.begin());
  dialogs->GetDialogMessage().Hide();
  const std::vector<uint32_t> bareBox = drawn(box);
  std::vector<std::vector<uint32_t>> bare;
  for (const auto& [name, rect] : shown) bare.push_back(drawn(rect));
  for (const std::string& id : {*messages.begin(), *messages.rbegin()}) {
    SCOPED_TRACE(id);
    shownMessage(id);
    EXPECT_NE(drawn(box), bareBox);
    for (size_t k = 0; k < shown.size(); ++k) {
      const std::vector<uint32_t> now = drawn(shown[k].second);
      size_t changed = 0;
      for (size_t j = 0; j < now.size(); ++j)
        changed += now[j] != bare[k][j];
      EXPECT_EQ(changed, 0u) << "the message changes " << shown[k].first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoMessagePlacesTest, testing::Values("Lighthouse", "Harbour"));

// ---- Readable captions ----

// At the brightest of their pulse the highlighted panel buttons still show their captions: drawn with
// and without the caption, the frame differs in about as many pixels as without the highlight, and as
// clearly.
TEST_F(DemoTextsTest, HighlightedPanelButtonsKeepTheirCaptionsReadable) {
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  CDialogSpyGamePanel& panel = dialogs->GetPanel();
  panel.Show();
  root->GetChild("BackBtnPanel", true)->SetVisible(true);
  testing_support::pointMouse(*input, 1000, 20, false, 1024, 768);
  const auto render = [&] {
    graph->setClearColor(0xFF000000);
    ASSERT_TRUE(graph->beginScene());
    dialogs->Render();
    graph->endScene();
  };
  for (const char* name : {"Back", "Clues", "Evidences"}) {
    SCOPED_TRACE(name);
    GUI::Widget* button = root->GetChild(name, true);
    ASSERT_NE(button, nullptr);
    panel.SetCluesBlink(false);
    panel.SetEvidencesBlink(false);
    const Caption plain = caption(button, button->GetScreenRect(), render);
    ASSERT_GT(plain.pixels, 20u);
    panel.SetCluesBlink(true);
    panel.SetEvidencesBlink(true);
    // The blink phase (growing by 0.7 a second, from 2 back to 0) brought to 1: the highlight at full strength.
    if (panel.GetBlinkPhase() > 0.0f) panel.Update((2.0f - panel.GetBlinkPhase()) / 0.7f + 0.001f);
    panel.Update(1.0f / 0.7f);
    ASSERT_NEAR(panel.GetBlinkPhase(), 1.0f, 0.001f);
    const Caption lit = caption(button, button->GetScreenRect(), render);
    EXPECT_GE(lit.pixels * 10, plain.pixels * 8);
    EXPECT_GE(lit.contrast, 60.0);
    EXPECT_GE(lit.contrast * 10, plain.contrast * 6);
  }
  dialogs.reset();
}

// The search caption over the palest room (white behind the play screen) reads as well as over black.
TEST_F(DemoTextsTest, TheSearchCaptionReadsOverPaleRooms) {
  auto dialogs = std::make_unique<CInGameDialogs>();
  dialogs->InitAll();
  CDialogSpyGamePanel& panel = dialogs->GetPanel();
  panel.Show();
  GUI::Widget* plate = root->GetChild("ItemsToFind", true);
  ASSERT_NE(plate, nullptr);
  plate->SetVisible(true);
  GUI::Widget* words = plate;
  for (GUI::Widget* w : Descendants(plate))
    if (!w->GetText().empty()) words = w;
  ASSERT_FALSE(words->GetText().empty());
  for (const uint32_t behind : {0xFF000000u, 0xFFFFFFFFu, 0xFFD8E4F0u}) {
    SCOPED_TRACE(behind);
    const Caption c = caption(words, plate->GetScreenRect(), [&] {
      graph->setClearColor(behind);
      ASSERT_TRUE(graph->beginScene());
      dialogs->Render();
      graph->endScene();
    });
    ASSERT_GT(c.pixels, 50u);
    EXPECT_GE(c.contrast, 60.0);
  }
  dialogs.reset();
}

}  // namespace
