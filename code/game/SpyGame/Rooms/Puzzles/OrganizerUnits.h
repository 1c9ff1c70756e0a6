// The characters of the banquet organizer: records that know their cell on the room's grid, walk a
// path made from a route of the path finder, show one of their animation items by the direction they
// walk or face, and play a looped walking sound while they walk.
//
// Model
// - Cells are square, cell size pixels wide, counted from the room's top-left corner. A unit's
//   position is its item's top-left corner before the render delta; its cell is the cell under the
//   item's centre. The organizer owns every unit (the player and the man away by value, the guests and
//   the bad guys in vectors); units are copyable records, their items shared with the room.
// - Animation index: 0-3 walking up, right, down, left; 4-7 standing facing those; 8-11 walking
//   up-right, down-right, down-left, up-left; 12-15 standing facing those; 16 none. The Ani lists of
//   the room's files are ordered so. Walking indices play the walking sound looped, standing ones stop it.
// - State: 0 standing, 1 stopped by the game, 2 walking its path. Only state 2 advances (Move); the
//   position and heading follow the path once per frame when the organizer draws (RefreshFromPath).
// - cDrevikUnit is the player's character; he may lead a guest, who then follows his walks one cell
//   right and below. cGuestUnit is a guest, invisible until a task shows her. The troublemakers derive
//   from cManMoveUnit (OrganizerPatrols.h).
// Failure: an Ani list shorter than an index leaves the unit without a visible item for it; a missing
// step sound plays nothing. A save that names a guest the room does not have is refused (ErrBadData);
// saved items the room lacks fail the load (ErrNoObject). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ox2k/core/a_serialize.h"
#include "ox2k/gfx/a_curve.h"
#include "ox2k/sound/a_sound.h"

class aParticleSystem;
class CDrevikOrganizer;
class CSpyItem;

// A cell of the grid: column and row.
struct OrganizerCell {
  int32_t col = 0;
  int32_t row = 0;
  friend bool operator==(const OrganizerCell&, const OrganizerCell&) = default;
};

class cMoveUnit {
 public:
  enum State : int32_t { Standing = 0, Stopped = 1, Walking = 2 };
  static constexpr int32_t NoAnimation = 16;

  // Origin 0, angle 0, animation index 16, no item, default sound.
  cMoveUnit() = default;
  virtual ~cMoveUnit() = default;
  cMoveUnit(const cMoveUnit&) = default;
  cMoveUnit& operator=(const cMoveUnit&) = default;

  // Stores the cell size (and its half) and the organizer; origin 0; the path emptied, a polyline.
  void Init(float cellSize, CDrevikOrganizer* organizer);

  // Puts the unit on the cell (its item centred there) or at the position; the current item follows.
  virtual void MoveToCell(int32_t col, int32_t row);
  virtual void MoveToPos(float x, float y);
  // The room moved to (roomX, roomY): the unit moves with it (by the change since the last origin; units
  // start at origin 0 after Init) and its current item is put there again.
  void FollowRoom(float roomX, float roomY);
  // The cell under the item's centre (the last cell set while the cell size is not positive).
  OrganizerCell GetCell() const;
  std::pair<float, float> GetCenter() const;
  // The point a path gets for a cell: the item's top-left corner with the item centred on the cell.
  std::pair<int32_t, int32_t> CellToPoint(int32_t col, int32_t row) const;

  // Shows the item of the index (see the model); 16 does nothing.
  void SetAnimation(int32_t index);
  // The walking index of the heading among the unit's directions; 16 when none holds it.
  int32_t GetDirection() const;
  // The standing index of the current direction; 16 without an animation.
  int32_t GetStandAnimation() const;

  // Builds the walk: the path from the current position through each cell's point, state 2, the path
  // reset to its start. Cells are taken as they come (the caller leaves out the unit's own cell).
  void WalkThrough(const std::vector<OrganizerCell>& cells);
  // One step along the path while walking: the aCurve result; at the end the unit stands (state 0).
  int32_t Move(float dt);
  void AddPathPoint(int32_t x, int32_t y);
  // The position and heading from the path; only while walking.
  void RefreshFromPath();

  // The walking sound (when it plays) and the current item paused or resumed.
  virtual void SetPaused(bool paused);
  // A unit stopped on a wall cell is moved by whole pixels, at most wall value − 1, to the first free
  // cell right, left, up or down; logged when it stands outside the map or no such cell is found.
  void SnapToFreeCell();

