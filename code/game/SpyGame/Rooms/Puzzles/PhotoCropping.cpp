// The photo cropping room: load, reset, the phases of a task, the end of the series, Solve and save.
#include "game/SpyGame/Rooms/Puzzles/PhotoCropping.h"

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_serialize.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using aSerialize::aSerializeUnitPtr;

namespace PhotoCropping {

namespace {

// The section of room_ext.ini that holds this room's keys.
const char* const kSection = "PhotoCropping";
const char* const kAfterLoadInit = "PhotoCropping::CPhotoCropping::AfterLoadInit";

// True only for a common area of positive width and height, so rects that merely touch do not
// overlap.
bool overlaps(const aRect& a, const aRect& b) {
  const aRect common = a.Intersect(b);
  return common.width > 0 && common.height > 0;
}

// A threshold key: its value when present, else the fallback; above the number of photos it is logged
// and becomes that number.
uint32_t threshold(const aOptionsFile& options, const char* key, uint32_t fallback, uint32_t photos) {
  uint32_t value = fallback;
  if (options.HasSectionKey(kSection, key)) value = uint32_t(options.GetSectionValueInt(kSection, key));
  if (value > photos) {
    a_log("%s. Value in key '%s' larger than all photos count!", kAfterLoadInit, key);
    value = photos;
  }
  return value;
}

}  // namespace

// Registers the class during static initialization, so the registry can create the room by its
// class name.
const bool CPhotoCropping::ms_registered = CPhotoCropping::RegisterClass();

CPhotoCropping::CPhotoCropping() = default;

CPhotoCropping::~CPhotoCropping() = default;

std::shared_ptr<CRoomBase> CPhotoCropping::Create() { return std::make_shared<CPhotoCropping>(); }

bool CPhotoCropping::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// Works only on a freshly built room, with one task per name in PhotosList. The first task takes
// ICON_RAMKA itself; each later one gets a clone placed 5 px right of the previous icon. For
// example, 60 px wide icons from x 100 sit at 100, 165 and 230. Without the template, tasks get no
// icon.
void CPhotoCropping::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  CRoomBase::AfterLoadInit(evidenceBox, cardsRoom);
  if (m_state != RoomBuilt) return;
  m_viewFinder.Load(m_extOptions, "Photographing");

  std::vector<std::string> names;
  aOptionsFile::SplitList(m_extOptions.GetSectionValue(kSection, "PhotosList"), names);

  CSpyItem* iconTemplate = GetItem("ICON_RAMKA");
  plat::Vec2 place = iconTemplate ? iconTemplate->GetStartPos() : plat::Vec2{0.0f, 0.0f};
  m_tasks.assign(names.size(), CPhotoTask());
  for (size_t i = 0; i < names.size(); ++i) {
    CSpyItem* icon = nullptr;
    if (iconTemplate && i == 0) {
      icon = iconTemplate;
    } else if (iconTemplate) {
      place.x += float(iconTemplate->GetWidthRounded()) + 5.0f;
      icon = m_itemManager.CloneItem("ICON_RAMKA", "ICON_RAMKA_" + std::to_string(i), place);
    }
    m_tasks[i].Load(names[i], this, m_personagesManager, m_extOptions, icon);
  }

  // By default every photo must pass to win, and the lose threshold is 0. A lose threshold above
  // the win threshold is logged, and the win threshold is set back to all photos.
  const uint32_t photos = uint32_t(m_tasks.size());
  m_winThreshold = threshold(m_extOptions, "MinSuccessPhotoForWin", photos, photos);
  m_loseThreshold = threshold(m_extOptions, "LoseLessSuccessPhoto", 0, photos);
  if (m_loseThreshold > m_winThreshold) {
    a_log("%s. Value in key '%s' larger than %s!", kAfterLoadInit, "LoseLessSuccessPhoto", "MinSuccessPhotoForWin");
    m_winThreshold = photos;
  }

  m_puzzleWin = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "PUZZLE_WIN");
  m_humanCompleted = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "HUMAN_COMPLETED");
  m_humanLose = PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "HUMAN_LOSE");
  const std::string workArea = m_extOptions.GetSectionValue(kSection, "WorkArea");
  // An empty WorkArea key, or an item the room lacks, leaves the whole viewport as the shooting
  // area.
  m_workArea = workArea.empty() ? nullptr : GetItem(workArea);
}

