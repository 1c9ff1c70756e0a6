// One playable investigation (a case): its rooms, close-ups and puzzle screens under one folder, its
// personages with their tasks, its scripted events, an optional global map, evidence box and cards
// room. The game object owns one investigation and drives it through its life cycle: construct, Init
// (once), then per investigation Load, AfterLoadInit (once the resource manager has loaded
// everything), Reset, Entry, FrameMove and Render every frame of play, Exit, Unload.
//
// Model
// - State (InvestigationState): 0 to 4 the life cycle, 5 playing in a room, 6 to 36 the fades, modal
//   dialogs, players, special rooms and requests to the game object. A modal state remembers the state
//   to return to (saved state); the pause keeps its own (pause-saved state), so a pause entered in a
//   dialog returns to it.
// - The shared services (in-game dialog set, rooms manager, personages manager) are bound by Init and
//   not owned. The rooms belong to the rooms manager; the investigation holds plain pointers to the
//   current room, the special rooms and the back stack (rooms left by zooming into a close-up,
//   innermost last).
// - Every frame FrameMove steps the current state; the playing states run UpdatePlaying: dialogs,
//   inventory, due scripted events, the panel's buttons, the room and its result, wrong clicks,
//   inventory drag and drop, tips.
// Files: Investigation.cpp (life cycle), InvestigationStates.cpp (frame update, pause),
// InvestigationInput.cpp (panel buttons, room results, wrong clicks, drag and drop, debug commands),
// InvestigationNavigation.cpp (rooms, close-ups, map, evidence box, cards, personages),
// InvestigationEvents.cpp (scripted events).
// Failure: every operation checks the state itself; a call in the wrong state does nothing. Missing
// rooms, items, personages, sounds and cards are logged and the step is skipped. Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/HitPointCollector.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "game/SpyGame/TipEvents.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"

class aSound;
class CDialogSpyGamePanel;
class CGlobalMap;
class CInGameDialogs;
class CInvCards;
class CInvDockets;
class CPersonage;
class CPersonagesManager;
class CResManager;
class CRoomBase;
class CRoomsManager;
class CSpyEventBase;
class CSpyItem;
namespace GUI {
class Window;
class Style;
}  // namespace GUI

enum InvestigationState : int32_t {
  InvConstructed = 0,
  InvInitialised = 1,     // Init, Unload
  InvLoaded = 2,          // Load: resources queued
  InvLinked = 3,          // AfterLoadInit, Exit
  InvReset = 4,           // Reset: ready to enter
  InvPlaying = 5,         // playing in a room
  InvZoomIn = 6,          // fading into a close-up
  InvZoomOut = 7,         // fading out of a close-up
  InvPhoneCall = 8,       // ChangePersonages conversation
  InvCollectedItem = 9,   // collected-item dialog
  InvCollectedEvidence = 10,
  InvCardDialog = 11,     // investigation-card dialog
  InvInDockets = 12,      // in the evidence box
  InvInCards = 13,        // in the cards room
  InvItemIdent = 14,      // NpcItemIdent dialog
  InvEventForItem = 15,
  InvPersonagesDialog = 16,
  InvComics = 17,
  InvFlash = 18,
  InvClip = 19,
  InvTip = 20,
  InvSearchFinished = 21,
  InvLocationFinished = 22,
  InvSolveConfirm = 23,
  InvCompleteEffect = 24,  // InvestigationWin
  InvClosed = 25,          // InvestigationClose: next investigation
  InvReplay = 26,          // replay requested after the time ran out
  InvQuit = 27,            // quit requested after the time ran out
  InvOnMap = 28,
  InvMenu = 29,            // in-game menu requested
  InvClickWarning = 30,    // too-many-clicks warning
  InvTimeIsOver = 31,
  InvChooseMode = 32,
  InvPaused = 33,
  InvHintTargeting = 34,
  InvQuitConfirm = 35,
  InvHelp = 36,            // help requested
  InvStateCount,           // one past the last state: a new state goes before it
};

class CInvestigation : public aSerialize::aSerializeEntity {
 public:
  using BackStack = std::vector<CRoomBase*>;

  // Wrong clicks within this many seconds count together.
  static constexpr float BadClickAge = 10.0f;
  static constexpr size_t BadClickWarning = 7;
  static constexpr size_t BadClickPenalty = 10;
  // The Timed clock set by Entry, in seconds.
  static constexpr float StartTime = 1500.0f;
  // Close-up fades run at this many units of the zoom factor per second.
  static constexpr float ZoomSpeed = 4.0f;

