// The demo investigations played headless from data/ like the game starts them: the Lighthouse loads,
// resets and enters its study, and is played on to its win in the order its story sets, and its words hold
// when the gallery is searched first and the letter read before the clock is mended; every item a
// player has to click lies where the player sees it; every hidden object takes a click at its middle and
// scores when found; every room gives each personage the hidden objects it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo_play.h"
#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoCropping.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "investigation_fixture.h"
#include "spy_fixture.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/util/a_random.h"

namespace {

class DemoInvestigationTest : public investigation_test::InvestigationTest {
 protected:
  void SetUp() override {
    InvestigationTest::SetUp();
    useDemoData();
    queueDemoCommonLists();
    name = "Lighthouse";
  }

  CPersonage& Current() { return *personages.GetCurrentPersonage(); }
  const CSpyEventBase* Event(const std::string& room, const std::string& event) {
    return room.empty() ? investigation.GetEventsManager().FindEvent(event)
                        : Room(room)->GetEventsManager().FindEvent(event);
  }
  // A click where the player sees the item of the current room, then frames for the seconds given.
  void ClickItem(const std::string& item, float settle = 0.1f) {
    CRoomBase& room = *investigation.GetCurrentRoom();
    CSpyItem* target = room.GetItemManager().GetItem(item);
    ASSERT_NE(target, nullptr) << item;
    const auto at = demo_play::HitPoint(room, *target, demo_play::VisibleArea(room, investigation.GetPlayArea()));
    ASSERT_TRUE(at) << room.GetName() << ":" << item << " cannot be clicked";
    Click(at->first, at->second);
    Run(settle);
  }
  // Every open entry of the current personage's list in the current room that a click settles: the hidden
  // objects and the items to click.
  void FindOpenItems() {
    const std::string room = investigation.GetCurrentRoom()->GetName();
    for (const std::string& item : demo_play::OpenTaskItems(Current(), room)) ClickItem(item, 3.5f);
  }
  // The phone call's "Continue", phrase after phrase, until the call ends.
  void TakePhoneCall() {
    CDialogPhoneRing& call = dialogs.GetPhoneRing();
    for (int i = 0; i < 20 && call.IsVisible(); ++i) {
      Run(1.0f);
      call.OnContinue();
    }
    EXPECT_FALSE(call.IsVisible());
    Run(0.1f);
  }
  // A click anywhere, phrase after phrase, until the conversation ends.
  void TalkThrough() {
    CDialogSpeakPersonages& talk = dialogs.GetSpeakPersonages();
    for (int i = 0; i < 20 && talk.IsVisible(); ++i) {
      Run(1.0f);
      Click(600, 400);
    }
    EXPECT_FALSE(talk.IsVisible());
    Run(0.1f);
  }
  // The dialog's OK once it has been read a while.
  void CloseDialog(CDialogBase& dialog) {
    EXPECT_TRUE(dialog.IsVisible());
    Run(1.0f);
    dialog.SetResult(3);
    Run(0.1f);
    EXPECT_FALSE(dialog.IsVisible());
  }
  // Frames until the message dialog has closed by itself.
  void WaitMessage() {
    for (int i = 0; i < 100 && dialogs.GetDialogMessage().IsVisible(); ++i) Run(0.5f, 0.05f);
    Run(0.1f);
  }
  // The time a dial shows on the drawn frame of the room, as (hours, minutes); (-1, -1) when no hand is
  // seen. A hand is the longest run of dark pixels on a circle around the dial's middle (cx, cy), one
  // degree apart (a part lying on the dial makes a shorter one): only the minute hand reaches the outer
  // circle; on the inner one the hour hand is what lies off the minute hand.
  std::pair<int, int> ReadDial(CRoomBase& room, float cx, float cy, float outer, float inner) {
    const int r = int(outer) + 2;
    const plat::Rect area{int(cx) - r, int(cy) - r, 2 * r, 2 * r};
    frame([&] { room.Render(); });
    const std::vector<uint32_t> px = read(area);
    constexpr float kDegree = 3.14159265f / 180.0f;
    const auto darkAt = [&](float radius, int degrees) {
      const int x = int(cx + radius * std::sin(float(degrees) * kDegree)) - area.x;
      const int y = int(cy - radius * std::cos(float(degrees) * kDegree)) - area.y;
      const uint32_t c = px[size_t(y) * size_t(area.width) + size_t(x)];
      return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3 < 100;
    };
    // The middle angle of the longest run of dark angles on the circle, those near skip left out; -1
    // when none.
    const auto hand = [&](float radius, float skip) {
      const auto counted = [&](int a) {
        return darkAt(radius, a) && (skip < 0.0f || std::fabs(std::remainder(float(a) - skip, 360.0f)) > 9.0f);
      };
      int start = 0;
      while (start < 360 && counted(start)) ++start;  // a run may go round through twelve
      if (start == 360) return -1.0f;
      int bestFrom = 0, bestLength = 0;
      for (int i = 0; i < 360;) {
        if (!counted((start + i) % 360)) {
          ++i;
          continue;
        }
        int length = 0;
        while (i + length < 360 && counted((start + i + length) % 360)) ++length;
        if (length > bestLength) bestFrom = start + i, bestLength = length;
        i += length;
      }
      return bestLength ? std::fmod(float(bestFrom) + float(bestLength - 1) / 2.0f, 360.0f) : -1.0f;
    };
    const float minuteAngle = hand(outer, -1.0f);
    if (minuteAngle < 0.0f) return {-1, -1};
    const float hourAngle = hand(inner, minuteAngle);
    if (hourAngle < 0.0f) return {-1, -1};
    const int minutes = int(std::lround(minuteAngle / 6.0f)) % 60;
    const int hours = int(std::lround((hourAngle - float(minutes) * 0.5f) / 30.0f) + 12) % 12;
    return {hours == 0 ? 12 : hours, minutes};
  }
  // The study's clock as drawn: its dial's middle lies 32 right of and 30 below the clock's corner.
  std::pair<int, int> StudyClockTime(CRoomBase& study) {
    const aRect clock = study.GetItem("Clock")->GetRect();
    return ReadDial(study, float(clock.x) + 32.0f, float(clock.y) + 30.0f, 16.0f, 9.0f);
  }
  // The close-up's dial, drawn as large as the play area allows: its middle is that of the hands'
  // pictures (300 wide where the dial's radius is 190).
  std::pair<int, int> CloseUpClockTime(CRoomBase& closeUp) {
    const aRect hands = closeUp.GetItem("Hands")->GetRect();
    const float scale = float(hands.width) / 300.0f;
    return ReadDial(closeUp, float(hands.x) + float(hands.width) / 2.0f, float(hands.y) + float(hands.height) / 2.0f,
                    115.0f * scale, 66.0f * scale);
  }
  // Whether the study's pendulum is drawn swinging: the picture where it hangs changes within a second of
  // play, looked at every tenth of a second.
  bool PendulumSwings(CRoomBase& study) {
    const aRect r = study.GetItem("Pendulum")->GetRect();
    const plat::Rect area{r.x, r.y, r.width, r.height};
    frame([&] { study.Render(); });
    const std::vector<uint32_t> first = read(area);
    for (int i = 0; i < 10; ++i) {
      Run(0.1f);
      frame([&] { study.Render(); });
      if (read(area) != first) return true;
    }
    return false;
  }
  // The keeper's list line of the letter in the evidence box.
  static const RoomTask* LetterTask(const CPersonage& keeper) {
    for (const RoomTask& task : keeper.GetInvTasks())
      if (task.GetName() == "Letter") return &task;
    return nullptr;
  }
};
const std::pair<int, int> kQuarterPastThree{3, 15};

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
  EXPECT_EQ(investigation.GetEventsManager().GetEvents().size(), 14u);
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

// A case continued inside the clock's close-up draws the study behind it as it was left. The game started
// again loads the case anew and reads the save into it: the study, under the close-up's dark veil, has not
// run a frame since, and its window (a video) still shows its picture, not an empty black frame.
TEST_F(DemoInvestigationTest, ACaseContinuedInTheCloseUpDrawsTheStudysWindowBehindIt) {
  LoadAll();
  Start();
  Run(CInGameDialogs::MessageSeconds + 1.0f, 0.5f);
  ASSERT_TRUE(investigation.JumpToRoom("ClockCloseUp", true));
  Run(1.0f);
  auto save = spy_test::saved([&](aSerialize::aSerializeUnit& root) {
    aSerialize::aSerializeUnitPtr unit = investigation.beginEntityObject(root);
    investigation.Serialize(*unit, aSerialize::serializeVersion(*unit, 0));
    unit->endOperation();
  });

  investigation.Unload();
  LoadAll();
  investigation.Reset(false);
  aSerialize::aSerializeUnitPtr unit = investigation.beginEntityObject(*save);
  investigation.Serialize(*unit, aSerialize::serializeVersion(*unit, 0));
  unit->endOperation();
  CRoomBase* study = Room("KeeperStudy");
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("ClockCloseUp"));
  ASSERT_EQ(investigation.GetBackStack(), CInvestigation::BackStack{study});

