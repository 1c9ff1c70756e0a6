// The in-game HUD that frames every room while an investigation is played: buttons (Back, Map, Menu,
// Clues, Evidences, Solve, Help, Hints), the remaining hints, the score, the clock of a Timed game, the
// current personage's notepad with two task lists, blinking highlights and the inventory strip.
//
// Model
// - One panel, the first member of the in-game dialog set, which initialises, updates and hides it.
// - The panel never acts on a button itself: a press becomes a result id in the dialog state (3 to 16,
//   PanelResult), which the investigation reads each frame. Hints, score, clock and task lists are set
//   by the investigation, the personages, the rooms and the scripted events.
// - Dialog state: 0 until Init, 1 hidden, 2 shown, 3 and above a result.
// - The controls are held as plain records (area, visible, enabled) by Control; the drawing, the
//   texts and the effects of the window come with the HUD's window script.
// - The two task lists belong to the personages; the panel keeps pointers to them and never changes
//   them. It tracks its own display state per line of the room list (TaskLineRecord).
// Failure: operations before Init change nothing of the dialog state; UseHint with no hints left does
// nothing; the remaining time never goes below 0. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/BonusLogo.h"
#include "game/SpyGame/RoomTask.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aSound;
class CInventory;

// Result ids of the panel's state.
enum PanelResult : int32_t {
  PanelShown = 2,
  PanelBack = 3,
  PanelMap = 4,
  PanelMenu = 5,
  PanelArrowLeft = 6,
  PanelArrowRight = 7,
  PanelClues = 8,
  PanelEvidences = 9,
  PanelHintTargetChosen = 10,
  PanelHintsDisabledPress = 11,
  PanelSolve = 12,
  PanelClock = 13,
  PanelHint = 14,
  PanelHintTargetingEnded = 15,
  PanelHelp = 16,
};

// A line of the room task list as the panel shows it.
struct TaskLineRecord {
  enum State : int32_t { Open = 0, Done = 1, Changing = 2 };
  std::string textId;  // name + "_" + open count for a named task, the item identifier otherwise
  std::string key;     // the task's name; empty for an unnamed task
  int32_t state = Open;
};

// An open line of the room list the player can spend a hint on.
struct HintTarget {
  aRect area;
  std::string item;  // item identifier
};

class CDialogSpyGamePanel : public aSerialize::aSerializeEntity {
 public:
  // The controls rooms and the investigation show, hide, enable or hit-test.
  enum Control : size_t {
    GamePanel,
    BlockWidget,
    BackBtnPanel,
    Back,
    Map,
    Clues,
    Evidences,
    Solve,
    Hints,
    HintsCount,
    ArrowLeft,
    ArrowRight,
    PersonagesFotos,
    ItemsToFind,
    InventoryArea,  // the inventory strip's area (CInventory reads it at Init)
    ControlCount
  };
  struct ControlState {
    aRect area;  // screen rectangle
    bool visible = true;
    bool enabled = true;
  };

  // Below this many seconds a Timed game is in low time.
  static constexpr float LowTimeLimit = 120.0f;

  CDialogSpyGamePanel();
  CDialogSpyGamePanel(const CDialogSpyGamePanel&) = delete;
  CDialogSpyGamePanel& operator=(const CDialogSpyGamePanel&) = delete;

  // ---- Dialog ----

  // Once (state 0 only): the sounds "low_time" and "hint_minus" (missing ones are skipped);
  // clock, pause, block, blink, targeting and lists back to their start, score 0, hints 0 and allowed;
  // hidden (state 1).
  void Init();
  // Nothing in state 0; otherwise visible, state 2.
  void Show();
  // Nothing in state 0; otherwise hidden, state 1.
  void Hide();
  bool IsVisible() const { return m_visible; }
  int32_t GetState() const { return m_state; }
  // Sets a result (a button press); nothing in state 0.
  void SetResult(int32_t result);
  // One frame: the room task list, the clock, the blink phase, hint targeting by the left mouse button
  // (results 10, 15) and a press on the disabled "Hints" button (11). Stops after the task list while
  // the block widget is shown.
  void Update(float dt);