void CPhotoCropping::UpdateFinderArea() { m_viewFinder.SetArea(ShootingArea()); }

aRect CPhotoCropping::ShootingArea() const { return m_workArea ? m_workArea->GetRect() : m_viewport; }

// Works only on a ready room: every task is reset and every ending marker hidden. The series
// restarts at the first task in the Framing phase; with no tasks the room stays Idle.
void CPhotoCropping::Reset() {
  CRoomBase::Reset();
  if (m_state != RoomReady) return;
  m_flags.isPuzzle = true;
  m_viewFinder.Reset();
  // The finder's reset takes the whole screen; the frame stays inside the shooting area.
  UpdateFinderArea();
  for (CPhotoTask& task : m_tasks) task.Reset();
  for (CSpyItem* marker : {m_puzzleWin, m_humanCompleted, m_humanLose})
    if (marker) marker->SetVisible(false);
  m_phase = Idle;
  m_currentTask = 0;
  m_iconsShown = true;
  m_solveHiddenForShot = false;
  if (m_tasks.empty()) return;
  m_tasks[0].Activate();
  StartFraming();
}

void CPhotoCropping::StartFraming() {
  m_phase = Framing;
  m_viewFinder.Start(false, false, false, true, false);
  m_viewFinder.SetReady(true);
}

void CPhotoCropping::HideDialogs() {
  if (!m_dialogs) return;
  m_dialogs->GetPhotoCrop().Hide();
  m_dialogs->GetPhotoAnalysing().Hide();
}

void CPhotoCropping::Leave() {
  CRoomBase::Leave();
  HideDialogs();
}

// Moves the frame's allowed area with the room. CPhoto::Render calls the base version directly so
// that drawing a photo does not do this.
void CPhotoCropping::SetPos(const plat::Vec2& pos, const aRect* viewport) {
  CRoomBase::SetPos(pos, viewport);
  UpdateFinderArea();
}

void CPhotoCropping::SetZoom(const plat::Vec2& zoom, bool aboutCentre) {
  CRoomBase::SetZoom(zoom, aboutCentre);
  UpdateFinderArea();
}

// Solve is hidden only when the frame's top-left corner is over the panel, and
// m_solveHiddenForShot remembers this so that only this method shows it again. The first task icon
// with a main object that the frame overlaps decides m_iconsShown; if no such icon overlaps, the
// icons stay as they were.
void CPhotoCropping::SetShotOverlaysVisible(bool visible) {
  const aRect r = m_viewFinder.GetRect();
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    if (!visible && IsPointOverPanel(r.x, r.y) && panel->IsControlVisible(CDialogSpyGamePanel::Solve)) {
      panel->SetControlVisible(CDialogSpyGamePanel::Solve, false);
      m_solveHiddenForShot = true;
    } else if (visible && m_solveHiddenForShot) {
      // Brought back by what the shot hid: with Solve hidden the corner may no longer be over the panel.
      panel->SetControlVisible(CDialogSpyGamePanel::Solve, true);
      m_solveHiddenForShot = false;
    }
  }
  for (const CPhotoTask& task : m_tasks) {
    const CSpyItem* icon = task.GetIcon();
    if (!icon || !icon->GetMainObject()) continue;
    if (overlaps(r, icon->GetRect())) {
      m_iconsShown = visible;
      break;
    }
  }
}

