// Rooms, items and personages built in memory for the game-world tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "support/test_support.h"

namespace spy_test {

// A room whose name and settings are given directly instead of read from its folder.
class TestRoom : public CRoomBase {
 public:
  TestRoom(const std::string& name, bool everyFullReset) {
    m_roomName = name;
    m_everyFullReset = everyFullReset;
  }
};

// Items of the room from an items.ini text: one item per section, its keys read by OneTimeInit.
inline void addItems(CRoomsManager& rooms, const std::string& room, const std::string& itemsIni) {
  CRoomBase* target = rooms.GetRooms().at(room).get();
  CSpyItemManager& items = target->GetItemManager();
  aOptionsFile ini;
  ini.LoadMemory(itemsIni.data(), itemsIni.size(), "items.ini");
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    auto* item = new CSpyItem;
    item->Init(ItemIdent::ItemIdentFromNames(room, ini.GetSectionName()), &rooms, &items, nullptr);
    item->OneTimeInit(ini);
    if (!items.AddItem(item)) delete item;
  }
  items.BuildGroupLists();
}

inline CRoomBase* addRoom(CRoomsManager& rooms, const std::string& name, const std::string& itemsIni,
                          bool everyFullReset = false) {
  rooms.GetRooms()[name] = std::make_shared<TestRoom>(name, everyFullReset);
  addItems(rooms, name, itemsIni);
  return rooms.GetRooms()[name].get();
}

// Hidden-object items named prefix1..prefixN at a difficulty level.
inline std::string iSpyItems(const std::string& prefix, int count, int diffLevel) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "[" + prefix + std::to_string(i) + "]\nIsISpyItem=1\nDiffLevel=" + std::to_string(diffLevel) + "\n";
  return text;
}

inline aOptionsFile iniFromText(const std::string& text) {
  aOptionsFile ini;
  ini.LoadMemory(text.data(), text.size(), "_investigation.ini");
  return ini;
}

// Display names of a task list.
inline std::vector<std::string> names(const RoomTaskList& list) {
  std::vector<std::string> out;
  for (const RoomTask& task : list) out.push_back(task.GetName());
  return out;
}

// What save writes into a fresh root, turned into archive bytes and read back into a new root that is
// left in loading mode.
template <class Save>
std::unique_ptr<aSerialize::aSerializeUnit> saved(Save save) {
  aSerialize::aSerializeUnit root;
  root.beginSave(true, false);
  save(root);
  root.endOperation();
  const std::vector<uint8_t> bytes = aSerialize::makeFileImage(root);
  auto loaded = std::make_unique<aSerialize::aSerializeUnit>();
  aSerialize::loadFileImage(*loaded, bytes.data(), bytes.size(), "test.save");
  return loaded;
}

// Rooms, a personages manager and a folder for the personages' scripts.
struct World {
  testing_support::TempDir dir;
  CRoomsManager rooms;
  CPersonagesManager manager;

  // Creates the personages of an investigation whose [Personages] section holds these two values.
  bool create(const std::string& personages, const std::string& start) {
    const aOptionsFile ini =
        iniFromText("[Personages]\nPersonagesList=" + personages + "\nStartPersonages=" + start + "\n");
    return manager.CreatePersonages(ini, nullptr, &rooms);
  }
  // Writes the personage's script for the room and has the personage read it.
  void script(const std::string& personage, const std::string& room, const std::string& text) {
    testing_support::writeFile(dir.file(room + "/" + personage + ".ai"), text);
    manager.GetPersonage(personage)->LoadRoomAiData(dir.path() + room + "/", room);
  }
  CPersonage& get(const std::string& name) { return *manager.GetPersonage(name); }
};

inline ItemIdent id(const std::string& room, const std::string& item) {
  return ItemIdent::ItemIdentFromNames(room, item);
}

}  // namespace spy_test
