/*
 * Implements the base event: reading the base keys under their modes, testing conditions, and the
 * one-byte save. Init stores the owner and the manager, a kind may then adjust key modes, and
 * ReadFromIniFile fills the fields. CheckConditions later tests each in-use condition against the
 * owner's dialogs, personages and rooms, and against sibling events found through the manager.
 * Every key reader goes through ReportKeyMode, so unused and missing keys are logged the same way
 * for all keys.
 */
#include "game/SpyGame/SpyEvents/SpyEventBase.h"

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_string.h"

// Registers "EventBase" during static initialisation, so a section of that name makes a plain
// event that has conditions only.
const bool CSpyEventBase::ms_registered = CSpyEventBase::RegisterClass();

namespace {

// Strips a leading "!" from entry; true when there was one.
bool takeNegation(std::string& entry) {
  // Only the first character is checked, so "!!x" becomes "!x" with a single negation. An empty
  // entry stays empty and is not negated.
  if (entry.empty() || entry[0] != '!') return false;
  entry.erase(0, 1);
  return true;
}

}  // namespace

CSpyEventBase::CSpyEventBase() {
  // Every mode starts optional; kinds change modes in Init, before ReadFromIniFile consults them.
  for (int32_t& mode : m_keyModes) mode = ModeOptional;
}

std::shared_ptr<CSpyEventBase> CSpyEventBase::Create() { return std::make_shared<CSpyEventBase>(); }

bool CSpyEventBase::RegisterClass() { return EventClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSpyEventBase::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  m_owner = owner;
  m_manager = manager;
}

void CSpyEventBase::ReadFromIniFile(const aOptionsFile& ini) {
  // Without an owner every field keeps its constructor value. CheckConditions returns false in
  // that case anyway.
  if (!m_owner) return;
  // EventName has no mode slot and is always optional; it is the name the manager indexes for
  // AfterEvents and BeforeEvents.
  m_eventName = ReadStringKey(ini, "EventName", ModeOptional, std::string());
  m_location = ReadStringKey(ini, "Location", m_keyModes[KeyLocation], std::string());
  m_notInCloseUp = ReadIntKey(ini, "NotInCloseUp", m_keyModes[KeyNotInCloseUp], 0) != 0;
  ReadListKey(ini, "AfterEvents", m_keyModes[KeyAfterEvents], m_afterEvents);
  ReadListKey(ini, "BeforeEvents", m_keyModes[KeyBeforeEvents], m_beforeEvents);
  ReadListKey(ini, "WinItemsList", m_keyModes[KeyWinItemsList], m_winItems);
  m_waitCloseMessage = ReadIntKey(ini, "WaitCloseMessage", m_keyModes[KeyWaitCloseMessage], 0) != 0;
  m_itemInInventory = ReadStringKey(ini, "ItemInInventory", m_keyModes[KeyItemInInventory], std::string());
  ReadListKey(ini, "VisibilityItems", m_keyModes[KeyVisibilityItems], m_visibilityItems);
  m_personage = ReadStringKey(ini, "Personage", m_keyModes[KeyPersonage], std::string());
}

// A key present under mode 0 still returns true, so callers read it; only CheckConditions skips
// its test, through isUsed. Any other combination of presence and mode logs nothing.
bool CSpyEventBase::ReportKeyMode(const aOptionsFile& ini, const std::string& key, int32_t mode) const {
  const bool present = ini.HasKey(key);
  if (present && mode == ModeNotUsed)
    a_log("Event system: warning, key '%s' in event '%s' not used.", key.c_str(), GetClassName().c_str());
  else if (!present && mode == ModeRequired)
    a_log("Event system: not found required key '%s' in event '%s'!", key.c_str(), GetClassName().c_str());
  return present;
}

int32_t CSpyEventBase::ReadIntKey(const aOptionsFile& ini, const std::string& key, int32_t mode, int32_t def) const {
  return ReportKeyMode(ini, key, mode) ? ini.GetValueInt(key) : def;
}

std::string CSpyEventBase::ReadStringKey(const aOptionsFile& ini, const std::string& key, int32_t mode,
                                         const std::string& def) const {
  return ReportKeyMode(ini, key, mode) ? ini.GetValue(key) : def;
}

void CSpyEventBase::ReadListKey(const aOptionsFile& ini, const std::string& key, int32_t mode,
                                std::vector<std::string>& list) const {
  // The list is cleared first, so a section without the key never keeps entries from an earlier
  // read.
  list.clear();
  if (ReportKeyMode(ini, key, mode)) ini.GetList(key, list);
}

