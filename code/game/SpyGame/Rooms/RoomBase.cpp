// The room's life cycle: Init, AfterLoadInit, Reset, Enter, Leave, FrameMove, Render and Unload.
#include "game/SpyGame/Rooms/RoomBase.h"

#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"

CRoomBase::CRoomBase() = default;

CRoomBase::~CRoomBase() { CRoomBase::Unload(); }

void CRoomBase::Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, CInGameDialogs* dialogs) {
  if (m_state != RoomConstructed) return;
  m_roomsManager = roomsManager;
  m_personagesManager = personagesManager;
  m_dialogs = dialogs;
  m_resManager = CResManager::getSingleton();
  m_state = RoomInitialised;
}

void CRoomBase::AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) {
  if (m_state != RoomQueued || !m_resManager || !m_resManager->IsLoadingFinished()) return;
  m_evidenceBox = evidenceBox;
  m_cardsRoom = cardsRoom;
  m_state = RoomBuilt;
}

void CRoomBase::Unload() {
  if (m_state == RoomConstructed || m_state == RoomInitialised) return;
  m_state = RoomInitialised;
}

void CRoomBase::Reset() {
  if (m_state < RoomBuilt) return;
  m_state = RoomReady;
}

void CRoomBase::Enter(CSpyItem* entryItem) {
  if (!IsEntered() && m_state != RoomReady) return;
  m_entryItem = entryItem;
  m_state = RoomPlaying;
}

void CRoomBase::Leave() {
  if (!IsEntered()) return;
  m_state = RoomReady;
}

RoomState CRoomBase::FrameMove(float, bool) { return m_state; }

void CRoomBase::Render() {}

CSpyItem* CRoomBase::GetItem(const std::string& name) { return m_itemManager.GetItem(name); }

const CSpyItem* CRoomBase::GetItemConst(const std::string& name) const { return m_itemManager.GetItem(name); }

CSpyItem* CRoomBase::GetCollectedSpecialItem() const {
  return m_state == RoomQuestCollected ? m_collectedSpecialItem : nullptr;
}

void CRoomBase::UpdateForPersonage() {}

void CRoomBase::RenderItems() {}

void CRoomBase::StopSounds() {}

aSound* CRoomBase::GetSound(const std::string&) const { return nullptr; }

aSound* CRoomBase::GetSoundFromKey(const aOptionsFile&, const std::string&) const { return nullptr; }

void CRoomBase::LogRoom(const char* function, const std::string& message) const {
  a_log("%s(). Room '%s', %s", function, m_roomName.c_str(), message.c_str());
}

CDialogSpyGamePanel* CRoomBase::GetPanel() const { return nullptr; }