  // The window lies at (560, 60) of the study, half the video's 320 x 200 picture.
  const plat::Rect window{ScreenX(*study, 570), ScreenY(*study, 70), 140, 80};
  frame([&] { investigation.Render(); });
  const std::vector<uint32_t> drawn = read(window);
  const auto lit = std::count_if(drawn.begin(), drawn.end(), [](uint32_t px) {
    return ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) > 60;
  });
  EXPECT_GT(lit, int64_t(drawn.size() / 20));
}

// The whole story, played by frames and the mouse. The inspector searches the study: its hidden objects,
// each scoring as it is found, the logbook, which takes the desk's note asking for it away, the key from
// the chest, the drawer it opens and the letter inside, which goes into the
// evidence box; then the gallery's hidden objects and painting, and the gallery's search and place are
// finished. Back in the study the inspector calls the keeper, who takes over, talks with the inspector as
// soon as the call ends and knows his logbook: he winds the clock, stopped at a quarter past three, which
// opens its close-up, finds what is loose behind the dial and puts it back, which sets the clock running
// (its hands elsewhere, its pendulum swinging) and names the letter in his list; he reads the letter in
// the evidence box. Only then is the case won (state 24); its
// cut-scenes follow (the lantern's clip with the keeper's animation, the Flash film, the keeper's comic
// read to its finish button), and the case is closed (state 25).
TEST_F(DemoInvestigationTest, TheLighthouseIsPlayedOnToItsWinInTheStorysOrder) {
  LoadAll();
  Start();
  CRoomBase* study = Room("KeeperStudy");
  auto* box = dynamic_cast<CInvDockets*>(Room("EvidenceBox"));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  // Entry ran one due event: the study's own, before the investigation's.
  EXPECT_TRUE(Event("KeeperStudy", "StudyEntered")->IsDone());
  EXPECT_FALSE(Event("", "Welcome")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "study_enter");
  Frame();
  EXPECT_TRUE(Event("", "Welcome")->IsDone());
  EXPECT_FALSE(Event("", "ToStudy")->IsDone());  // waits for the message to close
  // A timed message closes by itself after 30 s; the waiting events follow.
  Run(CInGameDialogs::MessageSeconds + 1.0f, 0.5f);
  EXPECT_TRUE(Event("", "ToStudy")->IsDone());
  EXPECT_TRUE(Event("KeeperStudy", "NoteRead")->IsDone());
  EXPECT_EQ(Panel().GetScore(), 0);  // closing the opening message scores nothing
  // The jump to the room already shown fails, so its MapDisable does not apply.
  EXPECT_TRUE(investigation.IsMapAllowed());
  // The clock stands at a quarter past three, its pendulum still.
  EXPECT_EQ(StudyClockTime(*study), kQuarterPastThree);
  EXPECT_FALSE(PendulumSwings(*study));

  // The study: its hidden objects.
  CPersonage& inspector = Current();
  ASSERT_EQ(inspector.GetName(), "Inspector");
  ASSERT_TRUE(inspector.HasISpyTasks("KeeperStudy"));
  for (const RoomTask& task : inspector.GetRoomInfoConst("KeeperStudy")->iSpyTasks) {
    for (const RoomTaskItem& entry : task.GetItems()) {
      const int32_t before = Panel().GetScore();
      ClickItem(entry.name, 3.5f);
      EXPECT_EQ(Panel().GetScore(), before + 10) << entry.name;
    }
  }
  EXPECT_TRUE(inspector.IsISpyDoneCount("KeeperStudy", -1));
  // The logbook lands in the inspector's inventory, and the note asking for it leaves the desk.
  CSpyItem* note = study->GetItem("Note");
  EXPECT_TRUE(note->IsVisible());
  const int32_t before = Panel().GetScore();
  ClickItem("Book", 3.5f);
  EXPECT_TRUE(inspector.GetInventory().HasItem("Book"));
  EXPECT_EQ(Panel().GetScore(), before + 15);
  EXPECT_TRUE(Event("KeeperStudy", "NoteDone")->IsDone());
  EXPECT_FALSE(note->IsVisible());
  // The chest shows the key; the key onto the cursor and onto the drawer, which opens and shows the letter.
  CSpyItem* key = study->GetItem("Key");
  CSpyItem* letter = study->GetItem("Letter");
  EXPECT_FALSE(key->IsVisible());
  ClickItem("Chest");
  EXPECT_TRUE(key->IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "chest_opened");
  ClickItem("Key");
  EXPECT_EQ(study->GetPickedItem(), key);
  EXPECT_FALSE(letter->IsVisible());
  ClickItem("Drawer", 0.5f);
  EXPECT_TRUE(study->GetItem("Drawer")->IsWon());
  EXPECT_TRUE(letter->IsVisible());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "drawer_opened");
  // A second look into the chest finds it empty.
  ClickItem("Chest");
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "chest_empty");
  EXPECT_FALSE(key->IsVisible());
  // The letter goes into the evidence box, not the inventory.
  EXPECT_EQ(box->CountUnopenedItems(), 1);
  ClickItem("Letter", 3.5f);
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "letter_found");
  EXPECT_EQ(box->CountUnopenedItems(), 0);
  EXPECT_FALSE(inspector.GetInventory().HasItem("Letter"));
  EXPECT_TRUE(inspector.IsISpyListComplete("KeeperStudy"));
  // The list done, the study says so once the letter's comment has closed; that is not enough for the
  // keeper yet.
  EXPECT_FALSE(Event("KeeperStudy", "StudySearched")->IsDone());
  WaitMessage();
  EXPECT_TRUE(Event("KeeperStudy", "StudySearched")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "study_searched");
  EXPECT_FALSE(Event("", "KeeperTakesOver")->IsDone());

  // The gallery: its hidden objects, each scoring 10, and the painting looked at, which scores 20.
  ClickItem("Door");
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("Gallery"));
  const std::vector<std::string> galleryItems = demo_play::OpenTaskItems(inspector, "Gallery");
  ASSERT_EQ(std::count(galleryItems.begin(), galleryItems.end(), "Portrait"), 1);
  const int32_t beforeGallery = Panel().GetScore();
  FindOpenItems();
  EXPECT_TRUE(inspector.IsISpyListComplete("Gallery"));
  EXPECT_EQ(Panel().GetScore(), beforeGallery + 10 * int32_t(galleryItems.size() - 1) + 20);
  WaitMessage();
  EXPECT_TRUE(Event("Gallery", "GallerySearched")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "gallery_searched");
  EXPECT_FALSE(Event("", "KeeperTakesOver")->IsDone());  // not in the study
  // The search and the place finished, each in its dialog; without a map the gallery stays.
  EXPECT_EQ(investigation.GetState(), InvSearchFinished);
  CloseDialog(dialogs.GetSearchFinish());
  EXPECT_EQ(investigation.GetState(), InvLocationFinished);
  EXPECT_TRUE(Event("Gallery", "GalleryFinished")->IsDone());
  CloseDialog(dialogs.GetLocFinish());
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("Gallery"));

  // Back in the study the inspector calls the keeper, who takes over with the logbook.
  ClickItem("ToStudy");
  ASSERT_EQ(investigation.GetCurrentRoom(), study);
  Run(0.1f);
  EXPECT_TRUE(Event("", "KeeperTakesOver")->IsDone());
  EXPECT_FALSE(Event("KeeperStudy", "StudySearchedLast")->IsDone());  // the study's word was said already
  EXPECT_EQ(investigation.GetState(), InvPhoneCall);
  EXPECT_EQ(dialogs.GetPhoneRing().GetDialogName(), "keeper_call");
  TakePhoneCall();
  CPersonage& keeper = Current();
  ASSERT_EQ(keeper.GetName(), "Keeper");
  EXPECT_TRUE(keeper.GetInventory().HasItem("Book"));
  // The two talk it over as soon as the call has ended, before the clock can be touched, and the keeper
  // knows his logbook.
  EXPECT_EQ(investigation.GetState(), InvPersonagesDialog);
  EXPECT_FALSE(dialogs.GetDialogMessage().IsVisible());
  ASSERT_NE(LetterTask(keeper), nullptr);
  EXPECT_FALSE(LetterTask(keeper)->IsVisible());  // the letter is not his step yet
  TalkThrough();
  EXPECT_EQ(investigation.GetState(), InvItemIdent);
  CloseDialog(dialogs.GetItemIdent());
  EXPECT_TRUE(Event("", "LogbookKnown")->IsDone());
  EXPECT_EQ(investigation.GetState(), InvPlaying);

  // Winding the clock opens its close-up; the case is not won by it.
  ClickItem("Clock", 2.0f);
  CRoomBase* closeUp = Room("ClockCloseUp");
  ASSERT_EQ(investigation.GetCurrentRoom(), closeUp);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(Event("", "Solved")->IsDone());
  EXPECT_EQ(CloseUpClockTime(*closeUp), kQuarterPastThree);
  EXPECT_EQ(Panel().GetRoomHeaderId(), "clock_task");
  ASSERT_TRUE(keeper.HasISpyTasks("ClockCloseUp"));
  const int32_t beforeParts = Panel().GetScore();
  const auto parts = int32_t(demo_play::OpenTaskItems(keeper, "ClockCloseUp").size());
  FindOpenItems();
  EXPECT_TRUE(keeper.IsISpyListComplete("ClockCloseUp"));
  EXPECT_EQ(Panel().GetScore(), beforeParts + 10 * parts);
  EXPECT_FALSE(note->IsVisible());  // still gone for the keeper
  EXPECT_TRUE(Event("ClockCloseUp", "ClockMended")->IsDone());
  // The study's clock, drawn behind the close-up, still stands like the close-up's until the keeper's word.
  const auto studyClockStands = [&] {
    EXPECT_EQ(StudyClockTime(*study), kQuarterPastThree);
    EXPECT_TRUE(study->GetItem("PendulumStill")->IsVisible());
    EXPECT_FALSE(study->GetItem("Pendulum")->IsVisible());
  };
  studyClockStands();
  WaitMessage();
  // The keeper is thanked for the parts, which counts.
  EXPECT_EQ(investigation.GetState(), InvEventForItem);
  EXPECT_EQ(CloseUpClockTime(*closeUp), kQuarterPastThree);
  studyClockStands();
  const int32_t beforeThanks = Panel().GetScore();
  CloseDialog(dialogs.GetEventForItem());
  EXPECT_EQ(Panel().GetScore(), beforeThanks + 30);
  EXPECT_FALSE(Event("ClockCloseUp", "PartsBackLetterRead")->IsDone());  // one word on the parts only
  // The parts back, the clock runs at another time, and the keeper's list says so and names the letter,
  // the step left.
  const std::pair<int, int> running{10, 10};
  EXPECT_EQ(CloseUpClockTime(*closeUp), running);
  EXPECT_EQ(StudyClockTime(*study), running);
  EXPECT_TRUE(study->GetItem("Pendulum")->IsVisible());
  EXPECT_EQ(Panel().GetRoomHeaderId(), "clock_runs");
  ASSERT_NE(LetterTask(keeper), nullptr);
  EXPECT_TRUE(LetterTask(keeper)->IsVisible());
  EXPECT_EQ(LetterTask(keeper)->GetOpenCount(), 1);
  EXPECT_NE(res->GetLocaleServer()->findString("Letter", "Lighthouse"), nullptr);
  // The tide table behind the dial goes into the album of cards, which scores 20.
  const int32_t beforeCard = Panel().GetScore();
  ClickItem("Chart", 3.5f);
  EXPECT_EQ(Panel().GetScore(), beforeCard + 20);
  EXPECT_FALSE(Event("", "Solved")->IsDone());  // the letter is still to be read

  // Back in the study the clock runs too: its dial at the close-up's time, its pendulum swinging.
  Panel().SetResult(PanelBack);
  Run(1.0f);
  ASSERT_EQ(investigation.GetCurrentRoom(), study);
  EXPECT_EQ(Panel().GetRoomHeaderId(), "clock_runs");
  EXPECT_TRUE(LetterTask(keeper)->IsVisible());
  EXPECT_EQ(StudyClockTime(*study), running);
  EXPECT_FALSE(study->GetItem("PendulumStill")->IsVisible());
  EXPECT_TRUE(study->GetItem("Pendulum")->IsVisible());
  EXPECT_TRUE(study->GetItem("Pendulum")->GetMainObject()->IsPlaying());
  EXPECT_TRUE(PendulumSwings(*study));

  // The evidence box: the keeper reads the letter, and back in the study the case is won.
  Panel().SetResult(PanelEvidences);
  Run(0.1f);
  ASSERT_EQ(investigation.GetCurrentRoom(), box);
  ClickItem("Letter");
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "keeper_letter_read");
  EXPECT_FALSE(Event("", "Solved")->IsDone());  // no events inside the box
  Panel().SetResult(PanelBack);
  // The win's effect runs by itself, the clip and the Flash film have no windows here and end at once;
  // the comic waits for the player.
  // Frame by frame: while the clip, the film and the comic play, the panel is hidden and blocked (its
  // clock stands), from the frame each begins in.
  bool effectSeen = false;
  std::vector<int32_t> playersSeen;
  for (int i = 0; i < 1200 && investigation.GetState() != InvComics; ++i) {
    const int32_t state = Run(0.05f);
    effectSeen = state == InvCompleteEffect || effectSeen;
    if (state != InvClip && state != InvFlash && state != InvComics) continue;
    if (playersSeen.empty() || playersSeen.back() != state) playersSeen.push_back(state);
    EXPECT_FALSE(Panel().IsVisible()) << state;
    EXPECT_TRUE(Panel().IsBlockWidgetVisible()) << state;
  }
  EXPECT_TRUE(effectSeen);
  EXPECT_EQ(playersSeen, (std::vector<int32_t>{InvClip, InvFlash, InvComics}));
  ASSERT_EQ(investigation.GetState(), InvComics);
  const float clock = Panel().GetRemainingTime();
  Run(2.0f);
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_FLOAT_EQ(Panel().GetRemainingTime(), clock);
  EXPECT_EQ(dialogs.GetScenePlayer().GetPageCount(), 3);
  EXPECT_EQ(demo_play::FinishComic(dialogs.GetScenePlayer(), [&](float seconds) { Run(seconds); }), 3);
  for (int i = 0; i < 10 && investigation.GetState() != InvClosed; ++i) Run(0.5f);
  EXPECT_EQ(investigation.GetState(), InvClosed);
  for (const char* event : {"Solved", "Epilogue", "LighthouseFilm", "KeeperComic", "Closed"})
    EXPECT_TRUE(Event("", event)->IsDone()) << event;
  EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
  EXPECT_FALSE(log->contains("not exist")) << log->text();
}

