// Personage reactions: focus and rooms, questions about items, comments, actions and change scripts.
#include <algorithm>

#include "game/SpyGame/Personage.h"
#include "ox2k/core/a_log.h"

namespace {

// The item name has the pattern's length and its characters wherever the pattern has no "?".
bool matchesPattern(const std::string& name, const std::string& pattern) {
  // Lengths must match, so each "?" stands for exactly one character: "door?" matches "door1" but
  // neither "door" nor "door12".
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

}  // namespace

// The focus item is replaced even when the answer is false. The room part stays whatever
// EnterToRoom last set, so the record looked up is always in the current room.
bool CPersonage::SetFocusedItem(const std::string& itemName) {
  m_focus.item = itemName;
  return m_itemInfos.count(ItemIdent::ItemIdentFromNames(m_focus.room, itemName)) != 0;
}

// An empty name is refused before anything changes. Otherwise operator[] creates a default record
// for a room without one (diffLevel 2, no events), and counts the entry there.
void CPersonage::EnterToRoom(const std::string& room) {
  if (room.empty()) {
    a_log("%s(). Error enter to empty room!", "CPersonage::EnterToRoom");
    return;
  }
  m_focus.room = room;
  ++m_roomInfos[room].enterCount;
}

// EnterToRoom increments enterCount before this is asked, so the first entry reads 1. With count 1
// and a first-enter event set, that event is returned; with count 2 or an empty first-enter event,
// the enter event is returned. A room with no record gives an empty string.
std::string CPersonage::GetRoomEnterEvent() const {
  const PersonageRoomInfo* info = findRoomInfo(m_focus.room, false);
  if (!info) return std::string();
  if (info->enterCount == 1 && !info->curFirstEnterEvent.empty()) return info->curFirstEnterEvent;
  return info->curEnterEvent;
}

// A record is created for an unknown room only when the key is one of the three; other keys leave
// the map untouched.
void CPersonage::SetRoomEventName(const std::string& room, const std::string& key, const std::string& value) {
  if (key == "FirstEnter") {
    m_roomInfos[room].curFirstEnterEvent = value;
  } else if (key == "EnterToRoom") {
    m_roomInfos[room].curEnterEvent = value;
  } else if (key == "RoomTask") {
    m_roomInfos[room].curRoomTaskEvent = value;
  }
}

// The ONESELF check comes first, so an item used on itself is refused even when it has use
// targets. Only the drawn hidden-object tasks are searched here, not the configured ones of
// taskList.
bool CPersonage::CanTakeItem(const ItemIdent& ident) const {
  if (IsUseToOneself(ident)) return false;
  const PersonageItemInfo* info = findItemInfo(ident);
  if (info && !info->useTo.empty()) return true;
  const PersonageRoomInfo* room = findRoomInfo(ident.room, false);
  if (!room) return false;
  return std::any_of(room->iSpyTasks.begin(), room->iSpyTasks.end(),
                     [&](const RoomTask& task) { return task.FindItem(ident) != nullptr; });
}

// Only the first record of that name in key order counts, so a same-named item in a later room is
// never checked. Its current, script-changed use list is the one compared.
bool CPersonage::CanApplyItemTo(const std::string& usedItemName, const ItemIdent& target) const {
  auto used = findFirstItemInfoByName(usedItemName);
  if (used == m_itemInfos.end()) return false;
  const std::vector<ItemIdent>& targets = used->second.useTo;
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

// On an empty room or item part, the log names the calling function and nothing is marked or
// counted. Otherwise operator[] inserts a default record when absent, so an unknown item returns
// empty text but still gets reactionCount 1. The member pointer picks about or badUse.
std::string CPersonage::commentOn(const ItemIdent& ident, const char* function,
                                  std::string PersonageItemInfo::*text) {
  if (ident.room.empty() || ident.item.empty()) {
    a_log("%s(). Room or item parameter is empty!", function);
    return std::string();
  }
  SetItemClicked(ident);
  PersonageItemInfo& info = m_itemInfos[ident];
  ++info.reactionCount;
  return info.*text;
}

std::string CPersonage::GetThinkAboutItem(const ItemIdent& ident) {
  return commentOn(ident, "CPersonage::GetThinkAboutItem", &PersonageItemInfo::about);
}

std::string CPersonage::GetSayAtBadClickUseItem(const ItemIdent& ident) {
  return commentOn(ident, "CPersonage::GetSayAtBadClickUseItem", &PersonageItemInfo::badUse);
}

// Only items whose use list starts with ONESELF are handled; anything else is logged and ignored.
void CPersonage::OnClickAtFocusedItem(const ItemIdent& ident) {
  if (!IsUseToOneself(ident)) {
    a_log("CPersonage::OnClickAtFocusedItem(). [%s] Not specification use item '%s'", m_name.c_str(),
          ident.ToString().c_str());
    return;
  }
  PersonageItemInfo& info = m_itemInfos[ident];
  ++info.useCount;
  ++info.reactionCount;
  SetItemUsed(ident);
  SetItemClicked(ident);
  // A copy: the scripts may rewrite records of this personage.
  const std::vector<ItemInfoChange> changes = info.changesOnUse;
  ApplyItemScripts(changes);
}

// With no record for the focused item, operator[] inserts an empty one, so no scripts run.
void CPersonage::OnPickItem() {
  const ItemIdent focus = m_focus;
  SetItemPicked(focus);
  const std::vector<ItemInfoChange> changes = m_itemInfos[focus].changesOnPick;
  ApplyItemScripts(changes);
}

// The used item is found by name in any room, while the target is the focus. The scripts run are
// the used item's changesOnUse, not the target's. Counts are raised only after the scripts: the
// target gets one reaction and one use, the used item one reaction.
void CPersonage::OnApplyItemToFocusedItem(const std::string& usedItemName) {
  auto used = findFirstItemInfoByName(usedItemName);
  if (used == m_itemInfos.end()) {
    a_log("CPersonage::OnApplyItemToFocusedItem(). [%s] Not specification use item '%s' to '%s'", m_name.c_str(),
          usedItemName.c_str(), m_focus.item.c_str());
    return;
  }
  const ItemIdent focus = m_focus;
  const ItemIdent usedKey = used->first;
  SetItemUsed(focus);
  SetItemClicked(focus);
  SetItemApplied(usedKey);
  const std::vector<ItemInfoChange> changes = used->second.changesOnUse;
  ApplyItemScripts(changes);
  PersonageItemInfo& target = m_itemInfos[focus];
  ++target.reactionCount;
  ++target.useCount;
  ++m_itemInfos[usedKey].reactionCount;
}

// Empty parts of a change's identifier are filled from the focus at the moment each change runs.
// Example: ident {"", "door?"} with focus room "hall" gives the target hall:door?. An empty
// personage means this one. "ALL" means every live personage, this one included; any other value
// means those with that exact name. If no personage matches, the change is logged and skipped.
void CPersonage::ApplyItemScripts(const std::vector<ItemInfoChange>& changes) {
  for (const ItemInfoChange& change : changes) {
    ItemIdent target;
    target.room = change.ident.room.empty() ? m_focus.room : change.ident.room;
    target.item = change.ident.item.empty() ? m_focus.item : change.ident.item;

    std::vector<CPersonage*> personages;
    if (change.personage.empty()) {
      personages.push_back(this);
    } else {
      for (CPersonage* personage : GetLivePersonages())
        if (change.personage == "ALL" || personage->m_name == change.personage) personages.push_back(personage);
      if (personages.empty()) {
        a_log("CPersonage::ApplyItemScripts(). [%s] Not found dest item '%s' for personage '%s'", m_name.c_str(),
              change.ident.item.c_str(), change.personage.c_str());
        continue;
      }
    }

    for (CPersonage* personage : personages) {
      // The change's type is passed as the event key, so only FirstEnter, EnterToRoom and RoomTask
      // have an effect.
      if (target.item == "ROOM") {
        personage->SetRoomEventName(target.room, change.type, change.value);
      } else if (target.item.find('?') == std::string::npos) {
        // Without "?", SetItemInfo inserts the record when it is absent, on another personage too.
        personage->SetItemInfo(target, change.type, change.value);
      } else {
        // Keys are collected first: SetItemInfo only touches records that exist, but keeps the walk
        // independent of the map.
        std::vector<ItemIdent> matches;
        for (const auto& entry : personage->m_itemInfos)
          if (entry.first.room == target.room && matchesPattern(entry.first.item, target.item))
            matches.push_back(entry.first);
        for (const ItemIdent& key : matches) personage->SetItemInfo(key, change.type, change.value);
      }
    }
  }
}

// Types are matched exactly. An unknown type still inserts an empty record through operator[].
// UseTo replaces the whole list, so a record can no longer have several targets after it. An empty
// value leaves no targets, which makes CanTakeItem fall back to the hidden-object tasks.
void CPersonage::SetItemInfo(const ItemIdent& ident, const std::string& type, const std::string& value) {
  PersonageItemInfo& info = m_itemInfos[ident];
  if (type == "About") {
    info.about = value;
  } else if (type == "ClickUse") {
    info.clickUse = value;
  } else if (type == "BadUse") {
    info.badUse = value;
  } else if (type == "SuccessApply") {
    info.successApply = value;
  } else if (type == "UseTo") {
    info.useTo.clear();
    if (!value.empty()) info.useTo.push_back(ItemIdent::ItemIdentFromText(value));
  }
}
