/*
 * Keeps a map from item to fade speed and direction. AddItem puts an entry in, and Update steps
 * each entry through StepItem, dropping those that report completion. Serialize writes the map or
 * rebuilds it, naming items through the room's item manager. StepItem starts from the item's own
 * current alpha, so the progress of a fade lives in the item and only speed and direction are
 * stored here.
 */
#include "game/SpyGame/Rooms/Puzzles/ItemsFader.h"

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"

namespace chp {

void CItemsFader::TFadeItem::Serialize(aSerialize::aSerializeUnit& unit, uint8_t /*version*/) {
  aSerialize::serializeValue(unit, speed);
  aSerialize::serializeValue(unit, fadeOut);
}

bool CItemsFader::AddItem(CSpyItem* item, int32_t direction, float duration) {
  if (!item) return false;
  TFadeItem entry;
  // Direction -1 takes the default, 1 fades out, and any other value, including 0, fades in.
  entry.fadeOut = direction == -1 ? m_defaultFadeOut : direction == 1;
  // Example: a duration of 0.5 gives speed 2, so a full fade from 1 to 0 takes half a second. A
  // zero or negative duration falls back to the default speed.
  entry.speed = duration > 0.0f ? 1.0f / duration : m_defaultSpeed;
  if (!entry.fadeOut && !item->IsVisible()) item->SetAlpha(0.0f, true);
  item->SetVisible(true);
  StepItem(item, entry, 0.0f);  // re-applies the alpha to the children
  m_items[item] = entry;
  return true;
}

void CItemsFader::Update(float dt) {
  // Erase returns the following iterator, so removing completed fades during the walk keeps the
  // loop valid.
  for (auto it = m_items.begin(); it != m_items.end();) {
    if (StepItem(it->first, it->second, dt))
      it = m_items.erase(it);
    else
      ++it;
  }
}

bool CItemsFader::StepItem(CSpyItem* item, const TFadeItem& entry, float dt) {
  const float alpha = item->GetAlpha();
  float next;
  bool complete = false;
  if (entry.fadeOut) {
    // Example: alpha 0.1, dt 0.1 and speed 2 give -0.1. The item is hidden, its alpha is set back
    // to 1 and the step reports completion.
    next = alpha - dt * entry.speed;
    if (next < 0.0f) {  // exactly 0 completes on the next step
      item->SetVisible(false);
      next = 1.0f;
      complete = true;
    }
  } else {
    next = alpha + dt * entry.speed;
    if (next > 1.0f) {  // exactly 1 completes on the next step
      next = 1.0f;
      complete = true;
    }
  }
  item->SetAlpha(next, true);
  return complete;
}

void CItemsFader::Serialize(aSerialize::aSerializeUnit& unit, uint8_t /*version*/) {
  using namespace aSerialize;
  serializeValue(unit, m_defaultSpeed);
  serializeValue(unit, m_defaultFadeOut);
  uint32_t count = uint32_t(m_items.size());
  serializeValue(unit, count);
  auto itemRef = [&](CSpyItem*& item) {
    // The room is checked only when an item is named, so an empty map saves and loads without any
    // room.
    if (!m_room) throw aSerializeException(ErrNoObject);
    m_room->GetItemManager().SerializeItemRef(unit, item, true);
    if (!item) throw aSerializeException(ErrNoObject);  // an empty name
  };
  auto block = [&](TFadeItem& entry) {
    aSerializeUnitPtr child = unit.beginObject(std::string(), 0);
    // A missing child skips the block and leaves the entry at its defaults (speed 1, fade-in).
    if (!child) return;
    entry.Serialize(*child, serializeVersion(*child, 0));
    child->endOperation();
  };
  if (unit.getMode() == aSerializeUnit::Loading) {
    // Read one fade at a time: a damaged count runs out of data, it sizes nothing.
    m_items.clear();
    for (uint32_t i = 0; i < count; ++i) {
      CSpyItem* item = nullptr;
      TFadeItem entry;
      itemRef(item);
      block(entry);
      // A repeated name overwrites the earlier entry, so the loaded map can hold fewer fades than
      // count.
      m_items[item] = entry;
    }
  } else {
    for (auto& [item, entry] : m_items) {
      CSpyItem* ref = item;
      itemRef(ref);
      block(entry);
    }
  }
}

}  // namespace chp
