/*
 * Runs the banquet puzzle room: it builds units, the grid map and tasks, then drives them each
 * frame through a phase machine (play, chase, kiss, penalty, man-away chase and leading).
 * AfterLoadInit reads counts, sounds, the catch area and items once. Each Reset rebuilds the path
 * map and units and then decides playability from refusals gathered in both steps. FrameMove holds
 * units while the instructions dialog is open and runs Drevik's opening walk to the first guest.
 * It then advances the kiss and penalty, updates units, checks for catches and runs the tasks.
 * Clicks become grid walks for Drevik and his led guest. Saving writes the base room, fader, units
 * and tasks as child units, then the phase and flags.
 */
#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_random.h"
#include "platform/clock.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using organizer_units::SerializeChild;

// Static initialisation registers Create under "DrevikOrganizer", so rooms of that class name can
// be made through the registry.
const bool CDrevikOrganizer::ms_registered = CDrevikOrganizer::RegisterClass();

CDrevikOrganizer::CDrevikOrganizer() { m_flags.isPuzzle = true; }

CDrevikOrganizer::~CDrevikOrganizer() = default;

std::shared_ptr<CRoomBase> CDrevikOrganizer::Create() { return std::make_shared<CDrevikOrganizer>(); }

bool CDrevikOrganizer::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// ---- Life cycle ------------------------------------------------------------------------------------

void CDrevikOrganizer::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  // The state is captured before the base call so the setup below runs only on the step from
  // queued to built. A second call on a built room leaves units and refusals alone.
  const RoomState before = m_state;
  CMirt1Room::AfterLoadInit(evidenceBox, cardsRoom);
  if (before != RoomQueued || m_state != RoomBuilt) return;

  m_soundDrevik = m_soundBadGuy = nullptr;
  if (m_roomOptions.SetSection("Sound")) {
    m_soundDrevik = GetSoundFromKey(m_roomOptions, "Drevik");
    m_soundBadGuy = GetSoundFromKey(m_roomOptions, "BadGuy");
  }
  m_soundPercepted = GetSound("banquet_char_percepted");
  m_soundKissed = GetSound("banquet_char_kissed");
  m_soundFinished = GetSound("banquet_finished");
  m_soundMeetGuest = GetSound("banquet_meet_guest");
  m_soundNewGuest = GetSound("banquet_new_guest");

  const bool units = m_extOptions.SetSection("Units");
  // Without a [Units] section, both counts fall back to 2.
  m_badGuyCount = units ? m_extOptions.GetInt("BadGuys", 2) : 2;
  m_guestCount = units ? m_extOptions.GetInt("Guests", 2) : 2;
  // A count no room needs comes from a damaged file: no unit of that kind is made.
  m_countRefusals.clear();
  // A count above MaxCount is recorded as a refusal and replaced by 0. For example, Guests=5000
  // builds no guests. The raw count stays in m_guestCount, so CheckPlayable does not also add its
  // "Guests is" refusal.
  const auto bounded = [&](const char* key, int32_t count) {
    if (count <= MaxCount) return count;
    m_countRefusals.push_back(std::string("[Units] ") + key + " is " + std::to_string(count) + ", more than " +
                              std::to_string(MaxCount));
    return 0;
  };
  const int32_t badGuyCount = bounded("BadGuys", m_badGuyCount);
  const int32_t guestCount = bounded("Guests", m_guestCount);
  // The man away exists only when [Units] ManAway is exactly 1.
  m_manAwayOn = units && m_extOptions.GetInt("ManAway", 0) == 1;

  // The units are made anew: nobody may still point at the old ones.
  m_player.ledGuest = nullptr;
  m_manAway.ledGuest = nullptr;
  // All bad guys share one animation list from room.ini [BadGuy] Ani, and all guests share one
  // from [Guest] Ani. A missing section or key gives an empty list.
  const auto sharedItems = [&](const std::string& section, cMoveUnit& unit) {
    std::vector<std::string> names;
    if (m_roomOptions.SetSection(section) && m_roomOptions.HasKey("Ani")) m_roomOptions.GetList("Ani", names);
    unit.organizer = this;
    unit.LoadAnimationItems(names, false);
  };
  m_badGuys.clear();
  // The index is the unit's zero-based position in the vector. StartUnits reads a route with it
  // and reports a refusal as [BadGuyRoute<index+1>].
  for (int32_t i = 0; i < badGuyCount; ++i) {
    cBadGuyUnit badGuy;
    badGuy.index = i;
    sharedItems("BadGuy", badGuy);
    m_badGuys.push_back(std::move(badGuy));
  }
  m_guests.clear();
  for (int32_t i = 0; i < guestCount; ++i) {
    cGuestUnit guest;
    guest.index = i;
    sharedItems("Guest", guest);
    m_guests.push_back(std::move(guest));
  }

  // Only elements 2 and 3 of the catch area are set here, from "width" and "hight". Without
  // [Catch] they stay 0 and the timers keep 5 s and 0.5 s.
  m_catchArea[2] = m_catchArea[3] = 0;
  m_timeAfterKiss = 5.0f;
  m_timeAfterRotate = 0.5f;
  if (m_roomOptions.SetSection("Catch")) {
    m_catchArea[2] = uint16_t(m_roomOptions.GetInt("width", 0));
    m_catchArea[3] = uint16_t(m_roomOptions.GetInt("hight", 0));
    m_timeAfterKiss = m_roomOptions.GetFloat("time_after_kiss", 5.0f);
    m_timeAfterRotate = m_roomOptions.GetFloat("time_after_rotate", 0.5f);
  }

  aParticleSystem* kiss = GetParticle("kiss");
  // The room keeps its own copy of the resource's kiss system, so updating and rendering it here
  // does not change the shared one. A missing resource means no effect.
  m_kissEffect = kiss ? std::make_shared<aParticleSystem>(*kiss) : nullptr;
  m_fader.SetRoom(this);

  m_tables.clear();
  // Tables are TABLE1, TABLE2 and so on, up to the first missing number.
  for (int n = 1; m_itemManager.HasItem("TABLE" + std::to_string(n)); ++n)
    m_tables.push_back(m_itemManager.GetItem("TABLE" + std::to_string(n)));
  m_tableMarker = GetItem("TABLE");
  m_startMarker = GetItem("START");
  PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "PUZZLE_WIN");
  PuzzleEnding::MarkerItem(m_itemManager, m_roomName, "HUMAN_COMPLETED");
  m_startEffect = GetParticle("P_START");
  // These values are fixed here, not read from the ini. The start offset is later added to the led
  // guest's item position when the start effect restarts after a load.
  m_randomTableAngles = true;
  m_startOffset[0] = 32.0f;
  m_startOffset[1] = 30.0f;
  m_seatedOffset[0] = m_seatedOffset[1] = 40.0f;
  m_msg3Shown = false;
}