  // Names empty, services none, state 0, debug colour 0xFF0000FF, map not allowed.
  CInvestigation();
  // Unload, then the members are released.
  virtual ~CInvestigation();
  CInvestigation(const CInvestigation&) = delete;
  CInvestigation& operator=(const CInvestigation&) = delete;

  // ---- Life cycle (Investigation.cpp) ----

  // Only in state 0: binds the services, the events manager and the tip events; the play area; state 1.
  virtual void Init(CInGameDialogs* dialogs, CRoomsManager* roomsManager, CPersonagesManager* personagesManager);
  // Not in state 0: Unload, then reads path + name + "/_investigation.ini", queues the rooms and loads
  // the texts; state 2.
  virtual void Load(const std::string& path, const std::string& name);
  // Only in state 2 once the resource manager has finished loading: special rooms, personages and
  // their AI, rooms, events and sounds linked; state 3. Without personages the state stays 2.
  virtual void AfterLoadInit();
  // Not in states 0 to 2: back to the start of the investigation; keep leaves the tip counters, tip
  // events, the too-many-clicks flag and the panel task lists as they are; state 4.
  virtual void Reset(bool keep);
  // Only in state 4: enters the start room (state 5) or the global map (28), plays the music, runs
  // one due event and sets the clock to 1500 s.
  virtual void Entry();
  // Not in states 0 to 2: leaves the current room; state 3.
  virtual void Exit();
  // Not in states 0 and 1: drops everything Load and AfterLoadInit made; state 1.
  virtual void Unload();

  // ---- Frame update (InvestigationStates.cpp) ----

  // One frame of the current state; returns the state after it.
  virtual int32_t FrameMove(float dt);
  // As the panel's Menu button: in the play states (5, 12, 13, 28) the state is saved, the panel
  // paused and blocked, state 29 (the game object then runs its in-game menu). Nothing in other states.
  void OpenMenu();
  // Back from the in-game menu (29) or the help (36) to the saved state.
  virtual void CloseModal();
  // The window closes: the pause and the help are left, a fade is finished, and every window that only
  // waits for the player is closed as the player would close it (a tip, the hint targeting, the Solve
  // question with No, the collected-item, card, identification, event, search and location dialogs and
  // the too-many-clicks warning with their OK, the time-is-over questions back to play, which asks them
  // again), then the menu state as OpenMenu enters it. True in state 29; false, with what was closed
  // left closed, while a passage runs (a phone call, a conversation, a comic, a film, a clip, the
  // complete effect) or the case has ended (25 to 27).
  bool BringToMenuForClose();
  // Whether the state is a passage: a phone call, a conversation, a comic, a film, a clip or the
  // complete effect, which a save cannot continue.
  static bool IsPassageState(int32_t state);
  // Told before a due event runs outside the run that follows a passage (so before any passage starts):
  // keep is true while the investigation stands as a save continues it, in state 29 with the state it
  // left as the saved state (the game object keeps the case then); false in a state a save cannot
  // continue (what was kept must be dropped). Not told inside another event.
  using CaseKeeper = std::function<void(bool keep)>;
  void SetCaseKeeper(CaseKeeper keeper) { m_caseKeeper = std::move(keeper); }
  // Enters (true) or leaves (false) the pause, state 33.
  virtual void SetPause(bool paused);
  // The play update of states 5, 12, 13 and 28.
  virtual void UpdatePlaying(float dt);
  // The current personage has a non-empty hidden-object task list for the room.
  bool HasISpyTasks(CRoomBase* room) const;

  // ---- Input and navigation (InvestigationInput.cpp, InvestigationNavigation.cpp) ----

  // The debug command channel (message 1024 with type 0 clear, 1 append, 2 run); always 0.
  virtual int32_t OnWindowMessage(uint32_t message, uintptr_t type, intptr_t character);
  // A door (zoom false) or a close-up (zoom true); "_BACK" zooms out. False for an unknown room or
  // the current one.
  virtual bool JumpToRoom(const std::string& name, bool zoom);
  virtual void ZoomOut();
  virtual void GoToGlobalMap();
  virtual bool OpenDocketsRoom();
  virtual bool OpenInvCards();
  virtual bool ShowInvCard(const std::string& name);
  virtual void SelectPersonage(const std::string& name);
  virtual void UpdatePanelButtons();

  // ---- Scripted events (InvestigationEvents.cpp) ----

