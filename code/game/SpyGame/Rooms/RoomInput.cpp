// What a room does with the mouse during play: the item under the cursor, clicks, picking, applying,
// collecting and the bad-click feedback.
#include <utility>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/InvCards.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemDoor.h"
#include "game/SpyGame/items/SpyItemZoomRoom.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"

namespace {

using Mouse = PlayMouse;

Mouse readMouse() { return PlayMouse::Read(); }

bool inside(const aRect& viewport, const Mouse& mouse) {
  // Mouse coordinates are narrowed to int16_t for the viewport test.
  return viewport.Contains(int16_t(mouse.x), int16_t(mouse.y));
}

void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

// The kinds a quest item's ClickUse text may name.
bool isQuestKind(const std::string& text) {
  return text == "EVIDENCE" || text == "EVIDENCE_WT" || text == "INVCARD" || text == "COMMENT";
}

// The About text of the personage's record of the item, without the click a comment counts.
std::string aboutText(const CPersonage& personage, const ItemIdent& ident) {
  const auto& infos = personage.GetItemInfos();
  const auto info = infos.find(ident);
  return info == infos.end() ? std::string() : info->second.about;
}

// A text of the group in the message dialog, closing by itself after a while.
void showMessage(CInGameDialogs* dialogs, const std::string& textId, const std::string& group) {
  if (dialogs && !textId.empty()) dialogs->ShowMessage(textId, group, true);
}

void addScore(CDialogSpyGamePanel* panel, int32_t points) {
  if (panel) panel->SetScore(panel->GetScore() + points);
}

void markFound(CDialogSpyGamePanel* panel, const std::string& itemName) {
  if (panel) panel->MarkItemFound(itemName);
}

}  // namespace

CSpyItem* CRoomBase::GetItemUnderCursor() {
  if (m_state != RoomPlaying) return nullptr;
  const Mouse mouse = readMouse();
  if (!inside(m_viewport, mouse)) return nullptr;
  const CSpyItemManager::ItemList& order = m_itemManager.GetDrawOrder();
  // Draw order is walked backwards, so the topmost item under the mouse wins. The carried item is
  // skipped, so it never hides what lies beneath it.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CSpyItem* item = *it;
    if (item == m_pickedItem) continue;
    if (item->IsVisible() && item->HitTest(mouse.x, mouse.y)) return item;
  }
  return nullptr;
}

void CRoomBase::HandleInput(float) {
  const Mouse mouse = readMouse();
  CSpyItem* item = m_focusedItem;
  // With no focused item, a click inside the viewport plays the bad-click sound; a click outside
  // stays silent.
  if (!item) {
    if (mouse.clicked && inside(m_viewport, mouse)) play(m_soundBadClick);
    return;
  }
  if (!mouse.clicked) return;
  if (m_personage) m_personage->SetFocusedItem(item->GetName());
  const ItemIdent ident = item->GetIdent();

  bool done = false;
  if (!item->IsLocked()) {
    // A takable cursor item is tried on the cursor first. If that fails, or the item is not a
    // cursor item, it is collected and flies.
    if (m_personage && m_personage->CanTakeItem(ident)) {
      if (item->IsCursorItem()) done = PickItemToCursor(item);
      if (!done) done = CollectItem(item, true);
    }
    if (!done) {
      // An item the personage cannot use is not clicked; it may only get a comment. A usable item
      // goes to ClickFocusedItem.
      if (!m_personage || !m_personage->IsUseToOneself(ident)) {
        // An inventory item the personage cannot take (yet) comments only when the personage has a word on it.
        if (!item->IsInventoryItem() || (m_personage && !aboutText(*m_personage, m_personage->GetFocus()).empty())) {
          if (m_personage) ShowComment(m_personage->GetThinkAboutItem(m_personage->GetFocus()));
          StopHintForItem(item);
          RebuildHintList();
        }
      } else {
        done = ClickFocusedItem();
      }
    }
  } else if (m_personage) {
    // A locked item answers a click with the personage's bad click-use line.
    ShowComment(m_personage->GetSayAtBadClickUseItem(m_personage->GetFocus()));
  }

  // On success, m_clicked is set and no failure sound plays.
  if (done) {
    m_clicked = true;
    return;
  }
  // A comment that has just appeared speaks for the failure.
  if (m_soundMessageAppear && m_soundMessageAppear->IsPlaying()) return;
  // The item's own bad-click sound wins over the room's default.
  play(item->GetSoundOnBadClickUse() ? item->GetSoundOnBadClickUse() : m_soundBadClick);
}

