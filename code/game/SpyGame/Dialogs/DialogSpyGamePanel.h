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
// - The window "SpyGameInterface" carries the controls, texts and notepads; the panel binds them at
//   Init, draws the task lists, the inventory, the symbols and the effects when the window ends
//   drawing, and blinks Back, Clues and Evidences. Without a GUI server (the game's logic run headless)
//   the controls the investigation, the rooms and the inventory use (Control) are plain records (area,
//   visible, enabled) and the texts are only kept.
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

#include <memory>

#include "game/SpyGame/Dialogs/BonusLogo.h"
#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/SpyGame/RoomTask.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aParticleSystem;
class aSound;
class CInventory;
namespace GUI {
class StaticText;
class Widget;
struct EventArgs;
}  // namespace GUI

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

class CDialogSpyGamePanel : public CDialogBase, public aSerialize::aSerializeEntity {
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

  // Once (state 0 only): the window "SpyGameInterface" with its widgets, render notifications and
  // button results; the particle systems "Show_task_1", "Show_task_2", ... and "Lose_hint", the sounds
  // "low_time", "hint_minus" and "hint_plus" (missing ones are skipped); the free text "ItemTasks"; the
  // bonus symbols from the window's children; clock, pause, block, blink, targeting and lists back to
  // their start, score 0, hints 0 and allowed; hidden (state 1).
  void Init() override;
  // One frame: the room task list, the bonus symbols (a hint for a completed set), the effects, the
  // clock, the blink phase, hint targeting by the left mouse button (results 10, 15), a press on the
  // disabled "Hints" button (11) and the notepad's visibility. Stops after the effects while the block
  // widget is shown.
  void Update(float dt);
  // The save block: the controls' states, blink phase, hints, flags, score, clock and the bonus
  // symbols as a child object. Loading clears the task lists first (the investigation sets them
  // again) and restores hints, score, visibility, block and the controls. Throws aSerializeException
  // on a damaged archive.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // ---- Controls ----

  // The control's screen area, own visible and enabled flags: its widget's once bound, else the record.
  ControlState GetControl(Control control) const;
  void SetControlVisible(Control control, bool visible);
  void SetControlEnabled(Control control, bool enabled);
  bool IsControlVisible(Control control) const { return GetControl(control).visible; }
  bool IsControlEnabled(Control control) const { return GetControl(control).enabled; }
  // The area of a control without its widget (a panel without its window).
  void SetControlArea(Control control, const aRect& area) { m_controls[control].area = area; }
  // The control's widget; null without one.
  GUI::Widget* GetControlWidget(Control control) const { return m_controlWidgets[control]; }
  // Inside "GamePanel", a visible "BackBtnPanel" or a visible "Solve"; otherwise whether the player is
  // choosing a hint target. False while the panel is hidden.
  bool IsPointOverPanel(int x, int y) const;

  // ---- Block widget and pauses ----

  // Shows or hides "BlockWidget" (the panel takes no clicks through it).
  void ShowBlockWidget(bool shown) { SetControlVisible(BlockWidget, shown); }
  bool IsBlockWidgetVisible() const { return IsControlVisible(BlockWidget); }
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
  // One hint less, the lose-hint burst at "HintsCount" and "hint_minus"; nothing when none is left.
  void UseHint();
  // The player is choosing a task line to spend a hint on.
  void SetHintTargeting(bool on) { m_hintTargeting = on; }
  bool IsHintTargeting() const { return m_hintTargeting; }
  // Result 14 or 15 for a press on "Hints" or "HintsCount"; nothing with a search and no target.
  void OnHintsClick();
  const std::string& GetChosenHintTarget() const { return m_chosenHintTarget; }
  const std::vector<HintTarget>& GetHintTargets() const { return m_hintTargets; }

  // ---- Bonus symbols ----

  // The bonus-symbol strip: every symbol unlit; the symbol named by the item lit.
  void ResetBonusLogo() { m_bonusLogo.Reset(); }
  void CollectBonusSymbol(const std::string& itemName) { m_bonusLogo.CollectSymbol(itemName); }
  CBonusLogo& GetBonusLogo() { return m_bonusLogo; }

  // ---- Score and clock ----

  // Score := n; "GameScore" shows it through the text "game_score": its first integer conversion
  // takes the score, "%%" gives "%", any other conversion shows as written.
  void SetScore(int32_t score);
  // The text "game_score" with the score put in as above.
  static std::wstring FormatScore(const std::wstring& format, int32_t score);
  int32_t GetScore() const { return m_score; }
  // Remaining time := seconds; low time below 120 s unless the game is carefree.
  void SetTime(float seconds);
  // Remaining time += seconds; low time below 120 s whatever the mode.
  void AddTime(float seconds);
  float GetRemainingTime() const { return m_remainingTime; }
  bool IsLowTime() const { return m_lowTime; }
  // A short clock warning, unless in low time.
  void StartClockWarning(float seconds);
  // The clock's pulse ended at once (the time ran out and the investigation starts again).
  void StopClockWarning() {
    m_clockWarning = false;
    m_clockWarningTime = 0.0f;
  }
  bool IsClockWarning() const { return m_clockWarning; }
  float GetClockWarningTime() const { return m_clockWarningTime; }
  // "clock_text": "mm:ss", the text of "pause", or empty in a carefree game.
  const std::wstring& GetClockText() const { return m_clockText; }
  // "LevelNumber": the text of "investigation", a blank and n; the text of "prologue" for 0.
  void SetLevelNumber(int32_t n);
  const std::wstring& GetLevelText() const { return m_levelText; }
  float GetBlinkPhase() const { return m_blinkPhase; }

  // ---- Flags written and read directly ----

