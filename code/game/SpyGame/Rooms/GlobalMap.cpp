// The global map room.
#include "game/SpyGame/Rooms/GlobalMap.h"

#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"

// Runs RegisterClass while static data is initialised, before any room is created by class name.
const bool CGlobalMap::ms_registered = CGlobalMap::RegisterClass();

// The inventory strip is off on the map.
CGlobalMap::CGlobalMap() { m_flags.hasInventory = false; }

CGlobalMap::~CGlobalMap() = default;

void CGlobalMap::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  // Outside this state, or before the resources finish loading, nothing happens and the map keeps
  // no hover sound.
  if (m_state != RoomQueued || !m_resManager || !m_resManager->IsLoadingFinished()) return;
  CRoomBase::AfterLoadInit(evidenceBox, cardsRoom);
  // This may yield no sound; HandleInput checks for that before playing.
  m_hoverSound = m_resManager->GetSoundManager()->GetSound("cursor_hover_icon", m_roomName);
}

void CGlobalMap::Enter(CSpyItem* entryItem) {
  // Goes ahead only when the map is already entered or ready.
  if (!IsEntered() && m_state != RoomReady) return;
  CRoomBase::Enter(entryItem);
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlEnabled(CDialogSpyGamePanel::Map, false);
    panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, false);
  }
  // Re-arms the sound so the first location hovered after entering plays it.
  m_hoverSoundPlayed = false;
}

void CGlobalMap::HandleInput(float dt) {
  // The base input runs first, including clicks that travel through a location.
  CRoomBase::HandleInput(dt);
  const PlayMouse mouse = PlayMouse::Read();
  // Only doors count as locations; any other focused item, or none, ends the stay and re-arms the
  // sound.
  const CSpyItem* location = dynamic_cast<const CSpyItemDoor*>(m_focusedItem);
  if (!location) {
    m_hoverSoundPlayed = false;
    return;
  }
  // The sound plays once per stay; moving straight from one door to another keeps the flag set.
  if (!m_hoverSoundPlayed) {
    if (m_hoverSound) m_hoverSound->Play(false, false);
    m_hoverSoundPlayed = true;
  }
  if (!m_dialogs) return;
  CDialogHint& hint = m_dialogs->GetHint();
  const aLocaleServer* texts = m_resManager ? m_resManager->GetLocaleServer() : nullptr;
  // The hint needs the mouse at rest (ShouldShow), a locale server and a text stored under the
  // location's name in the map's group.
  if (hint.ShouldShow(mouse.x, mouse.y) && texts && texts->findString(location->GetName(), m_roomName))
    hint.ShowAt(mouse.x, mouse.y, HintMinWidth, location->GetName(), m_roomName);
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
  // Every item, location or not, is passed to SetFocusedItem before the location checks.
  for (CSpyItem* item : m_itemManager.GetItems()) {
    if (m_personage) m_personage->SetFocusedItem(item->GetName());
    auto* location = dynamic_cast<CSpyItemDoor*>(item);
    if (!location) continue;
    // A door whose target room the rooms manager does not know is hidden and skipped.
    const bool exists = m_roomsManager && m_roomsManager->HasRoom(location->GetUseRoom());
    location->SetVisible(exists);
    if (!exists) continue;
    const ItemIdent ident = location->GetIdent();
    location->SetAnimLock(m_personage && m_personage->IsUseToNone(ident));
    // With no personage, every location is hidden.
    if (!m_personage || !m_personage->IsUseToOneself(ident)) location->SetVisible(false);
    // The last visible location in item order wins: for A shown, B hidden and C shown, C's group
    // picks the background.
    if (location->IsVisible()) lastShown = location;
  }
  const std::string group = lastShown ? lastShown->GetGroup() : std::string();
  // An empty group, or no location shown, falls back to "GLOBAL".
  ShowGroupBackground(group.empty() ? "GLOBAL" : group);
}

void CGlobalMap::ShowGroupBackground(const std::string& group) {
  // Only items whose user data is "BACKGROUND" change here; the others keep their visibility.
  for (CSpyItem* item : m_itemManager.GetItems())
    if (item->GetUserData() == "BACKGROUND") item->SetVisible(item->GetGroup() == group);
  // A second pass, so that children follow the visibility just set in the first pass.
  for (CSpyItem* item : m_itemManager.GetItems()) item->SetChildrenVisible(item->IsVisible());
}

std::shared_ptr<CRoomBase> CGlobalMap::Create() { return std::make_shared<CGlobalMap>(); }

bool CGlobalMap::RegisterClass() { return RoomClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// The first door in item order that leads to the room is returned.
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
  // Stores the UseTo value for the current personage: empty when hiding, "NONE" otherwise; either
  // way it no longer begins with "ONESELF".
  personage->SetItemInfo(ItemIdent::ItemIdentFromNames(m_roomName, location->GetName()), "UseTo",
                         hide ? std::string() : std::string("NONE"));
}
