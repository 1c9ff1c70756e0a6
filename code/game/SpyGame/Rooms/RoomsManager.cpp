#include "game/SpyGame/Rooms/RoomsManager.h"

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"

CRoomBase* CRoomsManager::GetRoom(const std::string& name) const {
  auto it = m_rooms.find(name);
  if (it == m_rooms.end() || !it->second) {
    a_log("CRoomManager::GetRoom(). Cannot find room: %s", name.c_str());
    return nullptr;
  }
  return it->second.get();
}

bool CRoomsManager::HasRoom(const std::string& name) const {
  auto it = m_rooms.find(name);
  return it != m_rooms.end() && it->second;
}

bool CRoomsManager::HasItem(const std::string& room, const std::string& item) const {
  return HasRoom(room) && m_rooms.at(room)->GetItemManager().HasItem(item);
}

CSpyItem* CRoomsManager::GetItem(const std::string& room, const std::string& item) const {
  CRoomBase* found = GetRoom(room);
  return found ? found->GetItemManager().GetItem(item) : nullptr;
}

CSpyItem* CRoomsManager::GetItemByIdentText(const std::string& identText) const {
  const ItemIdent ident = ItemIdent::ItemIdentFromText(identText);
  return GetItem(ident.room, ident.item);
}

void CRoomsManager::SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const {
  ItemIdent ident;
  if (unit.getMode() == aSerialize::aSerializeUnit::Saving && item) ident = item->GetIdent();
  ident.Serialize(unit);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  item = nullptr;
  if (!ident.room.empty() && !ident.item.empty() && HasItem(ident.room, ident.item))
    item = GetItem(ident.room, ident.item);
  if (!item && required) throw aSerialize::aSerializeException(aSerialize::ErrNoObject, ident.ToString());
}