  // The unit's animation items replaced by the named items that exist, each brought to the front,
  // started without children, zoomed and hidden (alpha 1 and placed when asked); direction count :=
  // items / 2.
  void LoadAnimationItems(const std::vector<std::string>& names, bool placeAndOpaque);
  // Every animation item brought to the front of the room's draw order, in list order.
  void BringItemsToFront();
  // HideAll, then ShowItem.
  void ShowFirstItem(int32_t index);
  // When the unit has more items than index: that item current, shown, resumed and placed.
  void ShowItem(int32_t index);
  // The sound stops, the current item is paused and forgotten, every animation item hidden.
  void HideAll();
  // The walking sound := a copy of the room's step sound (empty without one), stopped.
  void SetWalkingSound(const aSound* sound);
  // The current item's size (0 × 0 without one): width, and the height rounded as MoveToCell uses it.
  float ItemWidth() const;
  float ItemHeight() const;

  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  CDrevikOrganizer* organizer = nullptr;
  OrganizerCell cell;
  float x = 0.0f, y = 0.0f;
  float deltaX = 0.0f, deltaY = 0.0f;  // RenderDelta
  float zoomX = 0.0f, zoomY = 0.0f;    // Zoom
  float originX = 0.0f, originY = 0.0f;
  float speed = 10.0f;  // pixels per second
  float cellSize = 0.0f, halfCell = 0.0f;
  float angle = 0.0f;  // heading of the path, −π..π, screen y down
  aCurve path;
  int32_t animIndex = NoAnimation;
  CSpyItem* currentItem = nullptr;
  std::vector<CSpyItem*> items;
  aSound walkingSound;
  bool soundPlaying = false;
  int32_t state = Standing;
  int32_t directionCount = 0;

 protected:
  // The current item to the unit's position plus the render delta.
  void PlaceItem(CSpyItem* item) const;
  void ApplyItemCorrection();
};

class cGuestUnit;

class cDrevikUnit : public cMoveUnit {
 public:
  // The configuration of [Drevik], his items (item 4 shown) and his start cell; no led guest.
  void Init(float cellSize, CDrevikOrganizer* organizer);
  // Back to the start cell of room_ext.ini, standing right (item 5); the led guest's item shown.
  void Place();
  // Nothing while the sub-state is above 1; else a step, the led guest follows, the highlight moves.
  void Update(float dt);
  void MoveToCell(int32_t col, int32_t row) override;
  void MoveToPos(float x, float y) override;
  // His own and the led guest's pause.
  void SetPaused(bool paused) override;
  // The highlight restarted around his item.
  void RestartHighlight();
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  int32_t subState = 0;  // 1 during the opening and the penalty walks
  cGuestUnit* ledGuest = nullptr;
  bool leading = false;
  aParticleSystem* highlight = nullptr;  // "highlight", not owned

 private:
  void MoveHighlight(float offsetWhenAlone);
};

class cGuestUnit : public cMoveUnit {
 public:
  // [Guest] of room.ini: start position, delta, zoom, speed; eight directions.
  void Init(float cellSize, CDrevikOrganizer* organizer);
  // Her own [Guest<n>] of room_ext.ini: cell, seat, sit item and items; hidden until a task shows her.
  void Place();
  // Walks with the player while the sub-state is at most 2.
  void Follow(float dt);
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version) override;

  int32_t subState = 0;  // 2 while the man away leads her
  int32_t index = 0;
  float startCol = 0.0f, startRow = 0.0f;
  bool seated = false;
  CSpyItem* sitItem = nullptr;
};

namespace organizer_units {
// A block as an anonymous child unit: version byte 0, then what body writes or reads.
template <class Body>
void SerializeChild(aSerialize::aSerializeUnit& unit, Body&& body) {
  aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
  if (!child) return;
  aSerialize::serializeVersion(*child, 0);
  body(*child);
  child->endOperation();
}
// The cell of a "column row" pair, each truncated toward zero.
OrganizerCell CellOf(const std::pair<float, float>& pair);
// A guest as her index (4 bytes, −1 for none). Loading an index the organizer's guests do not hold
// throws ErrBadData.
void SerializeGuestRef(aSerialize::aSerializeUnit& unit, CDrevikOrganizer& organizer, cGuestUnit*& guest);
}  // namespace organizer_units
