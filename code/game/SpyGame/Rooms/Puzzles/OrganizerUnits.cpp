/*
 * Provides grid movement for the organizer's units and the player and guest units built on it.
 * cMoveUnit keeps x,y as the top-left of the current animation item, with the item's centre placed
 * on cell centres offset by the room origin. It holds one item per animation, walk animations 0–3
 * and 8–11 and the matching stand animations four higher, and walks along a path curve. Move
 * advances that curve and swaps animations, while RefreshFromPath copies the position and heading
 * back out of it. cDrevikUnit carries a highlight effect with him and moves his led guest in each
 * update; cGuestUnit reads its placement from room.ini and room_ext.ini. Each Serialize writes its
 * fields in a fixed order: subclasses wrap the base in a child unit, then append their own fields,
 * and guest pointers are stored as indices.
 */
#include "game/SpyGame/Rooms/Puzzles/OrganizerUnits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/SpyGame/Rooms/Puzzles/DrevikOrganizer.h"
#include "game/SpyGame/SoundState.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_particleSystem.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace organizer_units {

// Truncates toward zero: (3.9, 2.0) gives column 3, row 2.
OrganizerCell CellOf(const std::pair<float, float>& pair) { return {int32_t(pair.first), int32_t(pair.second)}; }

void SerializeGuestRef(aSerializeUnit& unit, CDrevikOrganizer& organizer, cGuestUnit*& guest) {
  // A guest is stored as her index, or -1 for none. On loading, -1 to count-1 are accepted, and -1
  // gives null.
  int32_t index = guest ? guest->index : -1;
  aSerialize::serializeValue(unit, index);
  if (unit.getMode() != aSerializeUnit::Loading) return;
  std::vector<cGuestUnit>& guests = organizer.GetGuests();
  if (index < -1 || index >= int32_t(guests.size()))
    throw aSerializeException(aSerialize::ErrBadData, "guest " + std::to_string(index));
  guest = index < 0 ? nullptr : &guests[size_t(index)];
}

}  // namespace organizer_units

using organizer_units::CellOf;

// ---- Common ----------------------------------------------------------------------------------------

void cMoveUnit::Init(float size, CDrevikOrganizer* owner) {
  organizer = owner;
  cellSize = size;
  halfCell = size * 0.5f;
  // The origin starts at 0; FollowRoom later moves it to the room's position.
  originX = originY = 0.0f;
  path.clearPoints();
  path.setType(2);
}

float cMoveUnit::ItemWidth() const { return currentItem ? currentItem->GetWidth() : 0.0f; }

float cMoveUnit::ItemHeight() const { return currentItem ? float(currentItem->GetHeightRounded()) : 0.0f; }

void cMoveUnit::PlaceItem(CSpyItem* item) const {
  if (item) item->SetPos({x + deltaX, y + deltaY}, true);
}

// Turns a centre into the item's top-left: centre (150, 90) with a 40×60 item gives x 130, y 60.
void cMoveUnit::ApplyItemCorrection() {
  x -= ItemWidth() * 0.5f;
  y -= ItemHeight() * 0.5f;
  PlaceItem(currentItem);
}

void cMoveUnit::MoveToCell(int32_t col, int32_t row) {
  cell = {col, row};
  // With a cell size of 32 and origin 0, column 2 has its centre at 2·32+16 = 80.
  x = float(col) * cellSize + halfCell + originX;
  y = float(row) * cellSize + halfCell + originY;
  ApplyItemCorrection();
}

void cMoveUnit::FollowRoom(float roomX, float roomY) {
  // Shifts the unit by the change in the room's origin, so it keeps its place relative to the room
  // when the room moves.
  x += roomX - originX;
  y += roomY - originY;
  originX = roomX;
  originY = roomY;
  PlaceItem(currentItem);
}

void cMoveUnit::MoveToPos(float px, float py) {
  x = px;
  y = py;
  ApplyItemCorrection();
}

OrganizerCell cMoveUnit::GetCell() const {
  // A zero, negative or NaN cell size falls back to the stored cell.
  if (!(cellSize > 0.0f)) return cell;
  const float w = currentItem ? currentItem->GetWidth() : 0.0f;
  const float h = currentItem ? currentItem->GetHeight() : 0.0f;
  // With x 130, origin 0, width 40 and a cell size of 32: (130+20)/32 = 4.69, so column 4.
  return {int32_t((x - originX + w * 0.5f) / cellSize), int32_t((y - originY + h * 0.5f) / cellSize)};
}

