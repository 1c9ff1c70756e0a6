// The investigation in play for the input and navigation tests: the standard case started in Hall, the
// play update's steps called one at a time, panel results pressed and clicks given to the current room.
#pragma once
#include <string>

#include "game/SpyGame/Personage.h"
#include "game/player/Profile.h"
#include "investigation_fixture.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"

namespace investigation_play {

using investigation_test::CaseSpec;
using investigation_test::InvestigationTest;
using investigation_test::RoomSpec;
using investigation_test::standardCase;
using investigation_test::withMap;

// The play update's steps and the state, reached as a derived class reaches them.
struct Steps : CInvestigation {
  static bool PanelButtons(CInvestigation& i) { return (i.*&Steps::HandlePanelButtons)(); }
  static bool RoomResult(CInvestigation& i, int32_t roomState, float dt) {
    return (i.*&Steps::HandleRoomResult)(roomState, dt);
  }
  static void WrongClick(CInvestigation& i, float dt) { (i.*&Steps::CountWrongClick)(dt); }
  static void DragDrop(CInvestigation& i) { (i.*&Steps::HandleInventoryDragDrop)(); }
  static int32_t& State(CInvestigation& i) { return i.*&Steps::m_state; }
  static bool& MapAllowed(CInvestigation& i) { return i.*&Steps::m_mapAllowed; }
};

// Hall as a search room: its hidden object Vase is drawn as Anna's one task there.
inline void withSearch(CaseSpec& c) {
  std::string& script = c.scripts["Hall/Anna"];
  script.insert(script.find("RoomTask"), "ISpyItemsCount = 1\nISpyDiffLevel = 0\n");
}

// The cards room, class "InvCards", added by the game object.
inline void withCards(CaseSpec& c) {
  RoomSpec cards;
  cards.cls = "InvCards";
  c.globalRooms["InvCards"] = cards;
}

class PlayTest : public InvestigationTest {
 protected:
  void TearDown() override {
    Profile::Current().carefree = carefree;
    InvestigationTest::TearDown();
  }

  // The case written, loaded and started: state 5 in Hall.
  void Play(const CaseSpec& c) {
    write(c);
    LoadAll();
    Start();
  }
  // A tone filed in the common group under that name, for AfterLoadInit to find.
  aSound* AddSound(const std::string& name) {
    aSoundManager* sounds = res->GetSoundManager();
    wav(name + ".wav", 2000);
    sounds->LoadFile(dir.path(), name + ".wav {Volume=1}", "");
    return sounds->GetSound(name, "");
  }

  // The panel reports the result; the play update's panel step reads it.
  bool Press(int32_t result) {
    Panel().SetResult(result);
    return Steps::PanelButtons(investigation);
  }
  // One frame of the current room with the left button pressed at a point of the room, its result
  // given to the play update's room step; that step's answer (false: the update ends).
  bool ClickRoom(int x, int y, float dt = 0.05f) {
    CRoomBase* room = investigation.GetCurrentRoom();
    Mouse(ScreenX(*room, x), ScreenY(*room, y), true);
    return Steps::RoomResult(investigation, room->FrameMove(dt, false), dt);
  }
  // Frames of the current room without a click, each result given to the room step, until the room
  // reports the state or the seconds have passed; the last room state.
  RoomState RunRoomUntil(RoomState wanted, float seconds, float dt = 0.05f) {
    RoomState state = RoomConstructed;
    for (float t = 0.0f; t < seconds; t += dt) {
      CRoomBase* room = investigation.GetCurrentRoom();
      Mouse(0, 0, false);
      state = room->FrameMove(dt, false);
      if (state == wanted) return state;
      Steps::RoomResult(investigation, state, dt);
    }
    return state;
  }
  // The zoom fade's end, as the frame update does it: the panel's buttons and state 5.
  void EndFade() {
    investigation.UpdatePanelButtons();
    SetState(InvPlaying);
  }
  void SetState(int32_t state) { Steps::State(investigation) = state; }

  CPersonage& Anna() { return *personages.GetPersonage("Anna"); }

  bool carefree = Profile::Current().carefree;
};

}  // namespace investigation_play
