// A room's folders, paths and settings files, and the resource lists it queues and releases.
#include "game/SpyGame/Rooms/RoomBase.h"

void CRoomBase::Load(const std::string& roomName, const std::string& investigationName, const std::string& roomFolder,
                     const std::string& extFolder, const std::string& languageFolder, const aOptionsFile& roomOptions) {
  if (m_state == RoomConstructed) return;
  Unload();
  m_roomName = roomName;
  m_investigationName = investigationName;
  m_roomOptions = roomOptions;
  BuildPaths(roomFolder, extFolder, languageFolder);
  m_state = RoomQueued;
}

void CRoomBase::BuildPaths(const std::string& roomFolder, const std::string& extFolder, const std::string&) {
  m_paths.extFolder = extFolder;
  m_paths.roomFolder = roomFolder;
}

void CRoomBase::QueueResources() {}
void CRoomBase::ReleaseResources() {}
void CRoomBase::ReadRoomSettings() {}
void CRoomBase::ReadExtSettings() {}