std::pair<float, float> cMoveUnit::GetCenter() const {
  const float w = currentItem ? currentItem->GetWidth() : 0.0f;
  const float h = currentItem ? currentItem->GetHeight() : 0.0f;
  return {x + w * 0.5f, y + h * 0.5f};
}

std::pair<int32_t, int32_t> cMoveUnit::CellToPoint(int32_t col, int32_t row) const {
  const plat::Vec2 room = organizer ? organizer->GetPos() : plat::Vec2{0.0f, 0.0f};
  const float w = currentItem ? currentItem->GetWidth() : 0.0f;
  const float h = currentItem ? currentItem->GetHeight() : 0.0f;
  // Gives an integer top-left for a path point, based on the room position rather than originX/Y.
  // With a cell size of 32, column 2, room.x 10 and width 40: int(64+10+16) + int(-20) = 70.
  return {int32_t(float(col) * cellSize + room.x + cellSize * 0.5f) + int32_t(w * -0.5f),
          int32_t(float(row) * cellSize + room.y + cellSize * 0.5f) + int32_t(h * -0.5f)};
}

void cMoveUnit::SetAnimation(int32_t index) {
  if (index == NoAnimation) return;
  // The stand animations 4–7 and 12–15 stop the step sound; any other animation loops it.
  const bool standing = (index >= 4 && index <= 7) || (index >= 12 && index <= 15);
  if (standing) {
    walkingSound.Stop();
    soundPlaying = false;
  } else {
    walkingSound.Play(true, false);
    soundPlaying = true;
  }
  // The old item is paused and every item hidden before one is shown. An index outside the item
  // list leaves the unit with no current item.
  if (currentItem) currentItem->SetPaused(true, false);
  currentItem = nullptr;
  for (CSpyItem* item : items) item->SetVisible(false);
  ShowItem(index);
}

void cMoveUnit::ShowItem(int32_t index) {
  if (index < 0 || size_t(index) >= items.size()) return;
  currentItem = items[size_t(index)];
  currentItem->SetVisible(true);
  currentItem->SetPaused(false, false);
  PlaceItem(currentItem);
  animIndex = index;
}

int32_t cMoveUnit::GetDirection() const {
  const int32_t n = directionCount;
  const int32_t m = n / 2;
  // The animation of each sector from the left, for 4 and 8 directions; 0 for any other count.
  static constexpr int32_t kFour[] = {3, 0, 1, 2, 3};
  static constexpr int32_t kEight[] = {3, 11, 0, 8, 1, 9, 2, 10, 3};
  // There are n+1 sectors, and the first and last are half as wide, so each direction sits in the
  // middle of its sector. With n=4 on a = angle+π: [0, π/4) gives 3, [π/4, 3π/4) gives 0, [3π/4,
  // 5π/4) gives 1, [5π/4, 7π/4) gives 2, and [7π/4, 2π] gives 3 again. An angle of 0 therefore
  // gives 1.
  const size_t sectors = size_t(std::max(n, 0)) + 1;
  const auto table = [n](size_t k) { return n == 4 ? kFour[k] : n == 8 ? kEight[k] : 0; };
  const float a = angle + std::numbers::pi_v<float>;
  if (m <= 0) return a >= 0.0f ? 0 : NoAnimation;  // one sector holds the whole circle
  const float s = std::numbers::pi_v<float> / float(m);
  float low = 0.0f;
  for (size_t k = 0; k < sectors; ++k) {
    const bool last = k + 1 == sectors;
    const float high = (k == 0 || last) ? low + s * 0.5f : low + s;
    // The last sector ends at the full circle, which the float sum of the sectors may miss by a bit.
    if (a >= low && (a < high || (last && a <= std::max(high, 2.0f * std::numbers::pi_v<float>)))) return table(k);
    low = high;
  }
  // Reached when the angle lies outside −π..π.
  return NoAnimation;
}

int32_t cMoveUnit::GetStandAnimation() const {
  if (animIndex == NoAnimation) return NoAnimation;
  const int32_t d = GetDirection();
  // A walk direction becomes its stand animation four higher: direction 1 gives 5, and 9 gives 13.
  // Any other result gives NoAnimation.
  if ((d >= 0 && d <= 3) || (d >= 8 && d <= 11)) return d + 4;
  return NoAnimation;
}

void cMoveUnit::AddPathPoint(int32_t px, int32_t py) { path.addPoint(float(px), float(py)); }

void cMoveUnit::WalkThrough(const std::vector<OrganizerCell>& cells) {
  path.clearPoints();
  // The path starts at the current top-left and then passes through each cell's point from
  // CellToPoint; reset puts the curve back at its start.
  path.addPoint(x, y);
  for (const OrganizerCell& c : cells) {
    const auto [px, py] = CellToPoint(c.col, c.row);
    AddPathPoint(px, py);
  }
  state = Walking;
  path.reset();
}