void CRoomBase::HandleInputWithPickedItem(float) {
  const Mouse mouse = readMouse();
  CSpyItem* picked = m_pickedItem;
  if (!picked) return;
  aSound* failure = picked->GetSoundOnBadApplyItem() ? picked->GetSoundOnBadApplyItem() : m_soundBadClick;
  if (m_focusedItem) {
    // Unlike HandleInput, focus follows the cursor even without a click.
    if (m_personage) m_personage->SetFocusedItem(m_focusedItem->GetName());
    if (!mouse.clicked) return;
    // ApplyPickedItem runs only when the personage allows the pair, and it can still fail if the
    // target refuses. Either failure shows BadUseText, grouped by the picked item's room.
    if (m_personage && m_personage->CanApplyItemTo(picked->GetName(), m_focusedItem->GetIdent()) &&
        ApplyPickedItem())
      return;
    if (m_personage) showMessage(m_dialogs, m_personage->GetBadUseText(picked->GetIdent()), picked->GetIdent().room);
  } else if (!mouse.clicked || !inside(m_viewport, mouse)) {
    return;
  }
  play(failure);
  // The bad-click picture is centred on the click.
  if (m_flags.badClickPictures) AddBadClickEffect(float(mouse.x), float(mouse.y));
}

bool CRoomBase::ApplyPickedItem() {
  CSpyItem* picked = m_pickedItem;
  CSpyItem* target = m_focusedItem;
  // When either item is missing or the target refuses, nothing changes.
  if (!picked || !target || !target->ApplyItem(picked->GetName())) return false;
  const ItemIdent pickedIdent = picked->GetIdent();
  if (m_personage) {
    m_personage->OnApplyItemToFocusedItem(picked->GetName());
    // Points are given only while m_skipCounter is 0, and Solve raises it for puzzles.
    if (m_skipCounter == 0) addScore(GetPanel(), m_personage->GetAddScoreOnApplyItem(pickedIdent));
    ShowComment(m_personage->GetSuccessApplyText(pickedIdent.ToString()));
  }
  StopHintForItem(target);
  markFound(GetPanel(), picked->GetName());
  UpdateForPersonage();
  // A picked item that does not vanish goes back to the inventory.
  if (picked->IsNotVanishOnApply() && m_personage) m_personage->GetInventory().AddItem(picked);
  if (m_cursorItem) {
    m_cursorInside = true;
    m_cursorItem = nullptr;
  }
  // Cleared last. A null pick also unblocks the panel and shows the cursor both inside and
  // outside.
  SetPickedItem(nullptr, nullptr, nullptr);
  return true;
}

bool CRoomBase::ClickFocusedItem() {
  CSpyItem* item = m_focusedItem;
  if (!item || !item->OnClickUse()) return false;
  StopHintForItem(item);
  // Doors and close-up entrances are told apart by their class name (a close-up entrance is a door too).
  const std::string cls = item->GetClassName();
  // A subclass with another class name matches neither branch. It then only gets the comment and
  // the update below, and the state stays as it was.
  const auto* exit = dynamic_cast<const CSpyItemDoor*>(item);
  if (exit && cls == CSpyItemDoor::GetClassStaticName()) {
    m_targetRoom = exit->GetUseRoom();
    m_state = RoomDoorClicked;
  } else if (exit && cls == CSpyItemZoomRoom::GetClassStaticName()) {
    m_targetRoom = exit->GetUseRoom();
    m_state = RoomCloseUpClicked;
  }
  if (m_personage) {
    ShowComment(m_personage->GetClickUseText(item->GetIdent()));
    m_personage->OnClickAtFocusedItem(item->GetIdent());
  }
  UpdateForPersonage();
  // A click can make other items auto-pickable, so one is tried at once.
  AutoCollectItems();
  return true;
}