// The other order: the gallery searched before the study, and the letter read before the clock is
// mended. No word points to a search already done or a step already taken, and the drawer's comment
// tells of the letter only while it lies in the drawer.
TEST_F(DemoInvestigationTest, TheLighthousesWordsHoldWhenItIsPlayedInAnotherOrder) {
  LoadAll();
  Start();
  CRoomBase* study = Room("KeeperStudy");
  Run(CInGameDialogs::MessageSeconds + 1.0f, 0.5f);
  ASSERT_TRUE(Event("KeeperStudy", "NoteRead")->IsDone());
  CPersonage& inspector = Current();

  // The gallery first: its word does not send the inspector to a keeper who has not come.
  ClickItem("Door");
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("Gallery"));
  FindOpenItems();
  WaitMessage();
  EXPECT_TRUE(Event("Gallery", "GallerySearched")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "gallery_searched");
  CloseDialog(dialogs.GetSearchFinish());
  CloseDialog(dialogs.GetLocFinish());
  ClickItem("ToStudy");
  ASSERT_EQ(investigation.GetCurrentRoom(), study);
  Run(0.5f);
  EXPECT_FALSE(Event("", "KeeperTakesOver")->IsDone());

  // The study's list, the drawer commented on before and after the letter is taken.
  for (const RoomTask& task : inspector.GetRoomInfoConst("KeeperStudy")->iSpyTasks)
    for (const RoomTaskItem& entry : task.GetItems()) ClickItem(entry.name, 3.5f);
  ClickItem("Book", 3.5f);
  ClickItem("Chest");
  ClickItem("Key");
  ClickItem("Drawer", 0.5f);
  ASSERT_TRUE(study->GetItem("Letter")->IsVisible());
  WaitMessage();
  ClickItem("Drawer");
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "drawer_letter");
  WaitMessage();
  ClickItem("Letter", 3.5f);
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "letter_found");
  EXPECT_EQ(inspector.GetItemInfos().at(ItemIdent::ItemIdentFromNames("KeeperStudy", "Drawer")).about, "drawer_open");
  ASSERT_TRUE(inspector.IsISpyListComplete("KeeperStudy"));
  WaitMessage();
  // Both lists done: the study's word says so instead of pointing to the gallery, and the keeper is
  // called once it has closed.
  EXPECT_FALSE(Event("KeeperStudy", "StudySearched")->IsDone());
  EXPECT_TRUE(Event("KeeperStudy", "StudySearchedLast")->IsDone());
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "study_searched_last");
  WaitMessage();
  EXPECT_TRUE(Event("", "KeeperTakesOver")->IsDone());
  EXPECT_FALSE(Event("KeeperStudy", "StudySearched")->IsDone());  // not a second word afterwards
  TakePhoneCall();
  ASSERT_EQ(Current().GetName(), "Keeper");
  TalkThrough();
  CloseDialog(dialogs.GetItemIdent());

  // The keeper reads the letter before he opens the clock.
  Panel().SetResult(PanelEvidences);
  Run(0.1f);
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("EvidenceBox"));
  ClickItem("Letter");
  EXPECT_EQ(dialogs.GetDialogMessage().GetTextId(), "keeper_letter_read");
  Panel().SetResult(PanelBack);
  Run(1.0f);
  ASSERT_EQ(investigation.GetCurrentRoom(), study);
  WaitMessage();
  ClickItem("Clock", 2.0f);
  ASSERT_EQ(investigation.GetCurrentRoom(), Room("ClockCloseUp"));
  FindOpenItems();
  WaitMessage();
  // The parts back: the keeper's word leaves the letter out, and scores and sets the clock running alike.
  ASSERT_EQ(investigation.GetState(), InvEventForItem);
  EXPECT_TRUE(Event("ClockCloseUp", "PartsBackLetterRead")->IsDone());
  EXPECT_FALSE(Event("ClockCloseUp", "PartsBack")->IsDone());
  EXPECT_EQ(dialogs.GetEventForItem().GetText().find(L"letter"), std::wstring::npos);
  const int32_t beforeThanks = Panel().GetScore();
  CloseDialog(dialogs.GetEventForItem());
  EXPECT_EQ(Panel().GetScore(), beforeThanks + 30);
  EXPECT_TRUE(Room("ClockCloseUp")->GetItem("HandsRunning")->IsVisible());
  EXPECT_EQ(Panel().GetRoomHeaderId(), "clock_runs");
  // With every step done the case is won at once.
  for (int i = 0; i < 20 && !Event("", "Solved")->IsDone(); ++i) Run(0.5f);
  EXPECT_TRUE(Event("", "Solved")->IsDone());
}