  // ---- Controls ----

  ControlState& GetControl(Control control) { return m_controls[control]; }
  const ControlState& GetControl(Control control) const { return m_controls[control]; }
  void SetControlVisible(Control control, bool visible) { m_controls[control].visible = visible; }
  void SetControlEnabled(Control control, bool enabled) { m_controls[control].enabled = enabled; }
  bool IsControlVisible(Control control) const { return m_controls[control].visible; }
  bool IsControlEnabled(Control control) const { return m_controls[control].enabled; }
  void SetControlArea(Control control, const aRect& area) { m_controls[control].area = area; }
  // Inside "GamePanel", a visible "BackBtnPanel" or a visible "Solve"; otherwise whether the player is
  // choosing a hint target. False while the panel is hidden.
  bool IsPointOverPanel(int x, int y) const;

  // ---- Block widget and pauses ----

  // Shows or hides "BlockWidget" (the panel takes no clicks through it).
  void ShowBlockWidget(bool shown) { m_controls[BlockWidget].visible = shown; }
  bool IsBlockWidgetVisible() const { return m_controls[BlockWidget].visible; }
  // Search pause := paused, or no search active; a Timed game then shows the paused clock.
  void SetPause(bool paused);
  // Block pause := blocked and a search active; a Timed game then shows the paused clock.
  void SetBlockPause(bool blocked);
  bool IsSearchPause() const { return m_searchPause; }
  bool IsBlockPause() const { return m_blockPause; }
  bool IsPauseShown() const { return m_pauseShown; }
  bool IsSearchActive() const { return m_searchActive; }

  // ---- Hints ----

  // Hints allowed; "Hints" is enabled exactly when hints > 0 and allowed.
  void SetHintsEnabled(bool allowed);
  void SetHintsCount(uint32_t hints);
  uint32_t GetHintsCount() const { return m_hints; }
  bool AreHintsAllowed() const { return m_hintsAllowed; }
  // One hint less and "hint_minus" plays; nothing when none is left.
  void UseHint();
  // The player is choosing a task line to spend a hint on.
  void SetHintTargeting(bool on) { m_hintTargeting = on; }
  bool IsHintTargeting() const { return m_hintTargeting; }
  // Result 14 or 15 for a press on "Hints" or "HintsCount"; nothing with a search and no target.
  void OnHintsClick();
  const std::string& GetChosenHintTarget() const { return m_chosenHintTarget; }
  const std::vector<HintTarget>& GetHintTargets() const { return m_hintTargets; }
  // The open lines of the room list as hint targets, in list order (rebuilt by the list's layout).
  void SetHintTargets(std::vector<HintTarget> targets) { m_hintTargets = std::move(targets); }

  // ---- Score and clock ----

  void SetScore(int32_t score) { m_score = score; }
  int32_t GetScore() const { return m_score; }
  // Remaining time := seconds; low time below 120 s unless the game is carefree.
  void SetTime(float seconds);
  // Remaining time += seconds; low time below 120 s whatever the mode.
  void AddTime(float seconds);
  float GetRemainingTime() const { return m_remainingTime; }
  bool IsLowTime() const { return m_lowTime; }
  // A short clock warning, unless in low time.
  void StartClockWarning(float seconds);
  bool IsClockWarning() const { return m_clockWarning; }
  float GetClockWarningTime() const { return m_clockWarningTime; }
  // "clock_text": "mm:ss", the text of "pause", or empty in a carefree game.
  const std::wstring& GetClockText() const { return m_clockText; }
  float GetBlinkPhase() const { return m_blinkPhase; }

  // ---- Flags written and read directly ----

  void SetEvidencesBlink(bool blink) { m_evidencesBlink = blink; }
  bool IsEvidencesBlink() const { return m_evidencesBlink; }
  void SetCluesBlink(bool blink) { m_cluesBlink = blink; }
  bool IsCluesBlink() const { return m_cluesBlink; }
  void SetInventory(CInventory* inventory) { m_inventory = inventory; }
  CInventory* GetInventory() const { return m_inventory; }
  void SetInventoryActive(bool active) { m_inventoryActive = active; }
  // The bonus-symbol strip: every symbol unlit; the symbol named by the item lit.
  void ResetBonusLogo() { m_bonusLogo.Reset(); }
  void CollectBonusSymbol(const std::string& itemName) { m_bonusLogo.CollectSymbol(itemName); }
  CBonusLogo& GetBonusLogo() { return m_bonusLogo; }
  bool IsInventoryActive() const { return m_inventoryActive; }