void CDrevikOrganizer::Reset() {
  // A room not yet built has no units, map or refusals to reset.
  if (m_state == RoomConstructed || m_state == RoomInitialised || m_state == RoomQueued) return;
  CMirt1Room::Reset();
  // The win markers wait for the end (the items' reset shows an item made empty).
  for (const char* name : {"PUZZLE_WIN", "HUMAN_COMPLETED"})
    if (m_itemManager.HasItem(name)) m_itemManager.GetItem(name)->SetVisible(false);
  m_startPending = true;
  m_finished = false;
  m_resetMarker = true;
  m_flags.isPuzzle = true;
  m_fader.Clear();
  m_banquetPhase = Play;
  m_kissTimer = 0.0f;
  m_caught = false;
  m_catchWaitsForStep = false;
  // Reseeding from the clock makes a_rand, used for the table angles on Enter, differ from one
  // play to the next.
  a_srand(plat::tickCountMs());
  // Reset refusals are cleared because the map and routes are rebuilt below. Count refusals
  // persist from AfterLoadInit.
  m_resetRefusals.clear();
  BuildPathMap();
  StartUnits();
  // Playability is checked last, once the map, units and tasks exist to be checked.
  m_playable = CheckPlayable();
}

bool CDrevikOrganizer::CheckPlayable() {
  bool playable = true;
  // Every reason is logged, not just the first, and any one of them makes the room unplayable.
  const auto refuse = [&](const std::string& why) {
    LogRoom("CDrevikOrganizer::Reset", why + "; the banquet cannot be played");
    playable = false;
  };
  for (const std::string& why : m_countRefusals) refuse(why);
  for (const std::string& why : m_resetRefusals) refuse(why);
  if (m_guests.empty() && m_guestCount <= MaxCount) refuse("[Units] Guests is " + std::to_string(m_guestCount));
  if (m_tasks.GetTasks().empty()) refuse("no [Task1] in room_ext.ini");
  // The negated comparison also rejects a NaN cell size.
  if (!(m_cellSize > 0.0f) || !std::isfinite(m_cellSize)) refuse("[Path] CellSize is not positive");
  int n = 1;
  // Tasks are numbered from 1 in messages. A task's guest must exist. A negative bad guy index
  // means none, and the message prints index+1, so index 2 with two bad guys reads
  // "AfterDoneAddBadGuy 3".
  for (const OrganizerTask& task : m_tasks.GetTasks()) {
    if (task.guest < 0 || size_t(task.guest) >= m_guests.size())
      refuse("[Task" + std::to_string(n) + "] IndexGuest " + std::to_string(task.guest) + " names no guest");
    if (task.badGuy >= 0 && size_t(task.badGuy) >= m_badGuys.size())
      refuse("[Task" + std::to_string(n) + "] AfterDoneAddBadGuy " + std::to_string(task.badGuy + 1) +
             " names no bad guy");
    ++n;
  }
  return playable;
}

