/*
 * Drives the patrolling figures of the organizer puzzle. Route units read waypoints from the room
 * options and wander between them. Bad guys and the man away add catch, chase, kiss and lead-back
 * modes on top. The organizer's side tests catches and walks the player off as a penalty. A catch
 * sets a unit's mode to Caught, and from then on the unit's own Update walks it, through Running,
 * toward the led guest or the player along paths from FindWalk. The noCatch timer keeps a unit
 * from catching again for a set time after it chooses a route or after a kiss.
 */
#include "game/SpyGame/Rooms/Puzzles/OrganizerPatrols.h"

#include <algorithm>
#include <utility>

#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_random.h"

using aSerialize::aSerializeUnit;
using organizer_units::CellOf;

namespace {

// Each position from the second on swaps with one at or before it, chosen at random.
void shuffle(std::vector<int32_t>& list) {
  // Example: for [a,b,c], step 1 swaps b with position 0 or 1, and step 2 swaps c with any of the
  // three.
  for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[size_t(a_rand()) % (i + 1)]);
}

bool inArea(const aRect& area, OrganizerCell c) {
  // Half-open on both axes: area {3,4,2,2} holds columns 3-4 and rows 4-5.
  return area.x <= c.col && c.col < area.x + int32_t(area.width) && area.y <= c.row &&
         c.row < area.y + int32_t(area.height);
}

// The same route for a guest walking with her escort, one cell right and below.
std::vector<OrganizerCell> shifted(std::vector<OrganizerCell> cells) {
  for (OrganizerCell& c : cells) c = {c.col + 1, c.row + 1};
  return cells;
}

}  // namespace

// ---- Route units -----------------------------------------------------------------------------------

