// The rooms of the game: made from their folders by class name, driven through their life cycle by
// the investigation's lists, saved and referenced by name.
#include "game/SpyGame/Rooms/RoomsManager.h"

#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

// Clearing the map drops the manager's share of every room.
CRoomsManager::~CRoomsManager() { m_rooms.clear(); }

void CRoomsManager::SetManagers(CPersonagesManager* personagesManager, CInGameDialogs* dialogs) {
  m_personagesManager = personagesManager;
  m_dialogs = dialogs;
}

bool CRoomsManager::AddRoom(const std::string& roomName, const std::string& extFolder, CInvestigation* investigation) {
  const aFileServer* files = aFileServer::get();
  const char* kind = nullptr;
  // The first folder kind in RoomFolders order that has a directory wins. For example, "Rooms/"
  // and "Hall" give "gamedata:_Locations/Rooms/Hall/". Without a file server, no kind is found and
  // the room is logged as missing.
  for (const char* folder : RoomFolders) {
    if (files && files->dirExists("gamedata:_Locations/" + std::string(folder) + roomName + "/", true)) {
      kind = folder;
      break;
    }
  }
  if (!kind) {
    a_log("CRoomsManager::AddRoom(). Not found resources for room '%s'!", roomName.c_str());
    return false;
  }
  // Game data and language text share the folder kind and room name but sit under two roots.
  const std::string roomFolder = "gamedata:_Locations/" + std::string(kind) + roomName + "/";
  const std::string languageFolder = "language:_Locations/" + std::string(kind) + roomName + "/";

  const aOptionsFile options(roomFolder + "room.ini");
  const std::string className = options.GetSectionValue("Room", "Class");
  // A class name missing from the registry makes no room, and so does a registered class whose
  // creation returns null.
  std::shared_ptr<CRoomBase> room = IsRoomClassRegistered(className) ? CreateRoomOfClass(className) : nullptr;
  if (!room) {
    a_log("CRoomsManager::AddRoom(). Not find class '%s' for room '%s'", className.c_str(), roomName.c_str());
    return false;
  }

  // Load comes last, after the room has its managers and its events manager has the investigation.
  room->Init(this, m_personagesManager, m_dialogs);
  room->GetEventsManager().SetInvestigation(investigation);
  room->Load(roomName, investigation ? investigation->GetName() : std::string(), roomFolder, extFolder, languageFolder,
             options);
  // Storing under the name releases any room already held under it. A class that reports a
  // different name only draws a warning, and its room is kept anyway.
  m_rooms[roomName] = room;
  if (room->GetClassName() != className)
    a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
          className.c_str());
  return true;
}

void CRoomsManager::LoadInvestigationRooms(CInvestigation& investigation) {
  setEntityName("<RoomsManager: " + investigation.GetName() + ">");
  setEntityFlag(0);
  // The list is read from this folder plus "_rooms.list", and each room's extension folder is this
  // folder plus the room name and "/". For example, "inv/" and "Hall" give "inv/Hall/".
  const std::string& folder = investigation.GetFolder();
  // AddRoom never reads a list, so the cached names stay put while the rooms are made.
  for (const std::string& name : RoomsList(folder).lines())
    if (!name.empty()) AddRoom(name, folder + name + "/", &investigation);
}

// Both a missing name and a name mapped to no room log and give null.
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

// HasRoom is tested first, so at() is only reached for a name that is present.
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

bool CRoomsManager::AfterLoadInitRoom(const std::string& roomName, CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  CRoomBase* room = GetRoom(roomName);
  if (!room) return false;
  room->AfterLoadInit(evidenceBox, cardsRoom);
  return true;
}

void CRoomsManager::AfterLoadInitRooms(const std::string& folder, CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  for (const std::string& name : RoomsList(folder).lines())
    if (!name.empty()) AfterLoadInitRoom(name, evidenceBox, cardsRoom);
}

void CRoomsManager::ResetRooms(const std::string& folder) {
  for (const std::string& name : RoomsList(folder).lines())
    if (!name.empty())
      if (CRoomBase* room = GetRoom(name)) room->Reset();
}

// Erasing releases the manager's share of each listed room. Empty lines and names not held erase
// nothing.
void CRoomsManager::RemoveRooms(const std::string& folder) {
  for (const std::string& name : RoomsList(folder).lines()) m_rooms.erase(name);
}

void CRoomsManager::LoadRoomsList(const std::string& listPath) {
  // Walking the same folder again reads no file. For example, ResetRooms then RemoveRooms on one
  // folder read "_rooms.list" once.
  if (listPath == m_listPath) return;
  m_list.Clear();
  m_list.Load(listPath);
  m_listPath = listPath;
}

// The reference is to the single cached list, so a later call for another folder replaces its
// contents.
const aStringList& CRoomsManager::RoomsList(const std::string& folder) {
  LoadRoomsList(folder + "_rooms.list");
  return m_list;
}

void CRoomsManager::Serialize(aSerialize::aSerializeUnit& unit) {
  // The map keeps names in byte order, which fixes the order of the room units, and entries
  // without a room are skipped.
  for (auto& [name, room] : m_rooms)
    if (room) SerializeRoomObject(unit, *room);
}

void CRoomsManager::SerializeRoomObject(aSerialize::aSerializeUnit& unit, CRoomBase& room) {
  // When no child unit is opened, nothing is written or read for this room.
  aSerialize::aSerializeUnitPtr child = room.beginEntityObject(unit);
  if (!child) return;
  const uint8_t version = aSerialize::serializeVersion(*child, 0);
  room.Serialize(*child, version);
  child->endOperation();
}

void CRoomsManager::SerializeRoomRef(aSerialize::aSerializeUnit& unit, CRoomBase*& room, bool required) const {
  // On loading, the incoming pointer only supplies a name that the archive then overwrites.
  std::string name = room ? room->GetName() : std::string();
  aSerialize::serializeStdString(unit, name);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  // The pointer is cleared before the look-up, so an unresolved name never leaves the old room in
  // place.
  room = nullptr;
  if (name.empty()) return;
  if (auto it = m_rooms.find(name); it != m_rooms.end()) room = it->second.get();
  if (!room && required) throw aSerialize::aSerializeException(aSerialize::ErrNoObject, name);
}

void CRoomsManager::SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const {
  ItemIdent ident;
  // When loading, the identifier starts empty and is filled from the archive.
  if (unit.getMode() == aSerialize::aSerializeUnit::Saving && item) ident = item->GetIdent();
  ident.Serialize(unit);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  item = nullptr;
  // HasItem is tested first, so an unknown room or item resolves to none without GetRoom's log
  // line.
  if (!ident.room.empty() && !ident.item.empty() && HasItem(ident.room, ident.item))
    item = GetItem(ident.room, ident.item);
  if (!item && required) throw aSerialize::aSerializeException(aSerialize::ErrNoObject, ident.ToString());
}