  void SetEvidencesBlink(bool blink) { m_evidencesBlink = blink; }
  bool IsEvidencesBlink() const { return m_evidencesBlink; }
  void SetCluesBlink(bool blink) { m_cluesBlink = blink; }
  bool IsCluesBlink() const { return m_cluesBlink; }
  void SetInventory(CInventory* inventory) { m_inventory = inventory; }
  CInventory* GetInventory() const { return m_inventory; }
  void SetInventoryActive(bool active) { m_inventoryActive = active; }
  bool IsInventoryActive() const { return m_inventoryActive; }

  // ---- Task lists ----

  // Each child of "PersonagesFotos", "PersonagesTitles" and "PersonagesNotepads" shown exactly when
  // named after the personage (logged when none is); current personage := the name when a notepad
  // matched. Without the window the name is taken as it is.
  void SetPersonage(const std::string& personageName);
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
  // The notepad's header text of the id in the group; gives the point under it where a list starts.
  plat::Vec2 LayoutNotepadHeader(GUI::StaticText* text, const std::string& headerId, const std::string& group);
  // The personage notepad's text shown exactly when a task of either list is visible.
  void UpdateNotepadVisibility();
  // Draws one list from the point (dash, text, strike-through, hint targets of the room list) and moves
  // the point below it.
  void DrawTaskList(GUI::StaticText* text, const std::string& group, const RoomTaskList* tasks, plat::Vec2& point);
  // The task effect particles start at the point.
  void StartTaskEffect(float x, float y);
  bool IsTaskEffectStarted() const { return m_taskEffectStarted; }
  GUI::StaticText* GetPersonageNotepadText() const { return m_personageText; }
  GUI::StaticText* GetRoomNotepadText() const { return m_roomText; }
  // The free text that lays out and draws each task line ("ItemTasks"); null before Init.
  const GUI::StaticText* GetItemTasksText() const { return m_itemTasks.get(); }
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

 protected:
  // The window's drawing ended: state 2, effects, task lists, inventory, symbols.
  bool OnEndRender(GUI::EventArgs& args);
  bool OnBackEndRender(GUI::EventArgs& args);
  bool OnCluesEndRender(GUI::EventArgs& args);
  bool OnEvidencesEndRender(GUI::EventArgs& args);
  bool OnClockBeginRender(GUI::EventArgs& args);
  bool OnHintsClicked(GUI::EventArgs& args);
  // The blink of a button: the bottom fifth of its image, pulsing with the blink phase.
  void DrawBlink(GUI::Widget* widget, int offsetX, int offsetY);
  // The alpha of the blink at the phase.
  static uint8_t BlinkAlpha(float phase);

 private:
  void BindWidgets(GUI::Widget* window);
  void UpdateBonusLogo(float dt);
  void SetWidgetText(GUI::Widget* widget, const std::wstring& text);
  void SetClockText(const std::wstring& text);
  void ShowClockChildren(bool pause, bool carefree);
  // The centre of "HintsCount" on the screen.
  void HintsCountCentre(float& x, float& y) const;
  GUI::StaticText* NotepadText(const char* name) const;
  void UpdateClock(float dt);
  void ShowPausedClock();
  void UpdateHintsButton() { SetControlEnabled(Hints, m_hints > 0 && m_hintsAllowed); }
  // The item of a hint target under the mouse, or none.
  const HintTarget* HintTargetAt(int x, int y) const;

  std::string m_currentPersonage;
  float m_blinkPhase = 0.0f;  // 0 ≤ phase < 2
  CInventory* m_inventory = nullptr;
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
  uint32_t m_reserved = 0;          // saved and loaded, read by nothing else
  bool m_taskEffectStarted = false;  // the task lines' particle effect has started
  bool m_clockWarning = false;
  float m_clockWarningTime = 0.0f;
  float m_lowTimeSoundTimer = 5.0f;
  bool m_hintTargeting = false;
  std::wstring m_clockText;
  std::wstring m_levelText;  // "LevelNumber"
  aSound* m_soundLowTime = nullptr;    // "low_time"; none when not loaded
  aSound* m_soundHintMinus = nullptr;  // "hint_minus"
  aSound* m_soundHintPlus = nullptr;   // "hint_plus"
  aParticleSystem* m_loseHint = nullptr;  // "Lose_hint"
  std::vector<aParticleSystem*> m_taskEffects;  // "Show_task_%u"
  std::array<ControlState, ControlCount> m_controls{};
  std::array<GUI::Widget*, ControlCount> m_controlWidgets{};
  // Further widgets of the window; null when absent.
  GUI::Widget* m_photos = nullptr;     // "PersonagesFotos"
  GUI::Widget* m_titles = nullptr;     // "PersonagesTitles"
  GUI::Widget* m_notepads = nullptr;   // "PersonagesNotepads"
  GUI::Widget* m_blockInventory = nullptr;
  GUI::Widget* m_levelNumber = nullptr;
  GUI::Widget* m_gameScore = nullptr;
  GUI::Widget* m_clock = nullptr;
  GUI::Widget* m_clockTextWidget = nullptr;
  GUI::Widget* m_roomName = nullptr;
  GUI::Widget* m_hintText = nullptr;   // "HintText"
  GUI::StaticText* m_personageText = nullptr;  // the current notepad's "text"
  GUI::StaticText* m_roomText = nullptr;       // the current notepad's "text2"
  std::shared_ptr<GUI::StaticText> m_itemTasks;  // "ItemTasks": lays out and draws each task line
  std::map<std::string, plat::Vec2> m_personageStart;
  std::map<std::string, plat::Vec2> m_roomStart;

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

  CBonusLogo m_bonusLogo;
};