  // ---- Task lists ----

  // Current personage := the name.
  void SetPersonage(const std::string& personageName) { m_currentPersonage = personageName; }
  const std::string& GetPersonage() const { return m_currentPersonage; }
  // The personage's own tasks with their header id and string group.
  void SetPersonageTasks(const std::string& headerId, const RoomTaskList* tasks, const std::string& group);
  // The current room's tasks: line records rebuilt, search active and the pause set, clock display.
  void SetRoomTasks(const std::string& headerId, const RoomTaskList* tasks, const std::string& group,
                    bool searchActive);
  // Both lists none, blinks, search and records cleared.
  void ClearTasks();
  // The first line showing the identifier starts changing; the identifier waits to be matched.
  void MarkItemFound(const std::string& itemIdent);
  // Line record bookkeeping of the room list (created on first sight, found names matched).
  void UpdateTaskList();
  const RoomTaskList* GetRoomTasks() const { return m_roomList; }
  const RoomTaskList* GetPersonageTasks() const { return m_personageList; }
  const std::string& GetRoomGroup() const { return m_roomGroup; }
  const std::string& GetPersonageGroup() const { return m_personageGroup; }
  const std::string& GetRoomHeaderId() const { return m_roomHeaderId; }
  const std::string& GetPersonageHeaderId() const { return m_personageHeaderId; }
  const std::list<TaskLineRecord>& GetTaskLineRecords() const { return m_taskLines; }
  const std::list<std::string>& GetFoundNames() const { return m_foundNames; }
  bool IsFindsPending() const { return m_findsPending; }
  // The text id a task line shows: name + "_" + open count (1 when none is open), or the first item.
  static std::string TaskTextId(const RoomTask& task);

 private:
  void UpdateClock(float dt);
  void ShowPausedClock();
  void UpdateHintsButton() { m_controls[Hints].enabled = m_hints > 0 && m_hintsAllowed; }
  // The item of a hint target under the mouse, or none.
  const HintTarget* HintTargetAt(int x, int y) const;

  int32_t m_state = 0;
  bool m_visible = false;
  std::string m_currentPersonage;
  float m_blinkPhase = 0.0f;  // 0 ≤ phase < 2
  CInventory* m_inventory = nullptr;
  CBonusLogo m_bonusLogo;
  bool m_inventoryActive = true;
  bool m_evidencesBlink = false;
  bool m_cluesBlink = false;
  bool m_hintsAllowed = true;
  uint32_t m_hints = 0;
  int32_t m_score = 0;
  bool m_lowTime = false;
  float m_remainingTime = 0.0f;
  bool m_searchActive = false;
  bool m_pauseShown = false;
  bool m_searchPause = true;
  bool m_blockPause = false;
  float m_lastFrameTime = 0.0f;
  bool m_clockWarning = false;
  float m_clockWarningTime = 0.0f;
  float m_lowTimeSoundTimer = 5.0f;
  bool m_hintTargeting = false;
  std::wstring m_clockText;
  aSound* m_soundLowTime = nullptr;    // "low_time"; none when not loaded
  aSound* m_soundHintMinus = nullptr;  // "hint_minus"
  std::array<ControlState, ControlCount> m_controls{};

  // Task lists.
  const RoomTaskList* m_personageList = nullptr;
  const RoomTaskList* m_roomList = nullptr;
  std::string m_personageHeaderId;
  std::string m_roomHeaderId;
  std::string m_personageGroup;
  std::string m_roomGroup;
  std::list<std::string> m_foundNames;
  bool m_findsPending = false;
  std::vector<HintTarget> m_hintTargets;
  std::string m_chosenHintTarget;
  std::list<TaskLineRecord> m_taskLines;
};
