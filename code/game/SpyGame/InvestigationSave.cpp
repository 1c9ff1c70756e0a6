// The investigation's save block: its sub-objects, state, rooms and music, and what loading restores.
#include <cmath>
#include <string>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/sound/a_musicManager.h"

using aSerialize::aSerializeUnit;

namespace {

// A member saved as its own object: its named unit, its version byte 0, its fields, the unit's end.
template <class Entity, class Fields>
void serializeObject(aSerializeUnit& unit, Entity& entity, Fields fields) {
  aSerialize::aSerializeUnitPtr child = entity.beginEntityObject(unit);
  if (!child) return;
  const uint8_t version = aSerialize::serializeVersion(*child, 0);
  fields(*child, version);
  child->endOperation();
}

// A saved room name takes at least its 2-byte size value.
constexpr size_t kMinRoomRefBytes = 2;

}  // namespace

void CInvestigation::Serialize(aSerializeUnit& unit, uint8_t) {
  const bool loading = unit.getMode() == aSerializeUnit::Loading;

  serializeObject(unit, m_tipEvents, [this](aSerializeUnit& u, uint8_t) { m_tipEvents.Serialize(u); });
  if (m_dialogs) {
    CTipManager& tips = m_dialogs->GetTipManager();
    serializeObject(unit, tips, [&tips](aSerializeUnit& u, uint8_t version) { tips.Serialize(u, version); });
    CDialogSpyGamePanel& panel = m_dialogs->GetPanel();
    serializeObject(unit, panel, [&panel](aSerializeUnit& u, uint8_t version) { panel.Serialize(u, version); });
    CDialogMessage& message = m_dialogs->GetDialogMessage();
    serializeObject(unit, message, [&message](aSerializeUnit& u, uint8_t version) { message.Serialize(u, version); });
  }
  if (m_personagesManager) m_personagesManager->Serialize(unit);
  if (m_roomsManager)
    serializeObject(unit, *m_roomsManager, [this](aSerializeUnit& u, uint8_t) { m_roomsManager->Serialize(u); });
  serializeObject(unit, m_eventsManager, [this](aSerializeUnit& u, uint8_t) { m_eventsManager.Serialize(u); });

  aSerialize::serializeValue(unit, m_state);
  aSerialize::serializeValue(unit, m_savedState);
  aSerialize::serializeValue(unit, m_pauseSavedState);
  aSerialize::serializeStdString(unit, m_lastLocation);
  aSerialize::serializeValue(unit, m_zoomFactor);
  if (loading && !std::isfinite(m_zoomFactor)) throw aSerialize::aSerializeException(aSerialize::ErrBadData);
  aSerialize::serializeValue(unit, m_mapAllowed);
  aSerialize::serializeValue(unit, m_clickWarningShown);

  // Room references by name; a name the rooms manager lacks is an archive error.
  auto roomRef = [this, &unit](CRoomBase*& room) {
    if (m_roomsManager) {
      m_roomsManager->SerializeRoomRef(unit, room, true);
      return;
    }
    std::string name = room ? room->GetName() : std::string();
    aSerialize::serializeStdString(unit, name);
    if (unit.getMode() != aSerializeUnit::Loading) return;
    room = nullptr;
    if (!name.empty()) throw aSerialize::aSerializeException(aSerialize::ErrNoObject, name);
  };
  roomRef(m_currentRoom);
  // The stored length must fit in what is left before the stack is sized by it.
  uint32_t depth = uint32_t(m_backStack.size());
  unit.serializeCount(depth, kMinRoomRefBytes);
  if (loading) m_backStack.assign(depth, nullptr);
  for (CRoomBase*& room : m_backStack) roomRef(room);

  CResManager* res = m_resManager ? m_resManager : CResManager::getSingleton();
  aMusicManager* music = res ? res->GetMusicManager() : nullptr;
  std::string musicGroup;
  std::string musicName = !loading && music ? music->GetCurrentMusic(musicGroup) : std::string();
  aSerialize::serializeStdString(unit, musicName);
  aSerialize::serializeStdString(unit, musicGroup);
  if (!loading) return;

  if (music) music->PlayMusic(musicName, Profile::Current().musicVolume, true, true, musicGroup);

  CPersonage* personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
  if (!personage) return;
  SelectPersonage(personage->GetName());
  if (!m_currentRoom || !m_dialogs) return;
  // The panel shows the personage's record of the room it stands in, under the current room's name.
  const auto& records = personage->GetRoomInfos();
  const auto record = records.find(personage->GetCurrentRoomName());
  const bool found = record != records.end();
  m_dialogs->GetPanel().SetRoomTasks(found ? record->second.curRoomTaskEvent : std::string(),
                                     found ? &record->second.taskList : nullptr, m_currentRoom->GetName(),
                                     HasISpyTasks(m_currentRoom));
}
