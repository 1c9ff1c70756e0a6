// An investigation with rooms, personages, the in-game dialogs and one events manager, for the tests of
// the scripted events.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "spy_fixture.h"

namespace spy_test {

struct EventWorld : World {
  CInGameDialogs dialogs;
  CInvestigation investigation;
  CSpyEventsManager events;

  EventWorld() {
    dialogs.InitAll();
    investigation.SetName("Lighthouse");
    investigation.SetFolder(dir.path());
    investigation.SetInGameDialogs(&dialogs);
    investigation.SetRoomsManager(&rooms);
    investigation.SetPersonagesManager(&manager);
    events.SetInvestigation(&investigation);
  }

  // Rooms Hall (a quest item Key, a visible item Shown, a hidden item Hidden) and Yard; personages Anna
  // (current) and Bob; Hall is the current room.
  bool build() {
    addRoom(rooms, "Hall", "[Key]\nIsQuestItem=Inventory\n[Shown]\n[Hidden]\nVisible=0\n");
    addRoom(rooms, "Yard", "");
    if (!create("Anna, Bob", "Anna, Bob")) return false;
    manager.Reset(false);
    enter("Hall");
    return true;
  }

  // Writes the text as an events file of that name and adds its events to the manager.
  void load(const std::string& text, const std::string& name = "_events.ini") {
    testing_support::writeFile(dir.file(name), text);
    events.AddEvents(dir.file(name));
  }
  void enter(const std::string& room) { investigation.SetCurrentRoom(rooms.GetRooms().at(room).get()); }

  // One update of the investigation: the names of the events handed out until none is due, each set
  // done as it is taken.
  std::vector<std::string> update() {
    std::vector<std::string> taken;
    while (CSpyEventBase* event = events.GetNextEvent()) {
      event->SetDone();
      taken.push_back(event->GetName());
    }
    return taken;
  }
};

// The manager's unit under parent as the investigation opens it: named by the entity name, one version
// byte, then the manager's block.
inline void serializeEvents(aSerialize::aSerializeUnit& parent, CSpyEventsManager& events) {
  aSerialize::aSerializeUnitPtr unit = events.beginEntityObject(parent);
  aSerialize::serializeVersion(*unit, 0);
  events.Serialize(*unit);
  unit->endOperation();
}

}  // namespace spy_test
