// Owns the personages of the loaded investigation: creates them from the investigation's settings,
// has their scripts read, keeps the active and the current personage, owns the hidden-object pools
// they draw from and saves all of it with the investigation.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/RoomTask.h"
#include "ox2k/core/a_serialize.h"

class aOptionsFile;
class CInGameDialogs;
class CPersonage;
class CRoomsManager;

class CPersonagesManager : public aSerialize::aSerializeEntity {
 public:
  using PersonageList = std::vector<std::shared_ptr<CPersonage>>;

  CPersonagesManager();
  ~CPersonagesManager();
  CPersonagesManager(const CPersonagesManager&) = delete;
  CPersonagesManager& operator=(const CPersonagesManager&) = delete;

  // Creates the personages of [Personages] PersonagesList and reads StartPersonages. An investigation
  // without personages or without start personages cannot be played: the manager logs it, releases
  // what it created and answers false.
  bool CreatePersonages(const aOptionsFile& investigationIni, CInGameDialogs* dialogs, CRoomsManager* roomsManager);
  // Every personage reads folder + its name + ".ai" for the room.
  void LoadGlobalMapAiData(const std::string& folder, const std::string& room);
  // Every personage reads its file in folder + R + "/" for each room R of folder + "_rooms.list", then
  // its file in the folder itself with the investigation's name as room.
  void LoadRoomsAiData(const std::string& folder, const std::string& investigationName);

  // The first personage of that name, or none.
  CPersonage* GetPersonage(const std::string& name) const;
  // Adds a personage of the investigation to the active ones (once); false for an unknown name.
  bool ActivatePersonage(const std::string& name);
  // Removes the first occurrence from the active personages; false when it was not there.
  bool DeactivatePersonage(const std::string& name);
  // An active personage becomes the current one and refreshes its inventory strip.
  void SelectPersonage(const std::string& name);
  // Rebuilds the pools (all of them unless keepPools), resets every personage's tasks, restarts the
  // active list from the start personages; returns the new current personage.
  CPersonage* Reset(bool keepPools);
  // Releases the personages and empties the name lists; the pools stay.
  void Unload();

  // The room's hidden-object pool, or none.
  ISpyPool* GetISpyPool(const std::string& room);
  // Fills the room's pool from its hidden-object items (removed when there are none).
  void BuildISpyPool(const std::string& room);
  // Removes every pool (all), or those of rooms whose EveryFullReset is set, then builds the pools of
  // the rooms that have none.
  void RebuildISpyPools(bool all);

  // The manager's object under parent: active names, pools, every personage, the current name.
  void Serialize(aSerialize::aSerializeUnit& parent);

  CRoomsManager* GetRoomsManager() const { return m_roomsManager; }
  CPersonage* GetCurrentPersonage() const { return m_current; }
  // The current personage's name; empty when there is none.
  std::string GetCurrentPersonageName() const;
  const PersonageList& GetPersonages() const { return m_personages; }
  const std::vector<std::string>& GetPersonageNames() const { return m_names; }
  const std::vector<std::string>& GetStartPersonages() const { return m_startNames; }
  const std::vector<std::string>& GetActivePersonages() const { return m_activeNames; }
  const std::map<std::string, ISpyPool>& GetISpyPools() const { return m_pools; }

 private:
  CRoomsManager* m_roomsManager = nullptr;
  std::map<std::string, ISpyPool> m_pools;
  PersonageList m_personages;
  std::vector<std::string> m_names;
  std::vector<std::string> m_startNames;
  std::vector<std::string> m_activeNames;
  CPersonage* m_current = nullptr;
};