int32_t cMoveUnit::Move(float dt) {
  if (state != Walking) return aCurve::NotRunning;
  const int32_t d = GetDirection();
  if (d != animIndex) SetAnimation(d);
  // Every item, hidden ones included, is placed at x,y as last read by RefreshFromPath; Move
  // itself does not change x,y.
  for (CSpyItem* item : items) PlaceItem(item);
  const int32_t result = path.update(speed * dt);
  // At the end of the path the unit stands, using the stand animation of its last heading.
  if (result == aCurve::EndReached) {
    state = Standing;
    SetAnimation(GetStandAnimation());
  }
  return result;
}

void cMoveUnit::RefreshFromPath() {
  if (state != Walking) return;
  path.getPosition(x, y, angle);
}

void cMoveUnit::SetPaused(bool paused) {
  // The sound is paused only while it is playing, so a stopped sound does not start again on
  // unpause.
  if (soundPlaying) walkingSound.SetPaused(paused);
  if (currentItem) currentItem->SetPaused(paused, false);
}

void cMoveUnit::SnapToFreeCell() {
  if (!organizer) return;
  const OrganizerCell c = GetCell();
  // A cell outside the map is only logged; the unit does not move.
  if (!organizer->IsInsideMap(c.col, c.row)) {
    a_log("Wrong point from GetMapCoord!!!");
    return;
  }
  if (!organizer->IsWall(c.col, c.row)) return;
  const auto [cx, cy] = GetCenter();
  const int32_t wall = organizer->GetWallValue();
  // On a wall cell, trial centres are tried at distances 1 to wall-1 from the old centre, in the
  // order right, left, up, down. The first one off any wall is kept. If none fits, the unit stays
  // at the last trial, (0, wall-1) from the centre, and the failure is logged. With a wall value
  // of 1 or less, nothing is tried.
  for (int32_t k = 1; k < wall; ++k) {
    const float fk = float(k);
    for (const auto& [ox, oy] : {std::pair{fk, 0.0f}, std::pair{-fk, 0.0f}, std::pair{0.0f, -fk}, std::pair{0.0f, fk}}) {
      // MoveToPos takes off half the item: the centre lands on the trial point.
      MoveToPos(cx + ox, cy + oy);
      const OrganizerCell t = GetCell();
      if (organizer->IsInsideMap(t.col, t.row) && !organizer->IsWall(t.col, t.row)) return;
    }
  }
  a_log("Wrong point for Drevik stop!!!");
}

void cMoveUnit::SetWalkingSound(const aSound* sound) {
  // A copy of the sound is kept, or an empty default sound for null. It is stopped so that only
  // SetAnimation starts it.
  walkingSound = sound ? aSound(*sound) : aSound();
  walkingSound.Stop();
}

void cMoveUnit::HideAll() {
  walkingSound.Stop();
  soundPlaying = false;
  if (currentItem) currentItem->SetPaused(true, false);
  currentItem = nullptr;
  for (CSpyItem* item : items) item->SetVisible(false);
}

void cMoveUnit::LoadAnimationItems(const std::vector<std::string>& names, bool placeAndOpaque) {
  items.clear();
  if (!organizer) return;
  CSpyItemManager& manager = organizer->GetItemManager();
  for (const std::string& name : names) {
    // Unknown names are skipped, so each later item moves down one index.
    if (!manager.HasItem(name)) continue;
    CSpyItem* item = manager.GetItem(name);
    manager.BringToFrontByName(name, false);
    item->PlayAnim(false);
    // A zoom of 0 (the key missing) would make the item vanish: it keeps its own then.
    if (zoomX > 0.0f) item->SetZoom({zoomX, zoomY}, false, true);
    item->SetVisible(false);
    if (placeAndOpaque) {
      PlaceItem(item);
      item->SetAlpha(1.0f, true);
    }
    items.push_back(item);
  }
  // One walk item and one stand item per direction: 16 items give 8 directions, and an odd count
  // of 9 gives 4.
  directionCount = int32_t(items.size() / 2);
}

void cMoveUnit::BringItemsToFront() {
  if (!organizer) return;
  CSpyItemManager& manager = organizer->GetItemManager();
  for (CSpyItem* item : items) manager.BringToFrontByName(item->GetName(), false);
}

void cMoveUnit::ShowFirstItem(int32_t index) {
  // Every item is hidden and the sound stopped first, so only the given item shows.
  HideAll();
  ShowItem(index);
}