bool CRoomBase::CollectItem(CSpyItem* item, bool flyEvenIfQuest) {
  // Only inventory or I-spy items can be collected, and only in RoomPlaying.
  if (m_state != RoomPlaying || !item || !(item->IsInventoryItem() || item->IsISpyItem())) return false;
  std::string clickUse, about;
  if (m_personage) {
    m_personage->SetFocusedItem(item->GetName());
    clickUse = m_personage->GetClickUseText(item->GetIdent());
    about = aboutText(*m_personage, item->GetIdent());
  }
  // kind stays empty unless the click-use text names one of the quest kinds.
  const std::string kind = isQuestKind(clickUse) ? clickUse : std::string();
  const bool quest = item->IsInventoryItem();

  // A quest item collected with flyEvenIfQuest false does not fly. RoomQuestCollected waits for
  // PutPickedItemToInventory, which Solve calls straight after.
  if (!item->IsISpyItem() && !flyEvenIfQuest) {
    m_collectedSpecialItem = item;
    if (m_personage) m_personage->OnPickItem();
    m_state = RoomQuestCollected;
  } else {
    item->SetAnimLock(true);
    item->SetMagicStars(false);
    item->SetChildrenVisible(false);
    StopHintForItem(item);
    m_flyingItems.push_back(CollectedFlyingItem{item, 1.0f});
    markFound(GetPanel(), item->GetName());
    if (quest) {
      m_collectedSpecialItem = item;
      // A quest item with no click-use text but with an About text blocks the panel and enters
      // RoomQuestFlying.
      if (clickUse.empty() && !about.empty()) {
        SetPanelBlocked(true);
        m_state = RoomQuestFlying;
      }
    }
  }

  // Sound priority runs: the item's pick sound, then the good click for I-spy items, then the clue
  // or card sound by kind, and finally the quest pick sound.
  if (item->GetSoundOnPick()) {
    play(item->GetSoundOnPick());
  } else if (item->IsISpyItem()) {
    play(m_soundClickGood);
  } else if ((kind == "EVIDENCE" || kind == "EVIDENCE_WT") && m_soundFoundClue) {
    play(m_soundFoundClue);
  } else if (kind == "INVCARD" && m_soundFoundInvCard) {
    play(m_soundFoundInvCard);
  } else {
    play(m_soundPickQuestItem);
  }

  // EVIDENCE_WT does not show the About comment.
  if (kind == "EVIDENCE" || kind == "INVCARD" || kind == "COMMENT") ShowComment(about);
  m_cursorInside = m_cursorOutside = true;
  RebuildHintList();
  return true;
}

bool CRoomBase::PickItemToCursor(CSpyItem* item) {
  if (m_state != RoomPlaying || !item || !item->IsCursorItem()) return false;
  if (m_personage) {
    m_personage->SetFocusedItem(item->GetName());
    m_personage->OnPickItem();
  }
  // Falls back to the room's cursor-pick sound when the item has none.
  play(item->GetSoundOnPick() ? item->GetSoundOnPick() : m_soundPickItemOnCursor);
  item->SetVisible(false);
  item->SetMagicStars(false);
  // No cursor item is passed, so SetPickedItem looks up the personage's big cursor item.
  SetPickedItem(item, nullptr, nullptr);
  StopHintForItem(item);
  return true;
}

void CRoomBase::PutPickedItemToInventory() {
  // Acts only in RoomQuestCollected, and always ends back in RoomPlaying.
  if (m_state != RoomQuestCollected) return;
  CSpyItem* item = m_collectedSpecialItem;
  if (item) {
    item->SetVisible(false);
    item->SetAnimLock(false);
    item->SetInInventory(true);
    // The evidence box, when present, gets the name of every item that passes through here.
    if (m_evidenceBox) m_evidenceBox->AddEvidence(item->GetName());
    if (m_cardsRoom && m_personage && m_personage->GetClickUseText(item->GetIdent()) == "INVCARD") {
      // A card goes into the album, not the inventory.
      if (!m_cardsRoom->OpenNewCard(item->GetName(), m_investigationName))
        a_log("CRoomBase::PutPickedItemToInventory(). Not open investigation card '%s'.", item->GetName().c_str());
    } else if (m_personage && !m_personage->IsUseToNone(item->GetIdent())) {
      m_personage->GetInventory().AddItem(item);
    }
    if (m_personage && m_skipCounter == 0) addScore(GetPanel(), m_personage->GetAddScoreOnPick(item->GetIdent()));
  }
  UpdateForPersonage();
  m_state = RoomPlaying;
}

bool CRoomBase::AutoCollectItems() {
  // At most one item is collected per call: the first auto-pickable one the personage can take.
  // Focus is left on the last item checked.
  if (m_state != RoomPlaying || !m_personage) return false;
  for (CSpyItem* item : m_itemManager.GetItems()) {
    if (!item->CanAutoPick()) continue;
    m_personage->SetFocusedItem(item->GetName());
    if (m_personage->CanTakeItem(item->GetIdent())) return CollectItem(item, false);
  }
  return false;
}

void CRoomBase::FlushCollectedItems() {
  std::list<CollectedFlyingItem> flying;
  // Swapping leaves m_flyingItems empty while the taken records are landed. Each landing that
  // reports true runs the inventory step.
  flying.swap(m_flyingItems);
  for (const CollectedFlyingItem& record : flying)
    if (LandFlyingItem(record.item)) PutPickedItemToInventory();
}