bool CSpyEventBase::CheckConditions() {
  if (!m_owner) return false;
  // Tested first: while the message dialog is visible, nothing else is looked at. A missing
  // dialogs object lets this condition pass.
  if (isUsed(KeyWaitCloseMessage) && m_waitCloseMessage) {
    const CInGameDialogs* dialogs = m_owner->GetInGameDialogs();
    if (dialogs && dialogs->GetDialogMessage().IsVisible()) return false;
  }
  const CPersonagesManager* personages = m_owner->GetPersonagesManager();
  // Looked up once, because both the personage test and the inventory test below use it.
  CPersonage* current = personages ? personages->GetCurrentPersonage() : nullptr;
  // An empty value disables the test even when the key is in use. The same holds for Location,
  // ItemInInventory and the two item lists.
  if (isUsed(KeyPersonage) && !m_personage.empty()) {
    if (!current || current->GetName() != m_personage) return false;
  }
  if (isUsed(KeyLocation) && !m_location.empty()) {
    const CRoomBase* room = m_owner->GetCurrentRoom();
    if (!room || !room->IsName(m_location)) return false;
  }
  if (isUsed(KeyNotInCloseUp) && m_notInCloseUp && m_owner->IsCloseUpOpen()) return false;
  if (isUsed(KeyAfterEvents) && m_manager) {
    for (const std::string& name : m_afterEvents) {
      const CSpyEventBase* event = m_manager->FindEvent(name);
      // A name the manager does not know is skipped, so a misspelt AfterEvents or BeforeEvents
      // name never blocks the event.
      if (event && !event->IsDone()) return false;
    }
  }
  if (isUsed(KeyBeforeEvents) && m_manager) {
    for (const std::string& name : m_beforeEvents) {
      const CSpyEventBase* event = m_manager->FindEvent(name);
      if (event && event->IsDone()) return false;
    }
  }
  if (isUsed(KeyItemInInventory) && !m_itemInInventory.empty()) {
    if (!current || !current->GetInventory().HasItem(m_itemInInventory)) return false;
  }
  // The lists come last. CheckVisibilityItems can set the event done, and that happens only after
  // every earlier condition has passed.
  if (isUsed(KeyWinItemsList) && !m_winItems.empty() && !CheckWinItems(m_winItems)) return false;
  if (isUsed(KeyVisibilityItems) && !m_visibilityItems.empty() && !CheckVisibilityItems(m_visibilityItems))
    return false;
  return true;
}

bool CSpyEventBase::CheckWinItems(const std::vector<std::string>& list) const {
  if (!m_owner) return false;
  const CPersonagesManager* personages = m_owner->GetPersonagesManager();
  const CRoomsManager* rooms = m_owner->GetRoomsManager();
  // rest is a copy, so stripping prefixes never alters the stored list.
  for (std::string rest : list) {
    const bool negate = takeNegation(rest);
    // "@name:" names the personage the test is about; an unknown name leaves the test about an item.
    const CPersonage* personage = nullptr;
    if (!rest.empty() && rest[0] == '@') {
      const size_t colon = rest.find(':', 1);
      // Example: "@Guard:TASK:x" gives the name "Guard" and rest "TASK:x". "@Guard" with no colon
      // gives the name "Guard" and an empty rest.
      const std::string name = rest.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
      rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
      personage = personages ? personages->GetPersonage(name) : nullptr;
    }
    const ItemIdent parts = ItemIdent::ItemIdentFromText(rest);
    bool holds;
    if (personage) {
      if (parts.room == "TASK") {
        holds = personage->IsISpyListComplete(parts.item);
      } else if (parts.room.compare(0, 4, "ISPY") == 0) {
        // Passes the number that ends the room part, or -1 when there is none.
        holds = personage->IsISpyDoneCount(parts.item, string_trailingNumber(parts.room, -1));
      } else if (personage->IsUseToOneself(parts)) {
        holds = personage->GetUseCount(parts) > 0;
      } else {
        holds = personage->GetReactionCount(parts) > 0;
      }
      // Comparing with negate flips the result for "!" entries: the entry passes when it holds and
      // is not negated, or when it does not hold and is negated.
      holds = holds != negate;
    } else {
      // An item that does not exist never holds the event back.
      const CSpyItem* item = rooms ? rooms->GetItem(parts.room, parts.item) : nullptr;
      // With "!", a won item fails and an item not won passes; a missing item passes either way.
      holds = !item || item->IsWon() != negate;
    }
    if (!holds) return false;
  }
  return true;
}

bool CSpyEventBase::CheckVisibilityItems(const std::vector<std::string>& list) {
  if (!m_owner) return false;
  const CRoomsManager* rooms = m_owner->GetRoomsManager();
  for (std::string rest : list) {
    const bool negate = takeNegation(rest);
    const CSpyItem* item = rooms ? rooms->GetItemByIdentText(rest) : nullptr;
    if (!item) {
      // The event can never run as written: it is disabled until the next reset.
      SetDone();
      a_log("CSpyEventBase::CheckVisibilityItems(). Item '%s' not exist!", rest.c_str());
      return false;
    }
    // Fails when the visibility equals negate: a hidden item without "!", or a visible item with
    // it.
    if (item->IsVisible() == negate) return false;
  }
  return true;
}

void CSpyEventBase::Serialize(aSerialize::aSerializeUnit& unit) {
  // The same byte is written on save and read on load; any nonzero byte loads as done.
  uint8_t done = m_done ? 1 : 0;
  unit.serializeBytes(&done, 1);
  m_done = done != 0;
}

// Lets callers ask whether a section name has a registered class without creating an event.
bool IsEventClassRegistered(const std::string& name) { return EventClassRegistry::Get().IsRegistered(name); }