  // At most one due event (the room's first, else the investigation's); true when one was handled.
  virtual bool RunNextEvent();
  // Carries the event out by its class name with its texts in the group (it becomes the current
  // event); false for a class not handled and for a conversation or Flash movie that does not start.
  virtual bool ProcessEvent(CSpyEventBase* event, const std::string& group);
  // The personage change of the current ChangePersonages event; nothing for another event.
  virtual void OnEventChangePersonages();
  // The hide, show and score of the current EventForItem event; nothing for another event.
  virtual void ApplyEventResult();
  // The text of the id in the investigation's texts, closing by itself; nothing for an empty id.
  virtual void ShowPanelText(const std::string& textId);
  // The handlers of the event kinds (InvestigationEvents.cpp).
  friend struct InvestigationEventKinds;

  // ---- Drawing (InvestigationRender.cpp) ----

  // One frame by state: the room stack, the in-game dialogs and what the state shows on top; an
  // unknown state draws "Error - unknown state!" in red (nothing without the font "sys_s").
  virtual void Render();
  // The current room with the rooms it covers, back first: frames around small close-ups and the play
  // area darkened under each covering room. Nothing without a current room.
  virtual void RenderRoomStack();
  // The debug overlay: the outline list and, on keys, the hit points of the item under the mouse.
  // The game object draws it after Render while cheat keys are enabled; nothing without a current room.
  void RenderDebugInfo();
  const HitPointCollector& GetHitPoints() const { return m_hitPoints; }

  // ---- Save (InvestigationSave.cpp) ----

  // Saves or loads the investigation's fields into its unit (opened by the caller); loading then plays
  // the saved music and refreshes the panel. Throws aSerializeException: the archive's errors, code 10
  // for a room name the rooms manager lacks, code 5 for a back stack longer than the data left, code 12
  // for a zoom factor that is no number.
  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // ---- Access ----

  // Binding without Init and Load, for screens that only need the names and services: the name (and
  // the entity name "<Investigation: " + name + ">"), the folder and the three services.
  void SetName(const std::string& name);
  void SetFolder(const std::string& folder) { m_folder = folder; }
  void SetInGameDialogs(CInGameDialogs* dialogs) { m_dialogs = dialogs; }
  void SetRoomsManager(CRoomsManager* rooms) { m_roomsManager = rooms; }
  void SetPersonagesManager(CPersonagesManager* personages) { m_personagesManager = personages; }

  virtual CRoomBase* GetDocketsRoom() const { return m_evidenceBox; }
  // Stores the room as current without entering or leaving anything.
  virtual void SetCurrentRoom(CRoomBase* room) { m_currentRoom = room; }
  virtual CRoomBase* GetCurrentRoom() const { return m_currentRoom; }

  int32_t GetState() const { return m_state; }
  int32_t GetSavedState() const { return m_savedState; }
  int32_t GetPauseSavedState() const { return m_pauseSavedState; }
  std::string GetName() const { return m_name; }
  const std::string& GetFolder() const { return m_folder; }
  const std::string& GetStartRoom() const { return m_startRoom; }
  const std::string& GetMusic() const { return m_music; }
  bool IsLocale() const { return m_locale; }
  const std::string& GetTextPath() const { return m_textPath; }
  const aOptionsFile& GetIni() const { return m_ini; }
  CInGameDialogs* GetInGameDialogs() const { return m_dialogs; }
  CRoomsManager* GetRoomsManager() const { return m_roomsManager; }
  CPersonagesManager* GetPersonagesManager() const { return m_personagesManager; }
  CTipEvents& GetTipEvents() { return m_tipEvents; }
  CSpyEventsManager& GetEventsManager() { return m_eventsManager; }
  CSpyEventBase* GetCurrentEvent() const { return m_currentEvent; }
  const aRect& GetPlayArea() const { return m_playArea; }
  CSpyItem* GetCollectedItem() const { return m_collectedItem; }
  CSpyItem* GetIdentifiedItem() const { return m_identifiedItem; }
  CRoomBase* GetGlobalMap() const { return m_globalMap; }
  CRoomBase* GetCardsRoom() const { return m_cardsRoom; }
  const std::string& GetLastLocation() const { return m_lastLocation; }
  BackStack& GetBackStack() { return m_backStack; }
  const BackStack& GetBackStack() const { return m_backStack; }
  bool IsCloseUpOpen() const { return !m_backStack.empty(); }
  float GetZoomFactor() const { return m_zoomFactor; }
  bool IsMapAllowed() const { return m_mapAllowed; }
  bool IsClickWarningShown() const { return m_clickWarningShown; }
  const std::list<float>& GetBadClicks() const { return m_badClicks; }
  const std::deque<CSpyItem*>& GetDebugOutline() const { return m_debugOutline; }
  float GetDebugBlinkPhase() const { return m_debugBlinkPhase; }
  // The debug command buffer, shared by the whole program.
  static std::string& DebugCommand();