void CDrevikOrganizer::BuildPathMap() {
  // Without [Path] nothing changes: the previous map and cell size stay.
  if (!m_roomOptions.SetSection("Path")) return;
  const auto size = m_roomOptions.GetVector2("MapSize", {0.0f, 0.0f});
  m_cellSize = m_roomOptions.GetFloat("CellSize", 0.0f);
  m_mapReady = false;
  // The map covers the room in cells of CellSize pixels: one cell more than the room on either side
  // is never needed, and cells that are no positive size cannot be shown at all (CheckPlayable says so).
  if (!(m_cellSize > 0.0f) || !std::isfinite(m_cellSize)) return;
  // Fractions are truncated, so MapSize 40.7 by 30.2 means 40 by 30. A 1024 by 768 room with
  // CellSize 32 allows at most 32 by 24, so that MapSize is refused. The checks also keep each
  // side within uint16_t and the total within MaxMapCells, and any NaN fails them.
  const double columns = std::trunc(double(size.first));
  const double rows = std::trunc(double(size.second));
  const double mostColumns = std::ceil(double(m_roomSize.x) / m_cellSize);
  const double mostRows = std::ceil(double(m_roomSize.y) / m_cellSize);
  if (!(columns >= 0.0 && rows >= 0.0 && columns <= mostColumns && rows <= mostRows && columns <= 65535.0 &&
        rows <= 65535.0 && columns * rows <= double(MaxMapCells))) {
    // snprintf cuts an over-long message to the buffer size.
    char why[192];
    std::snprintf(why, sizeof why, "[Path] MapSize %g %g of %g-pixel cells is larger than the room (%g x %g)",
                  double(size.first), double(size.second), double(m_cellSize), double(m_roomSize.x),
                  double(m_roomSize.y));
    m_resetRefusals.emplace_back(why);
    return;
  }
  // A blank map of the checked size is made first and then filled from the map file. Presearch
  // runs before the finder is bound to the map.
  m_map.CreateBlank(uint16_t(columns), uint16_t(rows), 4);
  m_map.Load(GetPaths().roomFolder + "dormhallway.map");
  m_map.Presearch();
  m_finder.Init(&m_map, 8, true, true, 1);
}

void CDrevikOrganizer::StartUnits() {
  m_player.ledGuest = nullptr;
  m_manAway.ledGuest = nullptr;
  m_player.Init(m_cellSize, this);
  for (cGuestUnit& guest : m_guests) guest.Init(m_cellSize, this);
  for (cBadGuyUnit& badGuy : m_badGuys) {
    badGuy.Init(m_cellSize, this, "BadGuy");
    // LoadRoute fails on a route longer than MaxCount; the failure is only recorded here, and
    // CheckPlayable reports it.
    if (!badGuy.LoadRoute("BadGuy", badGuy.index))
      m_resetRefusals.push_back("[BadGuyRoute" + std::to_string(badGuy.index + 1) + "] WayPoints is more than " +
                                std::to_string(MaxCount));
  }
  if (m_manAwayOn) {
    m_manAway.Init(m_cellSize, this);
    if (!m_manAway.LoadRoute("ManAway", 0))
      m_resetRefusals.push_back("[ManAwayRoute1] WayPoints is more than " + std::to_string(MaxCount));
  }
  PlaceUnits();
  // The guests' items came to the front after Drevik's: he is brought over them again, so that the guest
  // he leads, one cell behind him, never covers him.
  m_player.BringItemsToFront();
  if (!m_guests.empty()) {
    // The first guest is led and shown from the start. With no guests nobody is led, and
    // CheckPlayable refuses the room.
    m_player.ledGuest = &m_guests.front();
    if (m_guests.front().currentItem) m_guests.front().currentItem->SetVisible(true);
  }
  m_tasks.Load(this);
}