void cMoveUnit::Serialize(aSerializeUnit& unit, uint8_t) {
  using aSerialize::serializeValue;
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  for (int32_t* v : {&cell.col, &cell.row}) serializeValue(unit, *v);
  for (float* v : {&x, &y, &deltaX, &deltaY, &zoomX, &zoomY, &originX, &originY}) serializeValue(unit, *v);
  serializeValue(unit, state);
  for (float* v : {&speed, &cellSize, &halfCell, &angle}) serializeValue(unit, *v);

  // The path goes out as its size, then a byte count, then the bytes. On loading, serializeSize
  // replaces recordSize with the stored size, and the stored byte count must equal it before
  // loadFromBuffer is tried.
  uint32_t recordSize = uint32_t(path.saveToBuffer(nullptr));
  unit.serializeSize(recordSize);
  std::vector<uint8_t> record;
  if (!loading) {
    record.resize(recordSize);
    path.saveToBuffer(record.data());
  }
  uint32_t bytes = uint32_t(record.size());
  unit.serializeCount(bytes, 1);
  record.resize(bytes);
  if (bytes) unit.serializeBytes(record.data(), bytes);
  if (loading && (bytes != recordSize || !path.loadFromBuffer(record.data(), record.size())))
    throw aSerializeException(aSerialize::ErrBadData, "unit path");

  serializeValue(unit, animIndex);
  // The item manager is needed to resolve item references, so a unit without an organizer cannot
  // be read or written from here on.
  if (!organizer) throw aSerializeException(aSerialize::ErrBadData, "unit without room");
  const CSpyItemManager& manager = organizer->GetItemManager();
  manager.SerializeItemRef(unit, currentItem, true);
  serializeValue(unit, soundPlaying);
  SerializeSoundState(walkingSound, unit);

  uint32_t count = uint32_t(items.size());
  serializeValue(unit, count);
  if (loading) {
    // The stored count is checked against the data left before any allocation is made from it.
    if (count > unit.dataLeft()) throw aSerializeException(aSerialize::ErrNoData);
    items.assign(count, nullptr);
  }
  for (CSpyItem*& item : items) manager.SerializeItemRef(unit, item, true);
  // References that came back null are removed, which can make the item list shorter than the
  // count saved.
  if (loading) std::erase(items, nullptr);
}

// ---- Player ----------------------------------------------------------------------------------------