// Runs one step of the current phase. While input is skipped, the task's sound line is paused and
// nothing else advances.
RoomState CPhotoCropping::FrameMove(float dt, bool skipInput) {
  const RoomState state = CRoomBase::FrameMove(dt, skipInput);
  if (!IsEntered() || m_currentTask >= m_tasks.size()) return state;
  CPhotoTask& task = m_tasks[m_currentTask];
  if (skipInput) {
    if (m_phase != Idle) task.PauseSoundLine(true);
    return state;
  }
  if (m_phase != Idle) task.PauseSoundLine(false);
  task.UpdateSoundLine();

  const PlayMouse mouse = PlayMouse::Read();
  switch (m_phase) {
    case Framing:
      m_viewFinder.Update(dt);
      m_viewFinder.FollowMouse();
      // A click takes the shot only when the finder is placed, the cursor is inside the shooting
      // area, and the cursor is not over the panel.
      if (mouse.clicked && m_viewFinder.GetState() == CViewFinder::Placed &&
          ShootingArea().Contains(int16_t(mouse.x), int16_t(mouse.y)) && !IsPointOverPanel(mouse.x, mouse.y)) {
        m_cursorInside = false;
        SetShotOverlaysVisible(false);
        m_phase = Shot;
        m_viewFinder.SetReady(false);
      }
      break;
    // The photo is recorded from the finder's rect on the frame after the click, once the overlays
    // have been restored.
    case Shot:
      m_cursorInside = true;
      SetShotOverlaysVisible(true);
      task.GetPhoto().Shot(m_viewFinder.GetRect());
      if (m_dialogs) m_dialogs->GetPhotoCrop().SetPhoto(&task.GetPhoto());
      m_viewFinder.Shoot(false);
      m_phase = Flash;
      break;
    case Flash:
      if (m_viewFinder.Update(dt) == CViewFinder::Ended) m_phase = FramingPanel;
      break;
    case FramingPanel:
      UpdateFramingPanel();
      break;
    case CheckDialog:
      UpdateCheckDialog();
      break;
    case VoiceLines:
      // A current sound of −1 means the task's lines are done, so the series moves on.
      if (task.GetCurrentSound() == -1) NextPhoto();
      break;
    default:
      break;
  }
  return m_state;
}

// The zoom buttons are enabled by the MinZoom..MaxZoom limits. Snap grabs the panel's photo area
// into the image before the panel hides, and Cancel goes back to framing the same task.
void CPhotoCropping::UpdateFramingPanel() {
  if (!m_dialogs) return;
  CDialogPhotoCrop& panel = m_dialogs->GetPhotoCrop();
  CPhotoTask& task = m_tasks[m_currentTask];
  CPhoto& photo = task.GetPhoto();
  if (!panel.IsVisible()) panel.Show();
  const float scale = photo.GetScale();
  panel.SetZoomInEnabled(scale < MaxZoom);
  panel.SetZoomOutEnabled(scale > MinZoom);
  switch (panel.GetState()) {
    case CDialogPhotoCrop::ZoomIn:
      if (scale < MaxZoom) photo.SetScale(scale + ZoomStep);
      // Resetting the result makes each press count once, instead of zooming again on every frame.
      panel.SetResult(CDialogBase::StateShown);  // one step per press
      break;
    case CDialogPhotoCrop::ZoomOut:
      if (scale > MinZoom) photo.SetScale(scale - ZoomStep);
      panel.SetResult(CDialogBase::StateShown);
      break;
    case CDialogPhotoCrop::Snap:
      m_phase = CheckDialog;
      photo.CaptureImage(panel.GetPhotoAreaRect());
      panel.Hide();
      m_dialogs->GetPhotoAnalysing().SetPhoto(&task);
      break;
    case CDialogPhotoCrop::Cancel:
      panel.Hide();
      StartFraming();
      break;
    default:
      break;
  }
}

// Continue and Skip both lead to the voice lines; Skip first marks the task skipped and completed.
// TryAgain frames the same task again.
void CPhotoCropping::UpdateCheckDialog() {
  if (!m_dialogs) return;
  CDialogPhotoAnalysing& dialog = m_dialogs->GetPhotoAnalysing();
  CPhotoTask& task = m_tasks[m_currentTask];
  if (!dialog.IsVisible()) dialog.Show();
  switch (dialog.GetState()) {
    case CDialogPhotoAnalysing::Continue:
      dialog.Hide();
      m_phase = VoiceLines;
      break;
    case CDialogPhotoAnalysing::Skip:
      dialog.Hide();
      task.SetSkipped(true);
      task.OnCompleted();
      m_phase = VoiceLines;
      break;
    case CDialogPhotoAnalysing::TryAgain:
      dialog.Hide();
      StartFraming();
      break;
    default:
      break;
  }
}