void cManMoveUnit::Init(float size, CDrevikOrganizer* owner, const std::string& section) {
  cMoveUnit::Init(size, owner);
  aOptionsFile& ini = owner->RoomIni();
  const bool has = ini.SetSection(section);
  // Without the section the unit gets zoom 0, no render delta and speed 10.
  zoomX = zoomY = has ? ini.GetFloat("Zoom", 0.0f) : 0.0f;
  const auto delta = has ? ini.GetVector2("RenderDelta", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  deltaX = delta.first;
  deltaY = delta.second;
  speed = has ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  SetWalkingSound(owner->GetBadGuySound());
  soundPlaying = false;
  state = Standing;
  directionCount = 8;
}

bool cManMoveUnit::LoadRoute(const std::string& prefix, int32_t n) {
  route.clear();
  aOptionsFile& ini = organizer->RoomIni();
  // Routes are numbered from 1 in the options, so n = 0 reads prefix + "Route1". A missing section
  // is no error and leaves an empty route.
  if (!ini.SetSection(prefix + "Route" + std::to_string(n + 1))) return true;
  const int32_t count = ini.GetInt("WayPoints", 0);
  // Too many waypoints return false, with the route left empty.
  if (count > CDrevikOrganizer::MaxCount) return false;
  for (int32_t i = 0; i < count; ++i) {
    RouteWayPoint point;
    point.number = i;
    // Waypoint i is stored with number i. Its successors (WSi) are waypoint numbers, shuffled so
    // that each unit starts with a random order.
    const OrganizerCell c = CellOf(ini.GetVector2("WP" + std::to_string(i), {0.0f, 0.0f}));
    point.col = c.col;
    point.row = c.row;
    ini.GetIntList("WS" + std::to_string(i), point.successors);
    shuffle(point.successors);
    route.push_back(std::move(point));
  }
  return true;
}

// A linear search by number that returns null when none matches, as for the -1 set by ResetRoute.
RouteWayPoint* cManMoveUnit::FindWayPoint(int32_t number) {
  for (RouteWayPoint& point : route)
    if (point.number == number) return &point;
  return nullptr;
}

void cManMoveUnit::ResetRoute() {
  for (RouteWayPoint& point : route) shuffle(point.successors);
  // -1 matches no waypoint, so Choosing does nothing until a start point is set.
  routePoint = -1;
  state = Standing;
  subState = Arriving;
}

void cManMoveUnit::StartNoCatch(float seconds) {
  noCatch = true;
  noCatchTimer = seconds;
}

void cManMoveUnit::Patrol(float dt) {
  // The flag clears one frame after the timer reaches zero: the frame that finds it spent sets it
  // to 0 and ends no-catch.
  if (noCatch) {
    if (noCatchTimer > 0.0f) {
      noCatchTimer -= dt;
    } else {
      noCatchTimer = 0.0f;
      noCatch = false;
    }
  }
  switch (subState) {
    case Arriving:
      // The check comes before Move, so a unit that stopped this frame turns to Waiting on the
      // next one.
      if (state == Standing) {
        // The wait is 1 plus a_rand scaled by 2/32767; for example, 16383 gives about 2 s.
        waitTimer = float(a_rand()) * 2.0f / 32767.0f + 1.0f;
        // A hidden unit fades in on arrival: direction 0 fades in, and duration 0 uses the fader's
        // default speed.
        if (currentItem && !currentItem->IsVisible()) organizer->GetFader().AddItem(currentItem, 0, 0.0f);
        subState = Waiting;
      }
      Move(dt);
      break;
    case Waiting:
      if (waitTimer > 0.0f) {
        waitTimer -= dt;
      } else {
        waitTimer = 0.0f;
        subState = Choosing;
      }
      break;
    case Choosing: {
      RouteWayPoint* point = FindWayPoint(routePoint);
      if (!point) break;
      // The path restarts from the unit's current position before any walk is added.
      path.clearPoints();
      path.addPoint(x, y);
      // A waypoint with no successors leaves the unit in Choosing, which tries again every frame.
      if (point->successors.empty()) break;
      const int32_t next = point->successors.front();
      // Rotating 1 to 4 steps changes which successor comes first next time. Example: [2,5,7]
      // rotated twice becomes [7,2,5].
      if (point->successors.size() >= 2) {
        const int turns = a_rand() % 4 + 1;
        for (int k = 0; k < turns; ++k)
          std::rotate(point->successors.begin(), point->successors.begin() + 1, point->successors.end());
      }
      const RouteWayPoint* target = FindWayPoint(next);
      if (!target) break;
      std::vector<OrganizerCell> cells;
      const OrganizerCell here = GetCell();
      // A target on the unit's own cell, or one with no walk, makes the unit stand, wait again and
      // choose again. In that case routePoint is unchanged.
      if (OrganizerCell{target->col, target->row} != here &&
          organizer->FindWalk(here, {target->col, target->row}, true, cells)) {
        WalkThrough(cells);
        subState = Arriving;
        routePoint = next;
      } else {
        state = Standing;
        subState = Arriving;
      }
      // Every choice, walked or not, starts GetTimeAfterRotate seconds of no-catch, unless
      // no-catch is already running.
      if (!noCatch) StartNoCatch(organizer->GetTimeAfterRotate());
      break;
    }
    default:
      break;
  }
}

void cManMoveUnit::Serialize(aSerializeUnit& unit, uint8_t version) {
  // The base unit goes into its own child block, followed by this unit's fields; loading reads
  // them in the same order.
  organizer_units::SerializeChild(unit, [&](aSerializeUnit& child) { cMoveUnit::Serialize(child, version); });
  aSerialize::serializeValue(unit, subState);
  aSerialize::serializeValue(unit, waitTimer);
  aSerialize::serializeValue(unit, noCatch);
  aSerialize::serializeValue(unit, noCatchTimer);
  aSerialize::serializeValue(unit, routePoint);
}

// ---- Bad guys --------------------------------------------------------------------------------------

void cBadGuyUnit::Place() {
  ResetRoute();
  mode = Patrolling;
  // Bad guys are numbered from 1 in the options, so index 0 reads BadGuy1. Animations and the
  // start waypoint come from the extended options, and speed from the room options.
  const std::string section = "BadGuy" + std::to_string(index + 1);
  aOptionsFile& ext = organizer->ExtIni();
  const bool has = ext.SetSection(section);
  std::vector<std::string> names;
  if (has && ext.HasKey("Ani")) ext.GetList("Ani", names);
  const int32_t startPoint = has ? ext.GetInt("StartWP", 0) : 0;
  const bool notVisible = has && ext.GetInt("notvisible", 0) != 0;
  LoadAnimationItems(names, true);
  ShowFirstItem(6);
  SetWalkingSound(organizer->GetBadGuySound());
  routePoint = startPoint;
  if (const RouteWayPoint* point = FindWayPoint(routePoint)) MoveToCell(point->col, point->row);
  aOptionsFile& ini = organizer->RoomIni();
  speed = ini.SetSection(section) ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  // Hidden on placement; Patrol fades it in when it first arrives.
  if (currentItem) currentItem->SetVisible(false);
  if (notVisible) {
    // An Inactive unit does nothing in Update, and noCatch keeps CheckCatch from using it until
    // Activate clears both.
    mode = Inactive;
    noCatch = true;
  }
}

void cBadGuyUnit::Activate() {
  mode = Patrolling;
  noCatch = false;
}

void cBadGuyUnit::Update(float dt) {
  switch (mode) {
    case Patrolling:
      Patrol(dt);
      break;
    case Caught: {
      cDrevikUnit& player = organizer->GetPlayer();
      const OrganizerCell here = GetCell();
      std::vector<OrganizerCell> cells;
      // Heads for the led guest when there is a walk to her, otherwise for the player's cell.
      bool found = player.ledGuest && organizer->FindWalk(here, player.ledGuest->GetCell(), true, cells);
      const OrganizerCell last = player.GetCell();
      if (!found) found = organizer->FindWalk(here, last, true, cells);
      if (found) {
        WalkThrough(cells);
        // Doubled for the chase; the Arrived step halves it again.
        speed *= 2.0f;
        subState = Arriving;
        mode = Running;
      } else if (here == last) {
        state = Standing;
        mode = Arrived;
      } else {
        state = Standing;
        mode = Patrolling;
        organizer->SetBanquetPhase(CDrevikOrganizer::Play);
      }
      break;
    }
    case Running:
      Move(dt);
      if (state == Standing) mode = Arrived;
      break;
    case Arrived:
      organizer->SetBanquetPhase(CDrevikOrganizer::Kiss);
      // Two seconds of kiss time, held by the organizer.
      organizer->KissTimer() = 2.0f;
      state = Standing;
      subState = Arriving;
      mode = Kissing;
      speed *= 0.5f;
      SetAnimation(GetStandAnimation());
      // The kiss effect starts at the centre of the unit's current item.
      if (aParticleSystem* kiss = organizer->GetKissEffect(); kiss && currentItem) {
        const plat::Vec2 pos = currentItem->GetPos();
        kiss->reset();
        kiss->startAt(pos.x + currentItem->GetWidth() * 0.5f, pos.y + currentItem->GetHeight() * 0.5f);
      }
      organizer->PlaySound(organizer->SoundKissed());
      break;
    default:
      break;
  }
}

void cBadGuyUnit::ReturnToWayPoint() {
  std::vector<OrganizerCell> cells;
  const RouteWayPoint* point = FindWayPoint(routePoint);
  const OrganizerCell here = GetCell();
  // With no waypoint, the same cell or no walk, the unit stands where it is and chooses again
  // after its wait.
  if (point && OrganizerCell{point->col, point->row} != here &&
      organizer->FindWalk(here, {point->col, point->row}, true, cells))
    WalkThrough(cells);
  else
    state = Standing;
  subState = Arriving;
  mode = Patrolling;
  // After a kiss the unit cannot catch for GetTimeAfterKiss seconds.
  StartNoCatch(organizer->GetTimeAfterKiss());
}

void cBadGuyUnit::Serialize(aSerializeUnit& unit, uint8_t version) {
  organizer_units::SerializeChild(unit, [&](aSerializeUnit& child) { cManMoveUnit::Serialize(child, version); });
  aSerialize::serializeValue(unit, mode);
}

// ---- The man away ----------------------------------------------------------------------------------

void cManAwayUnit::Init(float size, CDrevikOrganizer* owner) {
  cManMoveUnit::Init(size, owner, "ManAway");
  aOptionsFile& ini = owner->RoomIni();
  const bool has = ini.SetSection("ManAway");
  std::vector<std::string> names;
  if (has && ini.HasKey("Ani")) ini.GetList("Ani", names);
  const OrganizerCell start = CellOf(has ? ini.GetVector2("StartPos", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f});
  LoadAnimationItems(names, false);
  ShowFirstItem(4);
  MoveToCell(start.col, start.row);
  ledGuest = nullptr;
  leading = false;
}

void cManAwayUnit::Place() {
  ResetRoute();
  mode = Patrolling;
  ShowFirstItem(4);
  aOptionsFile& ini = organizer->RoomIni();
  speed = ini.SetSection("ManAway") ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  aOptionsFile& ext = organizer->ExtIni();
  const bool has = ext.SetSection("ManAway");
  routePoint = has ? ext.GetInt("StartWP", 0) : 0;
  // The guest index this unit reacts to; CheckCatch lets it catch only while the player leads that
  // guest.
  targetGuest = has ? ext.GetInt("guest", 0) : 0;
  if (const RouteWayPoint* point = FindWayPoint(routePoint)) MoveToCell(point->col, point->row);
  if (currentItem) currentItem->SetVisible(false);
}

void cManAwayUnit::GiveBack() {
  cDrevikUnit& player = organizer->GetPlayer();
  // Hands the led guest back to the player, restarts play and starts the after-kiss no-catch time.
  player.ledGuest = ledGuest;
  ledGuest = nullptr;
  leading = false;
  organizer->SetBanquetPhase(CDrevikOrganizer::Play);
  StartNoCatch(organizer->GetTimeAfterKiss());
}

void cManAwayUnit::Update(float dt) {
  cDrevikUnit& player = organizer->GetPlayer();
  switch (mode) {
    case Patrolling:
      Patrol(dt);
      break;
    case Caught: {
      const OrganizerCell here = GetCell();
      std::vector<OrganizerCell> cells;
      // Unlike a bad guy, a caught man away with no walk stays Caught and tries again on the next
      // frame.
      bool found = player.ledGuest && organizer->FindWalk(here, player.ledGuest->GetCell(), true, cells);
      if (!found) found = organizer->FindWalk(here, player.GetCell(), true, cells);
      if (found) {
        WalkThrough(cells);
        speed *= 2.0f;
        subState = Arriving;
        mode = Running;
      }
      break;
    }
    case Running: {
      Move(dt);
      if (state != Standing) break;
      // On arrival the man away takes the guest from the player, who then leads no one.
      organizer->SetBanquetPhase(CDrevikOrganizer::AwayLeading);
      ledGuest = player.ledGuest;
      leading = true;
      player.ledGuest = nullptr;
      player.leading = false;
      std::vector<OrganizerCell> cells;
      // The guest is walked back to her start cell along the same path, shifted one cell right and
      // down.
      const OrganizerCell home = ledGuest ? CellOf({ledGuest->startCol, ledGuest->startRow}) : GetCell();
      speed *= 0.5f;
      if (ledGuest && organizer->FindWalk(GetCell(), home, true, cells)) {
        WalkThrough(cells);
        ledGuest->WalkThrough(shifted(cells));
        ledGuest->subState = 2;
        mode = LeadingBack;
      } else {
        mode = Patrolling;
        subState = Choosing;
        GiveBack();
      }
      break;
    }
    case LeadingBack: {
      // Patrol moves the unit along its walk while the guest follows; once it stands, the guest is
      // released.
      Patrol(dt);
      if (ledGuest) ledGuest->Follow(dt);
      if (state != Standing) break;
      // The guest is kept here because GiveBack moves ledGuest to the player and clears it.
      cGuestUnit* guest = ledGuest;
      mode = Patrolling;
      subState = Choosing;
      GiveBack();
      // A seated guest goes back to her seat: the walking item is hidden, the sitting item is
      // shown with the start effect, and the start marker is shown.
      if (guest && guest->seated) {
        guest->subState = 0;
        guest->state = Stopped;
        guest->SetAnimation(guest->GetStandAnimation());
        if (guest->currentItem) guest->currentItem->SetVisible(false);
        if (guest->sitItem) {
          guest->sitItem->SetVisible(true);
          const plat::Vec2 pos = guest->sitItem->GetPos();
          organizer->RestartStartEffect(pos.x + organizer->SeatedOffsetX(), pos.y + organizer->SeatedOffsetY());
        }
        if (CSpyItem* marker = organizer->GetStartMarker()) marker->SetVisible(true);
      }
      break;
    }
    default:
      break;
  }
}

void cManAwayUnit::SetPaused(bool paused) {
  cMoveUnit::SetPaused(paused);
  // The led guest pauses and resumes with her escort.
  if (ledGuest) ledGuest->SetPaused(paused);
}

void cManAwayUnit::Serialize(aSerializeUnit& unit, uint8_t version) {
  organizer_units::SerializeChild(unit, [&](aSerializeUnit& child) { cManMoveUnit::Serialize(child, version); });
  aSerialize::serializeValue(unit, mode);
  aSerialize::serializeValue(unit, leading);
  aSerialize::serializeValue(unit, targetGuest);
  // The led guest is saved as a reference resolved through the organizer.
  organizer_units::SerializeGuestRef(unit, *organizer, ledGuest);
}

// ---- Catching and the penalty (the organizer's side) -----------------------------------------------

void CDrevikOrganizer::UpdateBadGuys(float dt) {
  for (cBadGuyUnit& badGuy : m_badGuys) badGuy.Update(dt);
}

aRect CDrevikOrganizer::GetCatchArea(int32_t animIndex, int32_t col, int32_t row) const {
  // Index 2 is the reach along the facing and index 3 the width across it.
  const int32_t length = m_catchArea[2], breadth = m_catchArea[3];
  const auto area = [](int32_t x, int32_t y, int32_t w, int32_t h) {
    return aRect(int16_t(x), int16_t(y), uint16_t(w), uint16_t(h));
  };
  // Indices 0-3 and 4-7 give the same four rectangles. Example: with length 6 and breadth 4 at
  // cell (10,10), case 0 covers columns 8-11 and rows 6-11, and case 1 covers columns 8-13 and
  // rows 8-11.
  switch (animIndex) {
    case 0:
    case 4:
      return area(col - breadth / 2, row - length + 2, breadth, length);
    case 1:
    case 5:
      return area(col - 2, row - breadth / 2, length, breadth);
    case 2:
    case 6:
      return area(col - breadth / 2, row - 2, breadth, length);
    case 3:
    case 7:
      return area(col - length + 2, row - breadth / 2, length, breadth);
    default:
      return aRect();
  }
}

bool CDrevikOrganizer::CheckCatch() {
  // Cleared on every check, so m_caught only reports the latest one.
  m_caught = false;
  if (!m_player.ledGuest) return false;
  const cGuestUnit& guest = *m_player.ledGuest;
  const OrganizerCell g = guest.GetCell();
  // The first bad guy in order whose area holds the guest's cell catches, and the rest are not
  // checked; units in no-catch time are skipped.
  for (cBadGuyUnit& badGuy : m_badGuys) {
    if (badGuy.noCatch) continue;
    const OrganizerCell at = badGuy.GetCell();
    if (!inArea(GetCatchArea(badGuy.animIndex, at.col, at.row), g)) continue;
    badGuy.state = cMoveUnit::Standing;
    badGuy.subState = cManMoveUnit::Arriving;
    badGuy.mode = cBadGuyUnit::Caught;
    m_caught = true;
    return true;
  }
  // The man away catches only when he is enabled and out of no-catch time, the player is leading,
  // and the led guest is his target.
  if (m_manAwayOn && !m_manAway.noCatch && m_player.leading && guest.index == m_manAway.targetGuest) {
    const OrganizerCell at = m_manAway.GetCell();
    if (inArea(GetCatchArea(m_manAway.animIndex, at.col, at.row), g)) {
      m_manAway.state = cMoveUnit::Walking;
      m_manAway.subState = cManMoveUnit::Arriving;
      m_manAway.mode = cManAwayUnit::Caught;
      m_caught = true;
      return true;
    }
  }
  return false;
}

void CDrevikOrganizer::SendKissersBack() {
  // Only units in the Kissing mode go back; the others keep their mode.
  for (cBadGuyUnit& badGuy : m_badGuys)
    if (badGuy.mode == cBadGuyUnit::Kissing) badGuy.ReturnToWayPoint();
}

void CDrevikOrganizer::PenaltyWalk() {
  cGuestUnit* guest = m_player.ledGuest;
  const auto stop = [&] {
    m_player.state = cMoveUnit::Standing;
    if (guest) guest->state = cMoveUnit::Standing;
  };
  const OrganizerCell here = m_player.GetCell();
  const OrganizerTask* task = m_tasks.GetCurrentTask();
  const int32_t pc = task ? task->penaltyCol : 0, pr = task ? task->penaltyRow : 0;
  // A step counts only when it lands strictly inside the map, so cell 0 is refused. Example: at
  // column 3, penaltyCol -3 gives 0, and the column step is refused.
  const bool colTaken = 0 < here.col + pc && here.col + pc < MapWidth();
  const bool rowTaken = 0 < here.row + pr && here.row + pr < MapHeight();
  // With neither step possible, the player and the guest just stop.
  if (!colTaken && !rowTaken) return stop();
  // Only the possible axes move. Example: at (3,5) with penalty (-3,2) the target is (3,7).
  OrganizerCell target{colTaken ? here.col + pc : here.col, rowTaken ? here.row + pr : here.row};

  std::vector<OrganizerCell> cells;
  bool found = false;
  // Tries cells up to 4 away along the axes, in the order col+k, col-k, row+k, row-k, and takes
  // the first with a walk.
  for (int32_t k = 0; k <= 4 && !found; ++k) {
    for (const OrganizerCell trial : {OrganizerCell{target.col + k, target.row}, OrganizerCell{target.col - k, target.row},
                                      OrganizerCell{target.col, target.row + k}, OrganizerCell{target.col, target.row - k}}) {
      if (FindWalk(here, trial, true, cells)) {
        target = trial;
        found = true;
        break;
      }
      if (k == 0) break;  // the four trials of distance 0 are the target itself
    }
  }
  if (!found) return stop();
  m_player.WalkThrough(cells);
  m_player.subState = 1;
  if (guest && m_player.leading) {
    // A led guest walks the same path shifted one cell right and down.
    guest->WalkThrough(shifted(cells));
    guest->subState = 1;
  }
}
