// Rooms built in memory, without folders or resources: the fields open to the test, empty items (no
// pictures) at given places, and a count of hint-list rebuilds.
#pragma once
#include <string>

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_serialize.h"

namespace memory_room {

template <class Base>
class Open : public Base {
 public:
  explicit Open(const std::string& name = "Hall") {
    this->m_roomName = name;
    this->setEntityName(this->GetClassName() + " : " + name);
    this->m_itemManager.setEntityName("<SpyItemManager: " + name + ">");
    this->m_eventsManager->Reset(name);
  }

  // A visible empty item of w × h at pos.
  CSpyItem* add(const std::string& item, plat::Vec2 pos, uint32_t w = 10, uint32_t h = 10) {
    return this->m_itemManager.CreateEmptyItem(ItemIdent::ItemIdentFromNames(this->m_roomName, item), pos, w, h, true);
  }
  CSpyItem* item(const std::string& name) { return this->m_itemManager.GetItem(name); }

  void RebuildHintList() override { ++rebuilds; }
  int rebuilds = 0;

  using Base::m_clicked;
  using Base::m_cursorItem;
  using Base::m_entryItem;
  using Base::m_flags;
  using Base::m_flyingItems;
  using Base::m_hintedNames;
  using Base::m_hotSpot;
  using Base::m_pickedItem;
  using Base::m_roomSize;
  using Base::m_runningHints;
  using Base::m_skipCounter;
  using Base::m_state;
  using Base::m_viewport;
  using Base::SerializeHintedNames;
};

using OpenRoom = Open<CRoomBase>;

}  // namespace memory_room
