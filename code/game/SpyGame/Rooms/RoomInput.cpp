// What a room does with the mouse during play: the item under the cursor, clicks, picking, applying,
// collecting and the bad-click feedback.
#include "game/SpyGame/Rooms/RoomBase.h"

CSpyItem* CRoomBase::GetItemUnderCursor() { return nullptr; }

void CRoomBase::SetPickedItem(CSpyItem* item, CSpyItem* cursorItem, const plat::Vec2* hotSpot) {
  m_pickedItem = item;
  m_cursorItem = cursorItem;
  m_hotSpot = hotSpot ? std::make_shared<plat::Vec2>(*hotSpot) : nullptr;
}

std::string CRoomBase::TakeDoorTarget() { return std::string(); }

std::string CRoomBase::TakeCloseUpTarget() { return std::string(); }

void CRoomBase::PutPickedItemToInventory() {}

bool CRoomBase::CheckItemsFoundInOrigPlace(const std::string&) { return false; }

void CRoomBase::HandleInputWithPickedItem(float) {}

bool CRoomBase::ApplyPickedItem() { return false; }

void CRoomBase::HandleInput(float) {}

bool CRoomBase::ClickFocusedItem() { return false; }

bool CRoomBase::CollectItem(CSpyItem*, bool) { return false; }

bool CRoomBase::PickItemToCursor(CSpyItem*) { return false; }

void CRoomBase::MovePickedItem(float) {}

void CRoomBase::ShowComment(const std::string&) {}

bool CRoomBase::AutoCollectItems() { return false; }

void CRoomBase::AddBadClickEffect(float, float) {}

void CRoomBase::FlushCollectedItems() { m_flyingItems.clear(); }

void CRoomBase::RenderPickedItem() {}