void cDrevikUnit::Init(float size, CDrevikOrganizer* owner) {
  cMoveUnit::Init(size, owner);
  highlight = owner->GetParticle("highlight");
  // Without a [Drevik] section the start is (0,0), the zoom is 0 so items keep their own, and the
  // speed is 10.
  aOptionsFile& ini = owner->RoomIni();
  const bool has = ini.SetSection("Drevik");
  const auto startPos = has ? ini.GetVector2("StartPos", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  const auto delta = has ? ini.GetVector2("RenderDelta", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  deltaX = delta.first;
  deltaY = delta.second;
  zoomX = zoomY = has ? ini.GetFloat("Zoom", 0.0f) : 0.0f;
  SetWalkingSound(owner->GetDrevikSound());
  soundPlaying = false;
  state = Standing;
  speed = has ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  std::vector<std::string> names;
  if (has && ini.HasKey("Ani")) ini.GetList("Ani", names);
  LoadAnimationItems(names, false);
  // Stand item 4 is shown before MoveToCell, because the centring correction uses the current
  // item's size.
  ShowFirstItem(4);
  MoveToCell(int32_t(startPos.first), int32_t(startPos.second));
  ledGuest = nullptr;
  leading = false;
}

void cDrevikUnit::Place() {
  ShowFirstItem(5);
  aOptionsFile& ext = organizer->ExtIni();
  const bool hasExt = ext.SetSection("Drevik");
  // Place takes its start from room_ext.ini [Drevik], whereas Init took it from room.ini.
  const OrganizerCell start = CellOf(hasExt ? ext.GetVector2("StartPos", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f});
  state = Standing;
  subState = 0;
  MoveToCell(start.col, start.row);
  aOptionsFile& ini = organizer->RoomIni();
  speed = ini.SetSection("Drevik") ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  if (ledGuest && ledGuest->currentItem) ledGuest->currentItem->SetVisible(true);
}

void cDrevikUnit::MoveHighlight(float offsetWhenAlone) {
  if (!highlight || !currentItem) return;
  const plat::Vec2 pos = currentItem->GetPos();
  // Leading moves the highlight to offset 37; otherwise it uses the given offset, 30 after a jump
  // and 32 in Update.
  const float offset = leading ? 37.0f : offsetWhenAlone;
  highlight->moveAllTo(pos.x + offset, pos.y + offset);
}

void cDrevikUnit::MoveToCell(int32_t col, int32_t row) {
  cMoveUnit::MoveToCell(col, row);
  MoveHighlight(30.0f);
}

void cDrevikUnit::MoveToPos(float px, float py) {
  cMoveUnit::MoveToPos(px, py);
  MoveHighlight(30.0f);
}

void cDrevikUnit::Update(float dt) {
  // A subState above 1 freezes the player and his led guest.
  if (subState > 1) return;
  Move(dt);
  if (ledGuest) ledGuest->Follow(dt);
  MoveHighlight(32.0f);
  if (highlight) highlight->update(dt);
}

void cDrevikUnit::SetPaused(bool paused) {
  cMoveUnit::SetPaused(paused);
  if (ledGuest) ledGuest->SetPaused(paused);
}

void cDrevikUnit::RestartHighlight() {
  if (!highlight || !currentItem) return;
  const plat::Vec2 pos = currentItem->GetPos();
  const float offset = leading ? 37.0f : 30.0f;
  highlight->reset();
  highlight->startAt(pos.x + offset, pos.y + offset);
}

void cDrevikUnit::Serialize(aSerializeUnit& unit, uint8_t version) {
  organizer_units::SerializeChild(unit, [&](aSerializeUnit& child) { cMoveUnit::Serialize(child, version); });
  aSerialize::serializeValue(unit, subState);
  aSerialize::serializeValue(unit, leading);
  organizer_units::SerializeGuestRef(unit, *organizer, ledGuest);
  // The highlight starts again at the loaded position, offset according to the loaded leading
  // flag.
  if (unit.getMode() == aSerializeUnit::Loading) RestartHighlight();
}

// ---- Guests ----------------------------------------------------------------------------------------

void cGuestUnit::Init(float size, CDrevikOrganizer* owner) {
  cMoveUnit::Init(size, owner);
  aOptionsFile& ini = owner->RoomIni();
  const bool has = ini.SetSection("Guest");
  const auto start = has ? ini.GetVector2("StartPos", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  startCol = start.first;
  startRow = start.second;
  const auto delta = has ? ini.GetVector2("RenderDelta", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  deltaX = delta.first;
  deltaY = delta.second;
  zoomX = zoomY = has ? ini.GetFloat("Zoom", 0.0f) : 0.0f;
  speed = has ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  soundPlaying = false;
  state = Standing;
  seated = false;
  // Set before any items load; LoadAnimationItems in Place recomputes it from the item count.
  directionCount = 8;
}

void cGuestUnit::Place() {
  state = Standing;
  subState = 0;
  aOptionsFile& ini = organizer->RoomIni();
  speed = ini.SetSection("Guest") ? ini.GetFloat("Speed", 10.0f) : 10.0f;
  aOptionsFile& ext = organizer->ExtIni();
  const std::string section = "Guest" + std::to_string(index + 1);
  const bool has = ext.SetSection(section);
  const auto start = has ? ext.GetVector2("StartPos", {0.0f, 0.0f}) : std::pair{0.0f, 0.0f};
  startCol = start.first;
  startRow = start.second;
  // A guest counts as seated only when the section exists and IsSit is exactly 1.
  seated = has && ext.GetInt("IsSit", 0) == 1;
  sitItem = nullptr;
  CSpyItemManager& manager = organizer->GetItemManager();
  if (has && ext.HasKey("Sit")) {
    const std::string sit = ext.GetString("Sit", "");
    if (manager.HasItem(sit)) sitItem = manager.GetItem(sit);
  }
  // This first move uses whatever item is current before the new items load. The second
  // MoveToCell, after ShowFirstItem(4), centres the unit with the new item's size.
  MoveToCell(int32_t(startCol), int32_t(startRow));
  std::vector<std::string> names;
  if (has && ext.HasKey("Ani")) ext.GetList("Ani", names);
  LoadAnimationItems(names, true);
  ShowFirstItem(4);
  MoveToCell(int32_t(startCol), int32_t(startRow));
  // The guest stays hidden until a task or the player shows her item.
  if (currentItem) currentItem->SetVisible(false);
}

void cGuestUnit::Follow(float dt) {
  // She moves along her own path only while her subState is 2 or below.
  if (subState <= 2) Move(dt);
}

void cGuestUnit::Serialize(aSerializeUnit& unit, uint8_t version) {
  organizer_units::SerializeChild(unit, [&](aSerializeUnit& child) { cMoveUnit::Serialize(child, version); });
  // The base part is written into a child unit, followed by the guest's subState.
  aSerialize::serializeValue(unit, subState);
}
