// Keeps the rooms of the game by name for the whole investigation and resolves references to rooms
// and items. The manager shares ownership of its rooms; a name may stand in the map without a room
// (an entry being made), and every look-up treats such an entry as absent.
//
// So far it holds the rooms and answers the personages and the inventory; creating rooms from their
// folders through the room-class registry, driving their life cycle and saving them are still to come.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_serialize.h"

class CRoomBase;
class CSpyItem;

class CRoomsManager : public aSerialize::aSerializeEntity {
 public:
  using RoomMap = std::map<std::string, std::shared_ptr<CRoomBase>>;

  CRoomsManager() = default;
  ~CRoomsManager() = default;
  CRoomsManager(const CRoomsManager&) = delete;
  CRoomsManager& operator=(const CRoomsManager&) = delete;

  // The room of that name; logs "CRoomManager::GetRoom(). Cannot find room: %s" when absent.
  CRoomBase* GetRoom(const std::string& name) const;
  // True when a room of that name is held; no message.
  bool HasRoom(const std::string& name) const;
  // False without a message when the room is absent; else whether its item manager holds the item.
  bool HasItem(const std::string& room, const std::string& item) const;
  // GetRoom, then the room's item manager's GetItem; each logs when its part is missing.
  CSpyItem* GetItem(const std::string& room, const std::string& item) const;
  // The item named by "room:item" (split at the first ":"), through GetItem with its log lines.
  CSpyItem* GetItemByIdentText(const std::string& identText) const;

  // The rooms by name, in byte order of the names; emptying the map releases the rooms.
  RoomMap& GetRooms() { return m_rooms; }
  const RoomMap& GetRooms() const { return m_rooms; }

  // An item reference: the item's identifier as an anonymous object. Loading resolves it; an empty or
  // unknown identifier gives none, or, when required, aSerializeException code 10 with "room:item".
  void SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const;

 private:
  RoomMap m_rooms;
};