void CRoomBase::SetPickedItem(CSpyItem* item, CSpyItem* cursorItem, const plat::Vec2* hotSpot) {
  // The panel's block widget is shown while an item is picked.
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->ShowBlockWidget(item != nullptr);
  m_pickedItem = item;
  m_cursorItem = cursorItem;
  if (item && !cursorItem && m_personage) {
    const ItemIdent ident = item->GetIdent();
    ItemIdent big = m_personage->GetCursorBigItem(ident);
    if (!big.item.empty() && m_roomsManager) {
      // A big cursor item with no room takes the picked item's room.
      if (big.room.empty()) big.room = ident.room;
      m_cursorItem = m_roomsManager->GetItem(big.room, big.item);
    }
    // The personage decides whether the system cursor is hidden over the room while this item is
    // carried.
    m_cursorInside = !m_personage->IsHideCursorInRoom(ident);
  }
  if (!item) m_cursorInside = m_cursorOutside = true;
  // The hot spot is copied, and a null pointer clears it.
  m_hotSpot = hotSpot ? std::make_shared<plat::Vec2>(*hotSpot) : nullptr;
  // Positions the new pick at once instead of waiting for the next frame.
  MovePickedItem(0.0f);
}

void CRoomBase::MovePickedItem(float dt) {
  const Mouse mouse = readMouse();
  const plat::Vec2 at{float(mouse.x), float(mouse.y)};
  // With a stored hot spot, the cursor item sits at mouse + offset; otherwise it sits at mouse -
  // its own hot spot. For example, mouse (100, 50) with hot spot (10, 5) gives (90, 45).
  // Visibility is switched on only around FrameMove, so the item animates while staying hidden
  // from ordinary drawing.
  if (m_cursorItem && inside(m_viewport, mouse)) {
    const plat::Vec2 hot = m_cursorItem->GetCursorHotSpot();
    m_cursorItem->SetPos(m_hotSpot ? plat::Vec2{at.x + m_hotSpot->x, at.y + m_hotSpot->y}
                                   : plat::Vec2{at.x - hot.x, at.y - hot.y},
                         true);
    m_cursorItem->SetVisible(true);
    m_cursorItem->FrameMove(dt);
    m_cursorItem->SetVisible(false);
  } else if (m_pickedItem) {
    const plat::Vec2 hot = m_pickedItem->GetCursorHotSpot();
    m_pickedItem->SetPos({at.x - hot.x, at.y - hot.y}, true);
    m_pickedItem->FrameMoveObject(dt);
  }
}

void CRoomBase::RenderPickedItem() {
  if (!IsEntered() || !m_pickedItem) return;
  // Shown only while drawn here: the cursor item without its children. Its visibility flags are
  // restored afterwards.
  if (m_cursorItem && inside(m_viewport, readMouse())) {
    m_cursorItem->SetVisible(true);
    m_cursorItem->SetChildrenVisible(false);
    m_cursorItem->Render();
    m_cursorItem->SetVisible(false);
    m_cursorItem->SetChildrenVisible(true);
  } else {
    m_pickedItem->RenderIcon();
  }
}

void CRoomBase::ShowComment(const std::string& textId) { showMessage(m_dialogs, textId, m_roomName); }

void CRoomBase::AddBadClickEffect(float x, float y) {
  // The picture is centred on the click. For example, a 40×20 picture at (100, 100) starts at (80,
  // 90).
  const int halfWidth = m_badUsePicture ? m_badUsePicture->getWidth() / 2 : 0;
  const int halfHeight = m_badUsePicture ? m_badUsePicture->getHeight() / 2 : 0;
  m_badClicks.push_back(BadClickPicture{x - float(halfWidth), y - float(halfHeight), 1.0f});
}

std::string CRoomBase::TakeDoorTarget() {
  // A target is returned only in the matching state, and the room is left first; otherwise the
  // result is "".
  if (m_state != RoomDoorClicked) return std::string();
  Leave();
  return m_targetRoom;
}

std::string CRoomBase::TakeCloseUpTarget() {
  // Same rule for close-ups: the room is left and the target returned only in RoomCloseUpClicked.
  if (m_state != RoomCloseUpClicked) return std::string();
  Leave();
  return m_targetRoom;
}

bool CRoomBase::CheckItemsFoundInOrigPlace(const std::string& group) {
  const CSpyItemManager::ItemList* items = m_itemManager.GetGroupItems(group);
  // An unknown group is logged and counts as not in place.
  if (!items) {
    a_log("%s: %s %s", "CRoomBase::CheckItemsFoundInOrigPlace", "&listItems != NULL", a_sourcePos(__FILE__, __LINE__));
    return false;
  }
  for (const CSpyItem* item : *items) {
    const plat::Vec2 start = item->GetStartPos();
    const plat::Vec2 now = item->GetPos();
    // Positions are compared exactly against the start position shifted by the room's m_pos.
    if (start.x + m_pos.x != now.x || start.y + m_pos.y != now.y) return false;
  }
  return true;
}
