// The photo cropping puzzle (room class "PhotoCropping"): the player takes a series of required
// photographs of the scene with a camera viewfinder, frames each in a panel and has it checked.
//
// Model
// - Photo tasks (PhotoTask.h) in the order of PhotosList ([PhotoCropping] of room_ext.ini), each with an
//   icon in a row of photo icons: "ICON_RAMKA" for the first, clones "ICON_RAMKA_<i>" 5 pixels apart
//   for the others. The viewfinder (ViewFinder.h, keys of [Photographing]) follows the mouse inside the
//   work area (item WorkArea, else the viewport).
// - Phases of the current task: 0 idle → 1 framing (the finder zooms in and follows the mouse) → a
//   click inside the work area → 2 shot (the frame picture, cursor, Solve button and a covered icon row
//   left out of the picture for one frame) → 3 flash → 4 framing panel (zoom 1.0 to about 2.5 in
//   steps of 0.1; Snap or Cancel) → 5 check dialog (Continue, Skip or Try again) → 6 the task's voice
//   lines end → the next task at 1, or 0 after the last: the puzzle is over (the Solve button goes),
//   "PUZZLE_WIN" shows, then "HUMAN_COMPLETED" (and one hint more) when at least MinSuccessPhotoForWin
//   photos passed, else "HUMAN_LOSE" when some and at least LoseLessSuccessPhoto passed. Cancel and Try
//   again go back to 1 with the same task.
// - The two dialogs belong to the in-game dialog set; the room shows them, polls them and hides them.
//   Solve ends the series with "PUZZLE_WIN" alone. No hints in this room.
// - Saved: the base room, the phase, the viewfinder, the current task and every task's block; a save
//   in phase 4 or 5 brings its dialog back. The configuration comes from AfterLoadInit.
// Failure: without PhotosList only Solve ends the room; missing items are logged by their lookups and
// their feature skipped; thresholds above the number of photos are logged and corrected; a save whose
// task count, phase or task index does not fit the room is refused (ErrBadData). Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "game/SpyGame/Rooms/Puzzles/ViewFinder.h"
#include "game/SpyGame/Rooms/RoomBase.h"

namespace PhotoCropping {

class CPhotoCropping : public CRoomBase {
 public:
  enum Phase : int32_t {
    Idle = 0,
    Framing = 1,
    Shot = 2,
    Flash = 3,
    FramingPanel = 4,
    CheckDialog = 5,
    VoiceLines = 6,
  };
  // The framing panel's zoom: steps and limits, compared in single precision.
  static constexpr float ZoomStep = 0.1f;
  static constexpr float MaxZoom = 2.4f;
  static constexpr float MinZoom = 1.0f;

  CPhotoCropping();
  ~CPhotoCropping() override;

  static const char* GetClassStaticName() { return "PhotoCropping"; }
  static std::shared_ptr<CRoomBase> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The viewfinder's keys, the tasks with their icons, the thresholds, the markers and the work area.
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  // The tasks reset, the markers hidden; the first task active and framing.
  void Reset() override;
  // The base Leave, then both dialogs hidden.
  void Leave() override;
  RoomState FrameMove(float dt, bool skipInput) override;
  // The room, the icon row (while shown), the viewfinder.
  void Render() override;
  void SetPos(const plat::Vec2& pos, const aRect* viewport = nullptr) override;
  void SetZoom(const plat::Vec2& zoom, bool aboutCentre) override;
  // "PUZZLE_WIN" alone; the series stops, its dialogs and viewfinder put away.
  void Solve() override;
  bool CanShowHint() override { return false; }
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;
  // The base room's sounds and the current task's voice line.
  void StopSounds() override;

  // The viewfinder's area: the work area's rectangle, else the viewport.
  void UpdateFinderArea();
  // Phase 1: the viewfinder zooms in and waits, following the mouse.
  void StartFraming();
  // Keeps the Solve button and a covered icon row out of the shot (false) or brings them back (true).
  void SetShotOverlaysVisible(bool visible);
  // The next task, or the end of the series: the puzzle over, its markers shown.
  void NextPhoto();

  int32_t GetPhase() const { return m_phase; }
  uint32_t GetCurrentTask() const { return m_currentTask; }
  std::vector<CPhotoTask>& GetTasks() { return m_tasks; }
  CViewFinder& GetViewFinder() { return m_viewFinder; }
  CSpyItem* GetWorkArea() const { return m_workArea; }
  uint32_t GetWinThreshold() const { return m_winThreshold; }
  uint32_t GetLoseThreshold() const { return m_loseThreshold; }
  bool AreIconsShown() const { return m_iconsShown; }

 private:
  // The shooting area: the work area's rectangle, else the viewport.
  aRect ShootingArea() const;
  void HideDialogs();
  // Phases 4 and 5: the dialogs' results.
  void UpdateFramingPanel();
  void UpdateCheckDialog();

  CSpyItem* m_puzzleWin = nullptr;
  CSpyItem* m_humanCompleted = nullptr;
  CSpyItem* m_humanLose = nullptr;
  CSpyItem* m_workArea = nullptr;
  int32_t m_phase = Idle;
  CViewFinder m_viewFinder;
  uint32_t m_currentTask = 0;
  std::vector<CPhotoTask> m_tasks;
  uint32_t m_loseThreshold = 0;
  uint32_t m_winThreshold = 0;
  bool m_iconsShown = true;
  bool m_solveHiddenForShot = false;  // the shot hid the panel's Solve button
};

}  // namespace PhotoCropping
