// Keeps the rooms of the game by name and resolves references to rooms and items.
//
// Model
// - Rooms are made by class name: AddRoom finds the room's folder under one of the five folder kinds,
//   reads its class from room.ini's [Room] Class, creates it through the room class registry,
//   initialises and loads it, and keeps it by name. The manager shares ownership of its rooms; a name
//   may stand in the map without a room (an entry being made), and every look-up treats such an entry
//   as absent.
// - The personages manager and the in-game dialog set (set once by SetManagers, not owned) are handed
//   to every room's Init.
// - An investigation lists its rooms in its folder's "_rooms.list", one name per line; the last list
//   read is cached with its path, so walking the same folder again reads no file.
// - Saved in the unit named "<RoomsManager: " + investigation name + ">" (set by
//   LoadInvestigationRooms): one named child per room, in byte order of the room names.
// Life cycle: the game object makes the manager, calls SetManagers once and AddRoom for the rooms made
// outside any investigation; per investigation LoadInvestigationRooms, AfterLoadInitRooms, ResetRooms,
// Serialize, RemoveRooms. A room lives until RemoveRooms, another AddRoom of its name, or the manager's
// destruction.
// Failure: missing folders, rooms and unknown classes are logged and skipped; archive errors are thrown.
// Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_serialize.h"
#include "ox2k/core/a_stringList.h"

class CInGameDialogs;
class CInvCards;
class CInvDockets;
class CInvestigation;
class CPersonagesManager;
class CRoomBase;
class CSpyItem;

class CRoomsManager : public aSerialize::aSerializeEntity {
 public:
  using RoomMap = std::map<std::string, std::shared_ptr<CRoomBase>>;

  // The folder kinds a room may live in, tried in this order under "gamedata:_Locations/".
  static constexpr const char* RoomFolders[] = {"Rooms/", "CloseUps/", "Puzzles/", "InvDockets/", "Global/"};

  // Empty: no rooms, no managers, no list cached.
  CRoomsManager() = default;
  // Releases every room.
  ~CRoomsManager();
  CRoomsManager(const CRoomsManager&) = delete;
  CRoomsManager& operator=(const CRoomsManager&) = delete;

  // The managers every room's Init gets; neither is owned.
  void SetManagers(CPersonagesManager* personagesManager, CInGameDialogs* dialogs);

  // Creates, initialises and loads the room named roomName (extension folder extFolder, its events owned
  // by the investigation, which may be none) and keeps it, releasing a room stored under that name.
  // False after "CRoomsManager::AddRoom(). Not found resources for room '%s'!" when no folder kind holds
  // it, or "CRoomsManager::AddRoom(). Not find class '%s' for room '%s'" for a class that makes no room.
  bool AddRoom(const std::string& roomName, const std::string& extFolder, CInvestigation* investigation);
  // Names the manager after the investigation and adds every room its folder's list names.
  void LoadInvestigationRooms(CInvestigation& investigation);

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

  // The room's AfterLoadInit; false (GetRoom's line) when the room is absent.
  bool AfterLoadInitRoom(const std::string& roomName, CInvDockets* evidenceBox, CInvCards* cardsRoom);
  // AfterLoadInit of every room the folder's list names; absent rooms are logged and skipped.
  void AfterLoadInitRooms(const std::string& folder, CInvDockets* evidenceBox, CInvCards* cardsRoom);
  // Reset of every room the folder's list names; absent rooms are logged and skipped.
  void ResetRooms(const std::string& folder);
  // Releases every room the folder's list names; names not held are ignored.
  void RemoveRooms(const std::string& folder);
  // Reads the list file into the cache unless that path is the one cached (a missing file caches an
  // empty list, with the reader's log line).
  void LoadRoomsList(const std::string& listPath);

  // The rooms by name, in byte order of the names; emptying the map releases the rooms.
  RoomMap& GetRooms() { return m_rooms; }
  const RoomMap& GetRooms() const { return m_rooms; }

  // Every room, in byte order of the names, through SerializeRoomObject; loading needs the same set of
  // rooms. Throws the archive's error (ErrNoEntity for a room the save lacks).
  void Serialize(aSerialize::aSerializeUnit& unit);
  // The room's unit, named by its entity name with its entity byte: version byte 0, then its block.
  void SerializeRoomObject(aSerialize::aSerializeUnit& unit, CRoomBase& room);
  // A room reference as the room's name (empty for none). Loading an empty or unknown name gives none,
  // or, for an unknown name when required, aSerializeException code 10 with the name.
  void SerializeRoomRef(aSerialize::aSerializeUnit& unit, CRoomBase*& room, bool required) const;
  // An item reference: the item's identifier as an anonymous object. Loading resolves it; an empty or
  // unknown identifier gives none, or, when required, aSerializeException code 10 with "room:item".
  void SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const;

 private:
  // LoadRoomsList of folder + "_rooms.list"; the names are the cached list's non-empty lines.
  const aStringList& RoomsList(const std::string& folder);

  CPersonagesManager* m_personagesManager = nullptr;
  CInGameDialogs* m_dialogs = nullptr;
  aStringList m_list;     // the last list read
  std::string m_listPath; // the path it was read from; empty before the first read
  RoomMap m_rooms;
};