void CDrevikOrganizer::PlaceUnits() {
  m_player.Place();
  for (cGuestUnit& guest : m_guests) guest.Place();
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.Place();
  if (m_manAwayOn) m_manAway.Place();
}

void CDrevikOrganizer::Enter(CSpyItem* entryItem) {
  CMirt1Room::Enter(entryItem);
  const auto resume = [](cMoveUnit& unit) {
    // A unit whose walking sound was playing when the room was left resumes it on entry.
    if (unit.soundPlaying) unit.walkingSound.Play(true, false);
  };
  resume(m_player);
  for (cGuestUnit& guest : m_guests) resume(guest);
  for (cBadGuyUnit& badGuy : m_badGuys) resume(badGuy);
  m_player.RestartHighlight();
  if (m_tableMarker) m_tableMarker->SetVisible(false);
  if (m_randomTableAngles)
    for (CSpyItem* table : m_tables) table->SetAngle(float(a_rand() % 30) * std::numbers::pi_v<float> / 180.0f, true);
  // Tasks begin only while the opening walk is still pending and the data is playable.
  if (m_startPending && m_playable) m_tasks.Begin();
}

void CDrevikOrganizer::Leave() {
  // Leaving a room that was never entered does nothing.
  if (!IsEntered()) return;
  if (CDialogDrevikOrganInst* dialog = GetInstructions()) dialog->Hide();
  CMirt1Room::Leave();
}

void CDrevikOrganizer::PauseUnits(bool paused) {
  m_player.SetPaused(paused);
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.SetPaused(paused);
  if (m_manAwayOn) m_manAway.SetPaused(paused);
}

