// The global map room.
#include "game/SpyGame/Rooms/GlobalMap.h"

#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "ox2k/core/a_log.h"

const bool CGlobalMap::ms_registered = CGlobalMap::RegisterClass();

CGlobalMap::CGlobalMap() { m_flags.hasInventory = false; }

CGlobalMap::~CGlobalMap() = default;

void CGlobalMap::Enter(CSpyItem* entryItem) {
  if (!IsEntered() && m_state != RoomReady) return;
  CRoomBase::Enter(entryItem);
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlEnabled(CDialogSpyGamePanel::Map, false);
    panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, false);
  }
}

void CGlobalMap::Leave() {
  if (!IsEntered()) return;
  CRoomBase::Leave();
  if (m_dialogs) m_dialogs->GetHint().Hide();
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetControlEnabled(CDialogSpyGamePanel::Map, true);
}

void CGlobalMap::UpdateForPersonage() {
  CRoomBase::UpdateForPersonage();
  CSpyItem* lastShown = nullptr;
  for (CSpyItem* item : m_itemManager.GetItems()) {
    if (m_personage) m_personage->SetFocusedItem(item->GetName());
    auto* location = dynamic_cast<CSpyItemDoor*>(item);
    if (!location) continue;
    const bool exists = m_roomsManager && m_roomsManager->HasRoom(location->GetUseRoom());
    location->SetVisible(exists);
    if (!exists) continue;
    const ItemIdent ident = location->GetIdent();
    location->SetAnimLock(m_personage && m_personage->IsUseToNone(ident));
    if (!m_personage || !m_personage->IsUseToOneself(ident)) location->SetVisible(false);
    if (location->IsVisible()) lastShown = location;
  }
  const std::string group = lastShown ? lastShown->GetGroup() : std::string();
  ShowGroupBackground(group.empty() ? "GLOBAL" : group);
}

void CGlobalMap::ShowGroupBackground(const std::string& group) {
  for (CSpyItem* item : m_itemManager.GetItems())
    if (item->GetUserData() == "BACKGROUND") item->SetVisible(item->GetGroup() == group);
  for (CSpyItem* item : m_itemManager.GetItems()) item->SetChildrenVisible(item->IsVisible());
}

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
