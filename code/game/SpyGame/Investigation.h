// One playable investigation: its rooms, close-ups and puzzles under one folder, its personages, its
// scripted events and the in-game dialogs it drives. The game object owns one investigation and takes
// it through its life cycle (Init, Load, AfterLoadInit, Reset, Entry, play, Exit, Unload).
//
// Held so far: what the rooms and the scripted events read of it. The name (also the text group of its
// texts and events) and the folder (ending in "/"); the shared services it is bound to (the in-game
// dialog set, the rooms manager and the personages manager, none of them owned); the current room, and
// the back stack of rooms left by zooming into a close-up, innermost last (not empty while a close-up
// is open). The life cycle, the play states, navigation, events and drawing come with the
// investigation's own code; until then the members are set directly. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "ox2k/core/a_serialize.h"

class CInGameDialogs;
class CPersonagesManager;
class CRoomBase;
class CRoomsManager;

class CInvestigation : public aSerialize::aSerializeEntity {
 public:
  using BackStack = std::vector<CRoomBase*>;

  // Empty name and folder, no services, no current room, empty back stack.
  CInvestigation() = default;
  virtual ~CInvestigation() = default;
  CInvestigation(const CInvestigation&) = delete;
  CInvestigation& operator=(const CInvestigation&) = delete;

  // The name, and the entity name "<Investigation: " + name + ">".
  void SetName(const std::string& name);
  std::string GetName() const { return m_name; }
  void SetFolder(const std::string& folder) { m_folder = folder; }
  const std::string& GetFolder() const { return m_folder; }

  // The shared services; none of them is owned.
  void SetInGameDialogs(CInGameDialogs* dialogs) { m_dialogs = dialogs; }
  CInGameDialogs* GetInGameDialogs() const { return m_dialogs; }
  void SetRoomsManager(CRoomsManager* rooms) { m_roomsManager = rooms; }
  CRoomsManager* GetRoomsManager() const { return m_roomsManager; }
  void SetPersonagesManager(CPersonagesManager* personages) { m_personagesManager = personages; }
  CPersonagesManager* GetPersonagesManager() const { return m_personagesManager; }

  // The room shown and updated; none outside play.
  virtual void SetCurrentRoom(CRoomBase* room) { m_currentRoom = room; }
  virtual CRoomBase* GetCurrentRoom() const { return m_currentRoom; }

  BackStack& GetBackStack() { return m_backStack; }
  const BackStack& GetBackStack() const { return m_backStack; }
  bool IsCloseUpOpen() const { return !m_backStack.empty(); }

 private:
  std::string m_folder;
  std::string m_name;
  CInGameDialogs* m_dialogs = nullptr;
  CRoomsManager* m_roomsManager = nullptr;
  CRoomBase* m_currentRoom = nullptr;
  BackStack m_backStack;
  CPersonagesManager* m_personagesManager = nullptr;
};