RoomState CDrevikOrganizer::FrameMove(float dt, bool skipInput) {
  // An unplayable room runs only the base frame, so units, phases and tasks stay still.
  if (!m_playable) return CMirt1Room::FrameMove(dt, skipInput);
  CDialogDrevikOrganInst* dialog = GetInstructions();
  const auto dialogShown = [&] { return dialog && dialog->IsVisible(); };

  // With no dialog up, units pause exactly while input is skipped. With the dialog up they are
  // paused below instead.
  if (IsEntered() && !dialogShown()) PauseUnits(skipInput);
  if (!IsEntered() || skipInput) return CMirt1Room::FrameMove(dt, skipInput);
  if (dialogShown()) {
    PauseUnits(true);
    // Pressing the dialog's go-on closes it. If the opening walk has not yet started, Drevik sets
    // off toward the first guest and the two intro items appear.
    if (dialog->GetState() == CDialogDrevikOrganInst::GoOn) {
      dialog->Hide();
      // The troublemakers walked on behind the message: nobody is caught before Drevik's first step.
      m_catchWaitsForStep = true;
      if (m_startPending) {
        WalkToFirstGuest();
        for (const char* name : {"*DV_I_LOVE", "*DV_NOW_THIS"})
          if (m_itemManager.HasItem(name)) m_itemManager.GetItem(name)->SetVisible(true);
      }
    }
    return CMirt1Room::FrameMove(dt, false);
  }

  // The start effect animates only before Drevik leads and while the phase is play.
  if (m_startEffect && !m_player.leading && m_banquetPhase == Play) m_startEffect->update(dt);
  // During the opening walk only Drevik moves; phases, catches and tasks wait until he stands.
  if (m_startPending && m_player.state != cMoveUnit::Standing) {
    m_player.Update(dt);
    return CMirt1Room::FrameMove(dt, false);
  }
  if (m_startPending) {
    // Drevik has reached the first guest: from now on he leads her.
    m_startPending = false;
    m_player.path.clearPoints();
    if (m_startMarker) m_startMarker->SetVisible(false);
    m_player.leading = true;
    if (m_startEffect) m_startEffect->stop();
    m_tasks.ShowPlace();
    SetRoomTask("MSG2");
    ShowInstructions("MSG2", false);
    PlaySound(m_soundMeetGuest);
  }
  // The penalty ends once Drevik stands at the end of his penalty walk. MSG3 appears the first
  // time only, the kissers return to their routes and play resumes.
  if (m_banquetPhase == Penalty && m_player.state == cMoveUnit::Standing) {
    if (!m_msg3Shown) {
      SetRoomTask("MSG3");
      ShowInstructions("MSG3", false);
      m_msg3Shown = true;
    }
    SendKissersBack();
    m_banquetPhase = Play;
  }
  if (m_kissEffect) m_kissEffect->update(dt);
  // The frame that finds the timer at or below zero starts the penalty. A timer of 2.0 with dt 0.5
  // counts down over four frames, and the fifth frame starts the penalty walk.
  if (m_banquetPhase == Kiss) {
    if (m_kissTimer > 0.0f) {
      m_kissTimer -= dt;
    } else {
      m_banquetPhase = Penalty;
      PenaltyWalk();
    }
  }
  m_fader.Update(dt);
  // Once finished, units and tasks stop, while the effects and fader above keep updating.
  if (m_finished) return CMirt1Room::FrameMove(dt, false);

  if (!dialogShown()) {
    PauseUnits(false);
    m_player.Update(dt);
    UpdateBadGuys(dt);
    if (m_manAwayOn) m_manAway.Update(dt);
  }
  // A catch counts only in play, while Drevik leads, and after a click has followed the last
  // message. Both walkers stop in their standing pose and Drevik snaps to a free cell. The
  // man-away check comes last, so AwayChase wins over Chase when both apply.
  if (m_banquetPhase == Play && m_player.leading && !m_catchWaitsForStep && CheckCatch()) {
    for (cMoveUnit* unit : {static_cast<cMoveUnit*>(&m_player), static_cast<cMoveUnit*>(m_player.ledGuest)}) {
      if (!unit) continue;
      unit->state = cMoveUnit::Stopped;
      unit->SetAnimation(unit->GetStandAnimation());
    }
    m_player.SnapToFreeCell();
    for (const cBadGuyUnit& badGuy : m_badGuys)
      if (badGuy.mode == cBadGuyUnit::Caught) m_banquetPhase = Chase;
    if (m_manAwayOn && m_manAway.mode == cManAwayUnit::Caught) m_banquetPhase = AwayChase;
    PlaySound(m_soundPercepted);
  }
  // Tasks do not advance during either chase phase.
  if (m_banquetPhase != Chase && m_banquetPhase != AwayChase) m_tasks.Update(dt);
  return CMirt1Room::FrameMove(dt, skipInput);
}

void CDrevikOrganizer::WalkToFirstGuest() {
  cGuestUnit* guest = m_player.ledGuest;
  if (!guest) return;
  const OrganizerCell at = guest->GetCell();
  std::vector<OrganizerCell> cells;
  // Drevik heads for the cell one column left and one row up of the guest, searching from his own
  // cell without copying costs. If no route is found, both stand, so the next frame ends the
  // opening at once.
  if (FindWalk(m_player.GetCell(), {at.col - 1, at.row - 1}, false, cells, true)) {
    m_player.WalkThrough(cells);
    m_player.subState = 1;
  } else {
    m_player.state = cMoveUnit::Standing;
    guest->state = cMoveUnit::Standing;
  }
}

// ---- Input -----------------------------------------------------------------------------------------

