// A room's save block. One routine saves and loads: the unit's mode decides the direction.
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using aSerialize::aSerializeUnitPtr;
using aSerialize::serializeValue;

namespace {

// A record count as a size value, checked on loading against the bytes left (each record at least
// minBytes) before anything is sized by it.
uint32_t SerializeCount(aSerializeUnit& unit, size_t count, size_t minBytes) {
  uint32_t value = static_cast<uint32_t>(count);
  unit.serializeCount(value, minBytes);
  return value;
}

// An item reference takes at least the two-byte length of its name.
constexpr size_t kNameBytes = 2;
constexpr size_t kFloatBytes = 4;

// The smallest zoom a room takes; a saved zoom below it (or not a number) is raised to it.
float SavedZoom(float zoom) { return zoom > 0.01f ? zoom : 0.01f; }

}  // namespace

void CRoomBase::Serialize(aSerializeUnit& unit, uint8_t /*version*/) {
  const bool loading = unit.getMode() == aSerializeUnit::Loading;

  SerializeFlags(unit);

  int32_t state = m_state;
  serializeValue(unit, state);
  if (loading && (state < RoomConstructed || state > RoomPlaying))
    throw aSerializeException(aSerialize::ErrBadData, "room state " + std::to_string(state));

  for (float* f : {&m_pos.x, &m_pos.y, &m_zoom.x, &m_zoom.y, &m_itemsAlpha}) serializeValue(unit, *f);
  serializeValue(unit, m_viewport.x);
  serializeValue(unit, m_viewport.y);
  serializeValue(unit, m_viewport.width);
  serializeValue(unit, m_viewport.height);
  serializeValue(unit, m_cursorInside);
  serializeValue(unit, m_cursorOutside);
  for (CSpyItem** item : {&m_pickedItem, &m_cursorItem, &m_entryItem})
    m_itemManager.SerializeItemRef(unit, *item, false);
  serializeValue(unit, m_skipCounter);
  serializeValue(unit, m_clicked);

  bool hasHotSpot = m_hotSpot != nullptr;
  serializeValue(unit, hasHotSpot);
  if (hasHotSpot) {
    plat::Vec2 hotSpot = m_hotSpot ? *m_hotSpot : plat::Vec2{};
    serializeValue(unit, hotSpot.x);
    serializeValue(unit, hotSpot.y);
    if (loading) m_hotSpot = std::make_shared<plat::Vec2>(hotSpot);
  } else if (loading) {
    m_hotSpot.reset();
  }

  // Running hints: a reference the room no longer resolves is skipped, its seconds still read.
  const uint32_t hints = SerializeCount(unit, m_runningHints.size(), kNameBytes + kFloatBytes);
  if (loading) {
    m_runningHints.clear();
    for (uint32_t i = 0; i < hints; ++i) {
      CSpyItem* item = nullptr;
      float seconds = 0.0f;
      m_itemManager.SerializeItemRef(unit, item, false);
      serializeValue(unit, seconds);
      if (item) m_runningHints[item] = seconds;
    }
  } else {
    for (auto& [item, seconds] : m_runningHints) {
      CSpyItem* ref = item;
      m_itemManager.SerializeItemRef(unit, ref, true);
      serializeValue(unit, seconds);
    }
  }

  SerializeHintedNames(unit);

  // Flying items: records whose item the room no longer has are dropped.
  const uint32_t flying = SerializeCount(unit, m_flyingItems.size(), kFloatBytes + kNameBytes);
  if (loading) m_flyingItems.resize(flying);
  for (CollectedFlyingItem& record : m_flyingItems) {
    serializeValue(unit, record.time);
    m_itemManager.SerializeItemRef(unit, record.item, false);
  }
  if (loading) m_flyingItems.remove_if([](const CollectedFlyingItem& record) { return record.item == nullptr; });

  SerializeItemManager(unit);

  if (aSerializeUnitPtr events = m_eventsManager->beginEntityObject(unit)) {
    aSerialize::serializeVersion(*events, 0);
    m_eventsManager->Serialize(*events);
    events->endOperation();
  }

  if (!loading) return;
  m_zoom = {SavedZoom(m_zoom.x), SavedZoom(m_zoom.y)};
  // The collected quest item is not saved: a room saved while one was on its way to the inventory goes
  // on playing without it, and no item is moved.
  m_collectedSpecialItem = nullptr;
  if (state == RoomQuestFlying || state == RoomQuestCollected) state = RoomPlaying;
  m_state = static_cast<RoomState>(state);
  if (IsEntered()) {
    m_personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
    RebuildHintList();
  }
}

void CRoomBase::SerializeBase(aSerializeUnit& unit, uint8_t /*version*/) {
  aSerializeUnitPtr base = unit.beginObject(std::string(), 0);
  if (!base) return;
  const uint8_t version = aSerialize::serializeVersion(*base, 0);
  CRoomBase::Serialize(*base, version);
  base->endOperation();
}

void CRoomBase::SerializeFlags(aSerializeUnit& unit) {
  aSerializeUnitPtr flags = unit.beginObject(std::string(), 0);
  if (!flags) return;
  aSerialize::serializeVersion(*flags, 0);
  for (bool* flag : {&m_flags.enabled, &m_flags.hasInventory, &m_flags.isPuzzle, &m_flags.badClickPictures})
    serializeValue(*flags, *flag);
  flags->endOperation();
}

void CRoomBase::SerializeItemManager(aSerializeUnit& unit) {
  aSerializeUnitPtr items = m_itemManager.beginEntityObject(unit);
  if (!items) return;
  const uint8_t version = aSerialize::serializeVersion(*items, 0);
  m_itemManager.Serialize(*items, version);
  items->endOperation();
}

void CRoomBase::SerializeHintedNames(aSerializeUnit& unit) {
  const uint32_t count = SerializeCount(unit, m_hintedNames.size(), kNameBytes);
  if (unit.getMode() != aSerializeUnit::Loading) {
    for (std::string name : m_hintedNames) aSerialize::serializeStdString(unit, name);
    return;
  }
  m_hintedNames.clear();
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    aSerialize::serializeStdString(unit, name);
    m_hintedNames.insert(name);
  }
}