 protected:
  // Blocks the panel ("BlockWidget" shown, block pause set) or unblocks it.
  void BlockPanel(bool blocked);
  // The game panel of the dialog set, or none.
  CDialogSpyGamePanel* GetPanel() const;
  // The current personage, or none.
  CPersonage* GetCurrentPersonage() const;
  // The loaded sound of that name in the empty group, or none; no log.
  aSound* FindSound(const std::string& name) const;
  // Plays one of the four sounds when it is loaded.
  static void PlaySound(aSound* sound);
  // The current room's items scale := the zoom factor.
  void ApplyZoomFactor();
  // The runs of due events after a player or the complete effect: while one runs and the state stays
  // the saved state. True when none of them changed the state: play goes on in this frame. False when
  // one opened a modal state of its own (a clip, film or comic, a dialog) or closed the case.
  bool RunDueEventsAfterModal();
  // The case keeper told before a due event runs (see SetCaseKeeper).
  void KeepCaseBeforeEvent();
  // The end of the zoom-out fade: back to the room on top of the back stack (or the global map).
  void FinishZoomOut();
  // State 20 while the balloon is not fully shown: the play update of the state it came from, as with no
  // balloon up; back in that state, the balloon closing, when the update left it or made the tip moot.
  void PlayUnderTip(float dt);
  // Play update steps (InvestigationInput.cpp): false when the update ends here.
  bool HandlePanelButtons();
  bool HandleRoomResult(int32_t roomState, float dt);
  void CountWrongClick(float dt);
  void HandleInventoryDragDrop();
  // The collected special item of the room (room state 8).
  void OnSpecialItemCollected();
  // The score step: score + n unless the current room's no-score flag is set.
  void AddScore(int32_t n);
  // The debug command: room.item.
  void RunDebugCommand(const std::string& command);

  // The parsed "_investigation.ini".
  aOptionsFile m_ini;
  std::string m_folder;      // path + name + "/"
  std::string m_name;
  std::string m_startRoom;   // [Main] StartRoom
  std::string m_music;       // [Main] Music
  bool m_locale = false;     // [Main] InternalLanguage equals the game language
  std::string m_textPath;    // the investigation.txt that was loaded
  CResManager* m_resManager = nullptr;
  CInGameDialogs* m_dialogs = nullptr;
  CTipEvents m_tipEvents;
  aRect m_playArea{};        // right of the game panel: x = screen width − 845, 845 × 768
  CSpyItem* m_collectedItem = nullptr;
  CSpyItem* m_identifiedItem = nullptr;
  CRoomBase* m_globalMap = nullptr;   // room "GlobalMap"
  CRoomBase* m_evidenceBox = nullptr; // [Main] InvDocketsRoom
  CRoomBase* m_cardsRoom = nullptr;   // room "InvCards"
  GUI::Style* m_frameStyle = nullptr; // "ravoz_style_gb"
  std::shared_ptr<GUI::Window> m_frameWindow;
  aSound* m_soundDialogShow = nullptr;    // "dialog_show"
  aSound* m_soundZoomIn = nullptr;        // "closeup_zoomin"
  aSound* m_soundZoomOut = nullptr;       // "closeup_zoomout"
  aSound* m_soundMultiClick = nullptr;    // "multiclick"
  CSpyEventBase* m_currentEvent = nullptr;
  std::deque<CSpyItem*> m_debugOutline;
  uint32_t m_debugColour = 0xFF0000FF;
  float m_debugBlinkPhase = -1.0f;        // −1 off, else 0..1
  std::list<float> m_badClicks;           // ages of recent wrong clicks
  int32_t m_state = InvConstructed;
  int32_t m_savedState = -1;
  int32_t m_pauseSavedState = -1;
  CRoomsManager* m_roomsManager = nullptr;
  std::string m_lastLocation;
  CRoomBase* m_currentRoom = nullptr;
  CSpyEventsManager m_eventsManager;
  BackStack m_backStack;
  CPersonagesManager* m_personagesManager = nullptr;
  float m_zoomFactor = 1.0f;
  bool m_mapAllowed = false;
  bool m_clickWarningShown = false;
  CaseKeeper m_caseKeeper;
  int32_t m_eventDepth = 0;       // events being carried out, one inside another
  bool m_afterPassage = false;    // the due events after a passage run
  HitPointCollector m_hitPoints;          // debug overlay
};