bool CDrevikOrganizer::ClickTarget(int mouseX, int mouseY, OrganizerCell& target) {
  // The mouse position minus the room offset is divided by the cell size and truncated. With the
  // room at x=100 and cells of 32, mouse x=200 gives column 3. Drevik's own cell and cells outside
  // the map give no target.
  target = {int32_t((float(mouseX) - m_pos.x) / m_cellSize), int32_t((float(mouseY) - m_pos.y) / m_cellSize)};
  const OrganizerCell player = m_player.GetCell();
  if (target == player || !IsInsideMap(target.col, target.row)) return false;
  if (!IsWall(target.col, target.row)) return true;
  // A wall: the nearest free neighbour to Drevik, the first of equals.
  static constexpr int32_t kNeighbours[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  // Offsets are tried in the table's order and a later one replaces the choice only when strictly
  // nearer to Drevik, measured as Euclidean cell distance. A wall with no free neighbour on the
  // map gives false.
  bool found = false;
  double best = 0.0;
  OrganizerCell chosen;
  for (const auto& step : kNeighbours) {
    const OrganizerCell n{target.col + step[0], target.row + step[1]};
    if (!IsInsideMap(n.col, n.row) || IsWall(n.col, n.row)) continue;
    const double distance = std::hypot(double(n.col - player.col), double(n.row - player.row));
    if (!found || distance < best) {
      found = true;
      best = distance;
      chosen = n;
    }
  }
  target = chosen;
  return found;
}

void CDrevikOrganizer::HandleInput(float dt) {
  const PlayMouse mouse = PlayMouse::Read();
  CDialogDrevikOrganInst* dialog = GetInstructions();
  const bool busy = m_banquetPhase == Chase || m_banquetPhase == Kiss || m_banquetPhase == Penalty || m_banquetPhase == AwayChase;
  if (m_playable && !(dialog && dialog->IsVisible()) && !busy && !m_startPending && !m_finished && mouse.clicked &&
      m_viewport.Contains(int16_t(mouse.x), int16_t(mouse.y))) {
    OrganizerCell target;
    std::vector<OrganizerCell> cells;
    // A click's route copies costs from the map and searches from the target back to Drevik. Any
    // walk that starts lifts the pause on catches that follows a closed message.
    if (ClickTarget(mouse.x, mouse.y, target) && FindWalk(m_player.GetCell(), target, true, cells)) {
      m_player.WalkThrough(cells);
      m_catchWaitsForStep = false;
      if (m_player.leading && m_player.ledGuest) {
        std::vector<OrganizerCell> hers = cells;
        // The led guest follows the same cells shifted one column right and one row down, so
        // Drevik's (5,7) becomes her (6,8).
        for (OrganizerCell& c : hers) c = {c.col + 1, c.row + 1};
        m_player.ledGuest->WalkThrough(hers);
      }
    }
  }
  // The base input runs every frame, whether or not a click was taken.
  CMirt1Room::HandleInput(dt);
}

// This override and the two below call CRoomBase directly, passing over CMirt1Room's versions.
void CDrevikOrganizer::HandleInputWithPickedItem(float dt) { CRoomBase::HandleInputWithPickedItem(dt); }

void CDrevikOrganizer::SetPickedItem(CSpyItem* item, CSpyItem* cursorItem, const plat::Vec2* hotSpot) {
  CRoomBase::SetPickedItem(item, cursorItem, hotSpot);
}

void CDrevikOrganizer::RenderPickedItem() { CRoomBase::RenderPickedItem(); }

// ---- Drawing, view, hints and the end --------------------------------------------------------------

void CDrevikOrganizer::RefreshWalkers() {
  m_player.RefreshFromPath();
  for (cGuestUnit& guest : m_guests) guest.RefreshFromPath();
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.RefreshFromPath();
  if (m_manAwayOn) m_manAway.RefreshFromPath();
}

void CDrevikOrganizer::RenderItems() {
  // The background is shown just long enough to draw it first, under the highlight, tables and
  // items drawn after it, then hidden again.
  if (m_backgroundItem) {
    m_backgroundItem->SetVisible(true);
    m_backgroundItem->Render();
    m_backgroundItem->SetVisible(false);
  }
  if (m_player.highlight) m_player.highlight->render();
  // One TABLE item acts as a stamp: it is moved and turned to each visible table, rendered there,
  // and hidden again afterwards.
  if (m_tableMarker) {
    m_tableMarker->SetVisible(true);
    for (CSpyItem* table : m_tables) {
      if (!table->IsVisible()) continue;
      m_tableMarker->SetPos(table->GetPos(), true);
      m_tableMarker->SetAngle(table->GetAngle(), true);
      m_tableMarker->Render();
    }
    m_tableMarker->SetVisible(false);
  }
  if (m_startEffect && !m_player.leading && m_banquetPhase == Play) m_startEffect->render();
  m_tasks.RenderPlace();
  CRoomBase::RenderItems();
  // Walker positions are refreshed from their paths after the items are drawn, so the change
  // appears on the next draw.
  RefreshWalkers();
  if (m_kissEffect) m_kissEffect->render();
}

void CDrevikOrganizer::SetPos(const plat::Vec2& pos, const aRect* viewport) {
  CMirt1Room::SetPos(pos, viewport);
  // Each unit follows the room's new offset so it stays on its cell as the room scrolls.
  m_player.FollowRoom(pos.x, pos.y);
  for (cGuestUnit& guest : m_guests) guest.FollowRoom(pos.x, pos.y);
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.FollowRoom(pos.x, pos.y);
  if (m_manAwayOn) m_manAway.FollowRoom(pos.x, pos.y);
}

namespace {

// The unit turns to its standing animation; one not shown (a guest seated or still waiting unseen, a bad
// guy asleep) stays hidden.
void standShown(cMoveUnit& unit) {
  if (unit.currentItem && !unit.currentItem->IsVisible()) return;
  unit.SetAnimation(unit.GetStandAnimation());
}

}  // namespace

void CDrevikOrganizer::StandAll() {
  const auto stand = standShown;
  stand(m_player);
  for (cGuestUnit& guest : m_guests) stand(guest);
  for (cBadGuyUnit& badGuy : m_badGuys) stand(badGuy);
}

void CDrevikOrganizer::Solve() {
  // The base solve and standing always run. The win item and the puzzle end happen only once,
  // because a finished room returns here.
  CMirt1Room::Solve();
  StandAll();
  if (m_finished) return;
  if (CSpyItem* win = m_itemManager.FindItem("PUZZLE_WIN"))
    win->SetVisible(true);
  m_finished = true;
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
}

void CDrevikOrganizer::FinishBanquet() {
  const auto stand = standShown;
  stand(m_player);
  // Of the guests, only the led one is turned to standing here.
  if (m_player.ledGuest) stand(*m_player.ledGuest);
  if (m_manAwayOn) stand(m_manAway);
  for (cBadGuyUnit& badGuy : m_badGuys) stand(badGuy);
  m_finished = true;
  for (const char* name : {"PUZZLE_WIN", "HUMAN_COMPLETED"})
    if (m_itemManager.HasItem(name)) m_itemManager.GetItem(name)->SetVisible(true);
  PuzzleEnding::AddHint(GetPanel());
  PuzzleEnding::EndPuzzle(m_flags, GetPanel());
  PlaySound(m_soundFinished);
}

void CDrevikOrganizer::UseHint(const std::string&) {
  // With a current task place, hints are narrowed to that place alone. The item name passed in is
  // ignored and the base gets an empty name.
  if (CSpyItem* place = m_tasks.GetCurrentPlace()) {
    m_hintLists.Clear();
    m_hintLists.lists[HintCandidateLists::Quest].push_back(place->GetName());
  }
  CRoomBase::UseHint(std::string());
}

void CDrevikOrganizer::StopSounds() {
  CMirt1Room::StopSounds();
  m_player.walkingSound.Stop();
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.walkingSound.Stop();
}

// ---- Collaborators ---------------------------------------------------------------------------------

int32_t CDrevikOrganizer::MapWidth() const { return m_map.width; }

int32_t CDrevikOrganizer::MapHeight() const { return m_map.height; }

bool CDrevikOrganizer::IsInsideMap(int32_t col, int32_t row) const {
  return col >= 0 && row >= 0 && col < MapWidth() && row < MapHeight();
}

bool CDrevikOrganizer::IsWall(int32_t col, int32_t row) const {
  // The map is indexed by row first, the reverse of this method's argument order.
  return m_map.GetCell(row, col) == aPathfindMap::GetWallValue();
}

uint8_t CDrevikOrganizer::GetWallValue() const { return aPathfindMap::GetWallValue(); }

bool CDrevikOrganizer::FindWalk(OrganizerCell from, OrganizerCell target, bool copyCosts,
                                std::vector<OrganizerCell>& cells, bool fromUnit) {
  cells.clear();
  if (copyCosts) m_finder.CopyCosts();
  aPathResult result;
  // With fromUnit false the search runs from the target to the unit, and the loop reads the
  // waypoints backwards. For waypoints T, A, B, U (U the unit), it reads U, B, A, T, drops U and
  // returns B, A, T.
  const OrganizerCell start = fromUnit ? from : target;
  const OrganizerCell end = fromUnit ? target : from;
  if (!m_finder.FindPath(&result, start.col, start.row, end.col, end.row, 1, 8000)) return false;
  // The waypoints run from the search's start to its end: taken from the unit's end, its own cell left out.
  const auto& points = result.wayPoints;
  for (size_t k = 0; k < points.size(); ++k) {
    const auto& point = points[fromUnit ? k : points.size() - 1 - k];
    const OrganizerCell c{point.x, point.y};
    // The unit's own cell is skipped wherever it appears among the waypoints.
    if (c == from) continue;
    cells.push_back(c);
  }
  return true;
}

aParticleSystem* CDrevikOrganizer::GetParticle(const std::string& name) const {
  return m_resManager ? m_resManager->GetParticle(name, m_roomName) : nullptr;
}

CDialogDrevikOrganInst* CDrevikOrganizer::GetInstructions() const {
  return m_dialogs ? &m_dialogs->GetOrganInst() : nullptr;
}

void CDrevikOrganizer::ShowInstructions(const std::string& textId, bool beginMode) {
  CDialogDrevikOrganInst* dialog = GetInstructions();
  if (!dialog) return;
  dialog->SetText(textId, m_roomName);
  dialog->SetBeginMode(beginMode);
  dialog->Show();
}

void CDrevikOrganizer::SetRoomTask(const std::string& textId) {
  CPersonage* personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
  if (!personage) return;
  personage->SetRoomEventName(m_roomName, "RoomTask", textId);
  UpdateForPersonage();
}

void CDrevikOrganizer::RestartStartEffect(float x, float y) {
  if (!m_startEffect) return;
  m_startEffect->reset();
  m_startEffect->startAt(x, y);
}

void CDrevikOrganizer::PlaySound(aSound* sound) const {
  if (sound) sound->Play(false, false);
}

// ---- Save ------------------------------------------------------------------------------------------

void CDrevikOrganizer::Serialize(aSerializeUnit& unit, uint8_t version) {
  // Each part is a child unit in fixed order. Whether the man away is written, and how many guests
  // and bad guys follow, come from the ini files, not from the save.
  SerializeChild(unit, [&](aSerializeUnit& child) { CMirt1Room::Serialize(child, version); });
  SerializeChild(unit, [&](aSerializeUnit& child) { m_fader.Serialize(child, version); });
  SerializeChild(unit, [&](aSerializeUnit& child) { m_player.Serialize(child, version); });
  if (m_manAwayOn) SerializeChild(unit, [&](aSerializeUnit& child) { m_manAway.Serialize(child, version); });
  for (cGuestUnit& guest : m_guests) SerializeChild(unit, [&](aSerializeUnit& child) { guest.Serialize(child, version); });
  for (cBadGuyUnit& badGuy : m_badGuys)
    SerializeChild(unit, [&](aSerializeUnit& child) { badGuy.Serialize(child, version); });
  SerializeChild(unit, [&](aSerializeUnit& child) { m_tasks.Serialize(child, version); });
  SerializeState(unit);
}

void CDrevikOrganizer::SerializeState(aSerializeUnit& unit) {
  using aSerialize::serializeValue;
  // The phase goes through a local so a loaded value is checked before it is stored. A value
  // outside Play to AwayLeading throws ErrBadData and leaves the current phase unchanged.
  int32_t phase = m_banquetPhase;
  serializeValue(unit, phase);
  // The eight flags are written and read in this fixed order.
  for (bool* flag : {&m_mapReady, &m_caught, &m_reserved, &m_finished, &m_startPending, &m_resetMarker,
                     &m_randomTableAngles, &m_msg3Shown})
    serializeValue(unit, *flag);
  // Saving stops here. After loading, while Drevik is not yet leading, the start effect restarts
  // at the led guest's position plus the start offset; a guest at (200,150) gives (232,180).
  if (unit.getMode() != aSerializeUnit::Loading) return;
  if (phase < Play || phase > AwayLeading) throw aSerializeException(aSerialize::ErrBadData, "phase " + std::to_string(phase));
  m_banquetPhase = phase;
  cGuestUnit* guest = m_player.ledGuest;
  if (!m_player.leading && m_startEffect && guest && guest->currentItem) {
    const plat::Vec2 pos = guest->currentItem->GetPos();
    RestartStartEffect(pos.x + m_startOffset[0], pos.y + m_startOffset[1]);
  }
}