class DemoEveryInvestigationTest : public DemoInvestigationTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DemoInvestigationTest::SetUp();
    name = GetParam();
  }
};

// What a player sees of a room is its viewport inside the play area right of the game panel: a room wider
// than the play area shows only its middle. Rooms do not scroll, so the view at the start is the only one.
// A player clicks a thing in its middle: whatever its shape, a click at the centre of its rectangle takes
// it (a ring's hole, or the gap between two parts of it, would let the click through to the room).
TEST_P(DemoEveryInvestigationTest, EveryItemToClickLiesWhereThePlayerSeesItAndTakesAClickAtItsMiddle) {
  LoadAll();
  Start();
  size_t checked = 0;
  for (const auto& [roomName, room] : rooms.GetRooms()) {
    const aRect seen = demo_play::VisibleArea(*room, investigation.GetPlayArea());
    for (CSpyItem* item : demo_play::ClickableItems(*room, personages)) {
      SCOPED_TRACE(roomName + ":" + item->GetName());
      const aRect rect = item->GetRect();
      EXPECT_GT(int(rect.width) * int(rect.height), 0);
      EXPECT_GE(rect.left(), seen.left());
      EXPECT_GE(rect.top(), seen.top());
      EXPECT_LE(rect.right(), seen.right());
      EXPECT_LE(rect.bottom(), seen.bottom());
      // Shown or not yet, nothing in front of it takes every click, nor the click at its middle.
      const bool shown = item->IsVisible();
      item->SetVisible(true);
      EXPECT_TRUE(demo_play::HitPoint(*room, *item, seen));
      const CSpyItem* middle = demo_play::TopItemAt(*room, rect.left() + rect.width / 2, rect.top() + rect.height / 2);
      EXPECT_EQ(middle, item) << "the middle gives " << (middle ? middle->GetName() : "nothing");
      item->SetVisible(shown);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

// Every hidden object scores when it is found: its room's events hold one AddScore event for it, due once
// the object is in the panel's display, as a found object that has landed is, and not before. No score of
// a room is due at the start: each waits for something the player does.
TEST_P(DemoEveryInvestigationTest, EveryHiddenObjectScoresOnceFound) {
  LoadAll();
  Start();
  size_t checked = 0;
  for (const auto& [roomName, room] : rooms.GetRooms()) {
    std::map<std::string, CSpyEventBase*> scores;
    for (const auto& event : room->GetEventsManager().GetEvents()) {
      if (event->GetClassName() != "AddScore") continue;
      // An entry naming no item would hold at once: points for nothing.
      EXPECT_FALSE(event->CheckConditions()) << roomName << ":" << event->GetName();
      // A found object's score names the object alone; a puzzle's waits for its marker, a step's for a
      // personage's click.
      if (event->GetWinItems().size() != 1 || event->GetWinItems()[0].front() == '@') continue;
      const ItemIdent ident = ItemIdent::ItemIdentFromText(event->GetWinItems()[0]);
      EXPECT_EQ(ident.room, roomName);
      EXPECT_TRUE(room->GetItemManager().HasItem(ident.item)) << roomName << ":" << ident.item;
      EXPECT_TRUE(scores.emplace(ident.item, event.get()).second) << roomName << ":" << ident.item << " twice";
    }
    for (CSpyItem* item : room->GetItemManager().GetItems()) {
      if (!item->IsISpyItem() || item->IsInventoryItem()) continue;
      SCOPED_TRACE(roomName + ":" + item->GetName());
      const auto score = scores.find(item->GetName());
      ASSERT_NE(score, scores.end());
      EXPECT_FALSE(score->second->CheckConditions());
      item->SetInInventory(true);
      EXPECT_TRUE(score->second->CheckConditions());
      item->SetInInventory(false);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

// Every personage gets the hidden objects its scripts ask for in every room, whatever the draw.
TEST_P(DemoEveryInvestigationTest, EveryRoomGivesEachPersonageItsHiddenObjects) {
  LoadAll();
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    a_srand(seed);
    testing_support::LogCapture draws;
    investigation.Reset(false);
    EXPECT_FALSE(draws.contains("scarce ISpy items")) << draws.text();
    for (const std::string& personageName : personages.GetPersonageNames()) {
      for (const auto& [roomName, info] : personages.GetPersonage(personageName)->GetRoomInfos())
        EXPECT_EQ(info.iSpyTasks.size(), info.iSpyCount) << personageName << " in " << roomName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoEveryInvestigationTest, testing::Values("Lighthouse", "Harbour"));

// The Harbour's puzzle rooms, each entered straight from the start of the case once its welcome has closed.
class DemoHarbourTest : public DemoInvestigationTest {
 protected:
  void SetUp() override {
    DemoInvestigationTest::SetUp();
    name = "Harbour";
    LoadAll();
    Start();
    WaitMessage();
  }
  CRoomBase* Enter(const std::string& room) {
    if (investigation.GetCurrentRoom() != Room(room)) EXPECT_TRUE(investigation.JumpToRoom(room, false)) << room;
    Run(0.5f);
    return investigation.GetCurrentRoom() == Room(room) ? Room(room) : nullptr;
  }
  // The pixels of the item's rectangle that its drawing changes: the room drawn with the item hidden and
  // again shown, row by row.
  std::vector<bool> Silhouette(CRoomBase& room, CSpyItem& item) {
    const aRect r = item.GetRect();
    const plat::Rect area{r.x, r.y, r.width, r.height};
    item.SetVisible(false);
    frame([&] { room.Render(); });
    const std::vector<uint32_t> bare = read(area);
    item.SetVisible(true);
    frame([&] { room.Render(); });
    const std::vector<uint32_t> drawn = read(area);
    std::vector<bool> shape(drawn.size());
    for (size_t i = 0; i < drawn.size() && i < bare.size(); ++i) shape[i] = drawn[i] != bare[i];
    return shape;
  }
  // The cake decorated by hand, tool by tool as the sample shows it.
  void DecorateCake(CakeDecorating::CCakeDecorating& cake) {
    for (const std::vector<std::string>& tool : demo_play::CakeClicks(cake))
      for (const std::string& item : tool) ClickItem(item, 0.2f);
  }
  // Each right flower carried from the garden to its place.
  void ArrangeBouquet(CFlowerArranging& stall) {
    for (CFlowerArranging::CPiece& piece : stall.GetBouquet().GetRightPieces()) {
      ClickItem(piece.GetFlower()->GetName(), 0.2f);
      ASSERT_EQ(stall.GetDragged(), &piece);
      const aRect slot = piece.GetSlotRect();
      Mouse(slot.x + slot.width / 2, slot.y + slot.height / 2);
      Frame();
      Click(slot.x + slot.width / 2, slot.y + slot.height / 2);
      EXPECT_TRUE(piece.IsOnRightStem()) << piece.GetFlower()->GetName();
    }
  }
};

// The share of the drawn pixels of two shapes of one size that only one of them covers.
double Unlike(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t either = 0, one = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? double(one) / double(either) : 0.0;
}

// A new player tells the cake's decorations apart at a glance: on each tool's tray the two decorations
// are drawn whole (each the same mirrored, nothing cut off at an end) and unlike each other, and on the
// cake a wrong decoration is drawn unlike the sample's true one. Each tool's button shows a picture.
TEST_F(DemoHarbourTest, TheCakesDecorationsAreWholeAndUnlikeWhereTheyAreDrawn) {
  auto* cake = dynamic_cast<CakeDecorating::CCakeDecorating*>(Enter("Bakery"));
  ASSERT_NE(cake, nullptr);
  std::vector<CakeDecorating::CTool>& tools = cake->GetTools().GetTools();
  ASSERT_EQ(tools.size(), 3u);
  for (CakeDecorating::CTool& tool : tools) {
    SCOPED_TRACE(tool.GetName());
    for (CakeDecorating::CTool& other : tools) other.SetVisible(&other == &tool);
    ASSERT_EQ(tool.GetDecorations().size(), 2u);
    std::vector<std::vector<bool>> shapes;
    for (CSpyItem* decoration : tool.GetDecorations()) {
      const int w = decoration->GetRect().width;
      shapes.push_back(Silhouette(*cake, *decoration));
      const std::vector<bool>& shape = shapes.back();
      std::vector<bool> mirrored(shape.size());
      for (size_t i = 0; i < shape.size(); ++i) mirrored[i] = shape[i / w * w + (w - 1 - i % w)];
      EXPECT_GT(std::count(shape.begin(), shape.end(), true), 0) << decoration->GetName();
      EXPECT_LT(Unlike(shape, mirrored), 0.05) << decoration->GetName() << " is cut off";
    }
    ASSERT_EQ(shapes[0].size(), shapes[1].size());
    EXPECT_GT(Unlike(shapes[0], shapes[1]), 0.3);
    // The button: more than its tile's two colours.
    ASSERT_NE(tool.GetIcon(), nullptr);
    const aRect r = tool.GetIcon()->GetRect();
    frame([&] { cake->Render(); });
    const std::vector<uint32_t> icon = read({r.x, r.y, r.width, r.height});
    EXPECT_GE(std::set<uint32_t>(icon.begin(), icon.end()).size(), 4u);
  }
  size_t compared = 0;
  for (CakeDecorating::CCakeTier& tier : cake->GetCake().GetTiers()) {
    for (const CakeDecorating::CTrueDecoration& truth : tier.GetTrueDecorations()) {
      const CakeDecorating::CTierDecorations* list = tier.FindDecorations(truth.toolName);
      ASSERT_NE(list, nullptr);
      CSpyItem* right = cake->GetItemManager().GetItem(truth.variantName);
      const std::vector<bool> shape = Silhouette(*cake, *right);
      right->SetVisible(false);
      for (CSpyItem* wrong : list->variants) {
        if (wrong == right) continue;
        std::vector<bool> other = Silhouette(*cake, *wrong);
        wrong->SetVisible(false);
        ASSERT_EQ(other.size(), shape.size()) << wrong->GetName();
        EXPECT_GT(Unlike(shape, other), 0.3) << wrong->GetName() << " passes for " << truth.variantName;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4u);
}

// The notepad of each of the Harbour's first two puzzles says what to do there.
TEST_F(DemoHarbourTest, TheBakeryAndTheFlowerStallSayTheirGoalInTheNotepad) {
  for (const auto& [room, goal] : std::vector<std::pair<std::string, std::wstring>>{
           {"Bakery", L"Decorate the cake like the sample: cream, berries, candles."},
           {"FlowerStall", L"Each flower to its place, as on the card."}}) {
    SCOPED_TRACE(room);
    ASSERT_NE(Enter(room), nullptr);
    const std::wstring* text = res->GetLocaleServer()->findString(Panel().GetRoomHeaderId(), Panel().GetRoomGroup());
    ASSERT_NE(text, nullptr) << Panel().GetRoomHeaderId();
    EXPECT_EQ(*text, goal);
    if (const GUI::StaticText* notepad = Panel().GetRoomNotepadText()) {
      EXPECT_EQ(notepad->GetText(), goal);
    }
  }
}

// Decorated by hand, tool by tool as the sample shows it, the cake scores its 100 points with its hint;
// the bouquet, each right flower carried from the garden to its place, scores 100 as well.
TEST_F(DemoHarbourTest, TheCakeAndTheBouquetDoneByHandScoreTheirPoints) {
  auto* cake = dynamic_cast<CakeDecorating::CCakeDecorating*>(Enter("Bakery"));
  ASSERT_NE(cake, nullptr);
  const int32_t score = Panel().GetScore();
  const uint32_t hints = Panel().GetHintsCount();
  DecorateCake(*cake);
  ASSERT_TRUE(cake->IsWon());
  Run(0.5f);
  EXPECT_EQ(Panel().GetScore(), score + 100);
  EXPECT_EQ(Panel().GetHintsCount(), hints + 1);

  auto* stall = dynamic_cast<CFlowerArranging*>(Enter("FlowerStall"));
  ASSERT_NE(stall, nullptr);
  ArrangeBouquet(*stall);
  Run(0.5f);
  EXPECT_TRUE(stall->IsWon());
  EXPECT_EQ(Panel().GetScore(), score + 200);
}

// Every puzzle of the Harbour won by play takes the panel's Solve button away with it, as Solve itself
// does: the cake and the bouquet done by hand, the darkroom's series of prints at its end, the banquet's
// last guest seated. The banquet's notepad then says it is done, no longer what the last guest's task was.
TEST_F(DemoHarbourTest, APuzzleWonByPlayTakesTheSolveButtonAway) {
  struct Case {
    const char* room;
    std::function<void(CRoomBase&)> win;
  };
  const Case cases[] = {
      {"Bakery", [&](CRoomBase& room) { DecorateCake(dynamic_cast<CakeDecorating::CCakeDecorating&>(room)); }},
      {"FlowerStall", [&](CRoomBase& room) { ArrangeBouquet(dynamic_cast<CFlowerArranging&>(room)); }},
      {"Darkroom",
       [](CRoomBase& room) {
         auto& darkroom = dynamic_cast<PhotoCropping::CPhotoCropping&>(room);
         while (darkroom.GetCurrentTask() < darkroom.GetTasks().size()) darkroom.NextPhoto();
       }},
      {"Banquet", [](CRoomBase& room) { dynamic_cast<CDrevikOrganizer&>(room).FinishBanquet(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    CRoomBase* room = Enter(c.room);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(Panel().IsControlVisible(CDialogSpyGamePanel::Solve));
    c.win(*room);
    Run(0.5f);
    EXPECT_FALSE(room->IsEnabled().isPuzzle);
    EXPECT_FALSE(Panel().IsControlVisible(CDialogSpyGamePanel::Solve));
    WaitMessage();
  }
  EXPECT_EQ(Panel().GetRoomHeaderId(), "banquet_seated");
  const std::wstring* done = res->GetLocaleServer()->findString(Panel().GetRoomHeaderId(), Panel().GetRoomGroup());
  ASSERT_NE(done, nullptr);
  EXPECT_NE(done->find(L"done"), std::wstring::npos);
}

// Each puzzle of the Harbour scores when the player's own work ends it, which its marker shows (the room
// tests hold that a win by hand shows it and Solve does not); the darkroom scores less for poor prints.
TEST_F(DemoHarbourTest, APuzzleEndedByThePlayerScoresAsItsMarkerSays) {
  struct Case {
    const char* room;
    const char* marker;
    int32_t points;
  };
  for (const Case& c : {Case{"Bakery", "HUMAN_COMPLETED", 100}, Case{"FlowerStall", "HUMAN_COMPLETED", 100},
                        Case{"Darkroom", "HUMAN_COMPLETED", 100}, Case{"Darkroom", "HUMAN_LOSE", 50},
                        Case{"Banquet", "HUMAN_COMPLETED", 100}}) {
    SCOPED_TRACE(std::string(c.room) + ":" + c.marker);
    CRoomBase* room = Enter(c.room);
    ASSERT_NE(room, nullptr);
    const int32_t score = Panel().GetScore();
    CSpyItem* marker = room->GetItemManager().GetItem(c.marker);
    marker->SetVisible(true);
    Run(0.5f);
    EXPECT_EQ(Panel().GetScore(), score + c.points);
    marker->SetVisible(false);
    WaitMessage();
  }
}

// The Harbour's rooms never follow each other without a word: as each step ends (the gallery's list done,
// a puzzle won, a photo taken) the inspector says it is done and what comes next, and the next room waits
// until the player has closed that word; it does not come by itself seconds later.
TEST_F(DemoHarbourTest, EachStepEndsWithTheInspectorsWordAndTheNextRoomWaitsForIt) {
  struct Step {
    const char* room;
    const char* marker;  // shown as the room shows it at its end; none: the room's list is searched
    const char* word;
    const char* next;
  };
  for (const Step& step : {Step{"Gallery", nullptr, "harbour_gallery_done", "Bakery"},
                           Step{"Bakery", "PUZZLE_WIN", "harbour_cake_done", "FlowerStall"},
                           Step{"FlowerStall", "PUZZLE_WIN", "harbour_bouquet_done", "Quay"},
                           Step{"Quay", "ROOM_WIN", "harbour_quay_done", "SnowyPier"},
                           Step{"SnowyPier", "ROOM_WIN", "harbour_pier_done", "Darkroom"},
                           Step{"Darkroom", "PUZZLE_WIN", "harbour_prints_done", "Banquet"}}) {
    SCOPED_TRACE(step.room);
    ASSERT_EQ(investigation.GetCurrentRoom(), Room(step.room));
    if (step.marker)
      Room(step.room)->GetItemManager().GetItem(step.marker)->SetVisible(true);
    else
      FindOpenItems();
    Run(0.5f);
    CDialogMessage& message = dialogs.GetDialogMessage();
    ASSERT_TRUE(message.IsVisible());
    EXPECT_EQ(message.GetTextId(), step.word);
    EXPECT_EQ(message.GetText().find(L"not found"), std::wstring::npos);
    EXPECT_NE(message.GetText().find(L"Next, "), std::wstring::npos);
    Run(10.0f);
    EXPECT_EQ(investigation.GetCurrentRoom(), Room(step.room));
    message.Hide();
    Run(0.5f);
    EXPECT_EQ(investigation.GetCurrentRoom(), Room(step.next));
  }
}

// Solved by the panel's Solve button, yes to its question, a puzzle scores nothing.
TEST_F(DemoHarbourTest, APuzzleSolvedScoresNothing) {
  for (const char* name : {"Bakery", "FlowerStall", "Darkroom"}) {
    SCOPED_TRACE(name);
    CRoomBase* room = Enter(name);
    ASSERT_NE(room, nullptr);
    const int32_t score = Panel().GetScore();
    Panel().SetResult(PanelSolve);
    Frame();
    ASSERT_EQ(investigation.GetState(), InvSolveConfirm);
    dialogs.GetYesNo().SetResult(3);
    Run(2.0f);
    EXPECT_EQ(investigation.GetState(), InvPlaying);
    EXPECT_TRUE(room->GetItemManager().GetItem("PUZZLE_WIN")->IsVisible() ||
                !room->IsEnabled().isPuzzle);
    EXPECT_EQ(Panel().GetScore(), score);
    WaitMessage();
  }
}

}  // namespace
