// The global map room.
#include "game/SpyGame/Rooms/GlobalMap.h"

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "ox2k/core/a_log.h"

const bool CGlobalMap::ms_registered = CGlobalMap::RegisterClass();

CGlobalMap::CGlobalMap() { m_flags.hasInventory = false; }

CGlobalMap::~CGlobalMap() = default;

std::shared_ptr<CRoomBase> CGlobalMap::Create() { return std::make_shared<CGlobalMap>(); }

bool CGlobalMap::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

CSpyItem* CGlobalMap::GetLocation(const std::string& roomName) const {
  for (CSpyItem* item : m_itemManager.GetItems()) {
    const auto* door = dynamic_cast<const CSpyItemDoor*>(item);
    if (door && door->GetUseRoom() == roomName) return item;
  }
  return nullptr;
}

void CGlobalMap::DisableLocationForCurrPersonage(const std::string& roomName, bool hide) {
  if (!IsEntered() && m_state != RoomReady) return;
  const CSpyItem* location = GetLocation(roomName);
  if (!location) {
    a_log("CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with name '%s'", roomName.c_str());
    return;
  }
  CPersonage* personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
  if (!personage) return;
  personage->SetItemInfo(ItemIdent::ItemIdentFromNames(m_roomName, location->GetName()), "UseTo",
                         hide ? std::string() : std::string("NONE"));
}