// Hides the finished task's scene items and activates the next one. After the last task, the
// series ends and the outcome marker is chosen from the tasks counted as completed.
void CPhotoCropping::NextPhoto() {
  ++m_currentTask;
  if (m_currentTask < m_tasks.size()) {
    m_tasks[m_currentTask - 1].SetSceneItemsVisible(false);
    m_tasks[m_currentTask].Activate();
    StartFraming();
    return;
  }
  // The series is over, whatever its outcome: nothing is left for Solve to do.
  m_phase = Idle;
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
  if (m_puzzleWin) m_puzzleWin->SetVisible(true);
  uint32_t passed = 0;
  for (CPhotoTask& task : m_tasks) passed += task.IsCompleted() ? 1 : 0;
  // For example, with 5 photos, a win threshold of 4 and a lose threshold of 2: 4 passed shows
  // HUMAN_COMPLETED, 3 passed shows HUMAN_LOSE, and 0 passed shows neither marker.
  if (m_humanCompleted && passed >= m_winThreshold) {
    m_humanCompleted->SetVisible(true);
    PuzzleEnding::AddHint(GetPanel());
  } else if (passed != 0 && passed >= m_loseThreshold && m_humanLose) {
    m_humanLose->SetVisible(true);
  }
}

// Ends the puzzle only once and puts the room back to the Idle phase with the finder reset.
void CPhotoCropping::Solve() {
  if (m_flags.isPuzzle) PuzzleEnding::EndPuzzle(m_flags, GetPanel());
  // Nothing polls the dialogs or steps the viewfinder in phase 0: they are put away with the series.
  HideDialogs();
  if (m_currentTask < m_tasks.size()) m_tasks[m_currentTask].StopSoundLine();
  m_viewFinder.Reset();
  UpdateFinderArea();
  m_phase = Idle;
  if (m_puzzleWin) m_puzzleWin->SetVisible(true);
}

// Icons and the finder are drawn over the room, so they stay on top of it.
void CPhotoCropping::Render() {
  if (!IsEntered() && m_state != RoomReady) return;
  CRoomBase::Render();
  if (m_iconsShown)
    for (CPhotoTask& task : m_tasks) task.RenderIcon();
  m_viewFinder.Render();
}

// A task's sound line plays only outside Idle, so it is stopped only then.
void CPhotoCropping::StopSounds() {
  CRoomBase::StopSounds();
  if (m_phase != Idle && m_currentTask < m_tasks.size()) m_tasks[m_currentTask].StopSoundLine();
}

// The order is the base, phase, viewfinder, current index, task count, and then one version-0
// block per task. The checks run before any task is read. current may equal the count only when
// Idle, meaning the series is over; for example, with 3 tasks, index 3 is refused while Framing.
void CPhotoCropping::Serialize(aSerializeUnit& unit, uint8_t version) {
  SerializeBase(unit, version);
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  int32_t phase = m_phase;
  aSerialize::serializeValue(unit, phase);
  SerializeViewFinder(unit, m_viewFinder);
  uint32_t current = m_currentTask;
  aSerialize::serializeValue(unit, current);
  uint32_t count = uint32_t(m_tasks.size());
  unit.serializeSize(count);
  if (loading) {
    // The tasks come from the room's data: a save of another count belongs to other data, and tasks
    // made for it would have no room.
    if (count != m_tasks.size()) throw aSerializeException(aSerialize::ErrBadData, "photo tasks " + std::to_string(count));
    if (phase < Idle || phase > VoiceLines) throw aSerializeException(aSerialize::ErrBadData, "photo phase " + std::to_string(phase));
    if (current > count || (phase != Idle && current >= count))
      throw aSerializeException(aSerialize::ErrBadData, "photo task " + std::to_string(current));
  }
  for (CPhotoTask& task : m_tasks) {
    aSerializeUnitPtr block = unit.beginObject(std::string(), 0);
    // A missing block leaves that task as it was.
    if (!block) continue;
    aSerialize::serializeVersion(*block, 0);
    task.Serialize(*block);
    block->endOperation();
  }
  if (!loading) return;
  m_phase = phase;
  m_currentTask = current;
  // A series saved as over is over, also in a save that kept the puzzle open after it.
  if (!m_tasks.empty() && m_currentTask >= m_tasks.size()) m_flags.isPuzzle = false;
  // Dialogs open at load time are closed; the phases that show them reopen them through FrameMove.
  // The matching photo or task is attached again below.
  HideDialogs();
  if (!m_dialogs || m_currentTask >= m_tasks.size()) return;
  // The panel opens on the photo after the flash: a save made during it needs the photo set too.
  if (m_phase == Flash || m_phase == FramingPanel)
    m_dialogs->GetPhotoCrop().SetPhoto(&m_tasks[m_currentTask].GetPhoto());
  if (m_phase == CheckDialog) m_dialogs->GetPhotoAnalysing().SetPhoto(&m_tasks[m_currentTask]);
}

}  // namespace PhotoCropping
