// Fades room items in or out over time. Each item handed to the fader changes its alpha (with its
// children) a little every frame until it is fully opaque (fade-in) or fully transparent (fade-out,
// after which the item is hidden and left at alpha 1, ready to be shown again). The fader only changes
// items' alpha and visibility; it draws nothing.
//
// The items belong to the room; the fader holds pointers to them from AddItem until their fade completes
// or Clear runs, so its owner clears it before the items go. The room also names the items in the save
// block. Main thread only.
#pragma once
#include <cstdint>
#include <map>

#include "ox2k/core/a_serialize.h"

class CRoomBase;
class CSpyItem;

namespace chp {

class CItemsFader {
 public:
  // One item's fade.
  struct TFadeItem {
    virtual ~TFadeItem() = default;
    float speed = 1.0f;    // alpha per second
    bool fadeOut = false;  // true lowers the alpha, false raises it
    // Speed (4 bytes), fade-out (1 byte). Throws the archive's error.
    virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);
  };
  using ItemMap = std::map<CSpyItem*, TFadeItem>;

  // defaultSpeed: alpha per second for items added without a duration; defaultFadeOut: the direction of
  // items added with direction -1; room: the room whose item manager names the items in saves.
  explicit CItemsFader(float defaultSpeed = 1.0f, bool defaultFadeOut = true, CRoomBase* room = nullptr)
      : m_defaultSpeed(defaultSpeed), m_defaultFadeOut(defaultFadeOut), m_room(room) {}
  virtual ~CItemsFader() = default;

  void SetRoom(CRoomBase* room) { m_room = room; }

  // Starts fading the item: direction -1 the default, 1 out, anything else in; speed 1 / duration, or
  // the default speed for a duration of 0 or less. An item faded in while hidden starts at alpha 0. The
  // item is shown and its alpha re-applied to its children; an earlier fade of the item is replaced.
  // False, and nothing changes, for a null item.
  bool AddItem(CSpyItem* item, int32_t direction = -1, float duration = 0.0f);
  // One step of every fade in the map's order; completed fades are dropped.
  void Update(float dt);
  // Forgets every fade; the items keep their alpha.
  void Clear() { m_items.clear(); }
  // One step of dt: true when the fade is complete (a faded-out item is then hidden at alpha 1).
  bool StepItem(CSpyItem* item, const TFadeItem& entry, float dt);

  const ItemMap& GetItems() const { return m_items; }

  // Default speed (4 bytes), default fade-out (1 byte), the number of fades (4 bytes), then per fade the
  // item's name and an anonymous child (version byte 0) with its block. Loading empties the map first.
  // Throws the archive's error; ErrNoObject for an item the room does not have (or for any fade when the
  // fader has no room).
  virtual void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

 private:
  float m_defaultSpeed;
  bool m_defaultFadeOut;
  CRoomBase* m_room;
  ItemMap m_items;
};

}  // namespace chp
