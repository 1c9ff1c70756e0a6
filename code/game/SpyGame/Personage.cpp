// Personage data: the .ai scripts, the item and room records, their getters and the save block.
#include "game/SpyGame/Personage.h"

#include <algorithm>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/util/a_parsers.h"
#include "ox2k/util/a_string.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

// Function-local static registry of personages: the constructor appends each new one and the
// destructor erases it, so GetLivePersonages lists the personages alive at that moment.
std::vector<CPersonage*>& livePersonages() {
  static std::vector<CPersonage*> list;
  return list;
}

// The personage part of a change entry ("@name:" anywhere from the start), then the optional parts
// that follow it in order. pos moves past each part found. A part without its closing ":" runs to the
// end of the entry.
std::string takeMarkedPart(const std::string& entry, char marker, size_t& pos) {
  // The search starts at pos, so the markers must come in the order '@', '#', '$'. A missing
  // marker returns empty and leaves pos unchanged. For example, "@Bob:#Hall:$key:about:text" gives
  // "Bob" (pos 5), "Hall" (pos 11) and "key" (pos 16), and then takeTypeAndValue gives type
  // "about" and value "text".
  const size_t at = entry.find(marker, pos);
  if (at == std::string::npos) return std::string();
  const size_t colon = entry.find(':', at + 1);
  // With no closing colon the part takes the rest of the entry and pos moves to the end, so every
  // later part comes back empty.
  if (colon == std::string::npos) {
    pos = entry.size();
    return entry.substr(at + 1);
  }
  pos = colon + 1;
  return entry.substr(at + 1, colon - at - 1);
}

// The type up to the next ":" and the rest as the value; false when there is no ":" (the type is then
// empty and the value the rest of the entry).
bool takeTypeAndValue(const std::string& entry, size_t pos, std::string& type, std::string& value) {
  const size_t colon = entry.find(':', pos);
  if (colon == std::string::npos) {
    type.clear();
    // pos never exceeds entry.size() here. At the end, substr yields an empty value; min keeps
    // substr from throwing.
    value = entry.substr(std::min(pos, entry.size()));
    return false;
  }
  type = entry.substr(pos, colon - pos);
  // Only the first colon after pos splits, so later colons stay inside the value.
  value = entry.substr(colon + 1);
  return true;
}

// Delimiters handed to string_split for every list key parsed in this file.
const char* const SplitChars = ", ";

// The most entries a task can count (its open count is 16-bit).
constexpr uint32_t MaxTaskEntries = 0xFFFF;

}  // namespace

// Restores the run-time state to what the .ai file gave: the enter count is zeroed, the current
// event names go back to the loaded ones, and both task lists are reset. configuredTasks is left
// as loaded.
void PersonageRoomInfo::Reset() {
  enterCount = 0;
  curFirstEnterEvent = firstEnterEvent;
  curEnterEvent = enterEvent;
  curRoomTaskEvent = roomTaskEvent;
  for (RoomTask& task : taskList) task.Reset();
  for (RoomTask& task : iSpyTasks) task.Reset();
}

// Counters go to zero and each current text or target list goes back to its loaded value. The
// scores, cursor settings and change lists stay, since only the .ai loader sets them.
void PersonageItemInfo::Reset() {
  useCount = 0;
  reactionCount = 0;
  about = aboutInit;
  clickUse = clickUseInit;
  useTo = useToInit;
  successApply = successApplyInit;
  badUse = badUseInit;
}

// The entity name is "<Personage:" + name + ">" with flag 0. The registry entry is added only
// after the inventory has been set up.
CPersonage::CPersonage(const std::string& name)
    : aSerializeEntity("<Personage:" + name + ">", 0), m_name(name) {
  m_inventory.Init(name, nullptr, nullptr);
  livePersonages().push_back(this);
}

// std::erase removes every copy of this pointer from the registry, so a destroyed personage is
// never listed.
CPersonage::~CPersonage() { std::erase(livePersonages(), this); }

const std::vector<CPersonage*>& CPersonage::GetLivePersonages() { return livePersonages(); }

// ---- Scripts ----

bool CPersonage::LoadRoomAiData(const std::string& folder, const std::string& room) {
  // The path is folder + name + ".ai" joined directly, so folder must end with its separator. The
  // call returns false only for an empty name or a missing file. A section named INVESTIGATION
  // feeds personage-wide tasks, ROOM feeds the record of this room, and any other section name is
  // taken as an item of this room.
  if (m_name.empty()) return false;
  const std::string path = folder + m_name + ".ai";
  if (!file_exists(path)) return false;

  aOptionsFile ini(path);
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    const std::string section = ini.GetSectionName();
    if (section == "INVESTIGATION") {
      for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        const std::string& key = ini.GetKeyName();
        const std::string& value = ini.GetKeyValue();
        if (key == "InvTask") {
          m_invTaskText = value;
        } else if (key == "MustClickItems") {
          // At investigation level (true), plain tokens become single-item tasks at once; see
          // RoomTaskListParse.
          RoomTaskListParse(value, m_invTasks, TaskClick, true, room, "MustClickItems");
        } else if (key == "MustUseItems") {
          RoomTaskListParse(value, m_invTasks, TaskUse, true, room, "MustUseItems");
        } else if (key == "MustApplyItems") {
          RoomTaskListParse(value, m_invTasks, TaskApply, true, room, "MustApplyItems");
        } else if (key == "MustPickItems") {
          RoomTaskListParse(value, m_invTasks, TaskPick, true, room, "MustPickItems");
        }
      }
    } else if (section == "ROOM") {
      // operator[] creates the record on first sight. Loading the same room again appends to
      // configuredTasks and overwrites the single-value keys.
      PersonageRoomInfo& info = m_roomInfos[room];
      for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        const std::string& key = ini.GetKeyName();
        const std::string& value = ini.GetKeyValue();
        if (key == "FirstEnter") {
          // Setting both the loaded and the current event name lets Reset restore the current one
          // later.
          info.firstEnterEvent = info.curFirstEnterEvent = value;
        } else if (key == "EnterToRoom") {
          info.enterEvent = info.curEnterEvent = value;
        } else if (key == "RoomTask") {
          info.roomTaskEvent = info.curRoomTaskEvent = value;
        } else if (key == "MustClickItems") {
          RoomTaskListParse(value, info.configuredTasks, TaskClick, false, room, "MustClickItems");
        } else if (key == "MustUseItems") {
          RoomTaskListParse(value, info.configuredTasks, TaskUse, false, room, "MustUseItems");
        } else if (key == "MustApplyItems") {
          RoomTaskListParse(value, info.configuredTasks, TaskApply, false, room, "MustApplyItems");
        } else if (key == "MustPickItems") {
          RoomTaskListParse(value, info.configuredTasks, TaskPick, false, room, "MustPickItems");
        } else if (key == "ISpyItemsCount") {
          info.iSpyCount = a_strtoul(value.c_str());
        } else if (key == "ISpyDiffLevel") {
          // The difficulty is capped at 5; a script value of 9 is stored as 5.
          info.diffLevel = std::min<uint32_t>(a_strtoul(value.c_str()), 5);
        } else if (key == "ShuffleTasks") {
          info.shuffle = a_atoi(value.c_str()) != 0;
        }
      }
    } else {
      // A fresh record per item section; at the end it replaces any earlier record under the same
      // room-item key, so keys absent from the section fall back to their defaults.
      PersonageItemInfo info;
      for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        const std::string& key = ini.GetKeyName();
        const std::string& value = ini.GetKeyValue();
        if (key == "About") {
          info.about = info.aboutInit = value;
        } else if (key == "ClickUse") {
          info.clickUse = info.clickUseInit = value;
        } else if (key == "SuccessApply") {
          info.successApply = info.successApplyInit = value;
        } else if (key == "BadUse") {
          info.badUse = info.badUseInit = value;
        } else if (key == "UseTo") {
          // Each word is parsed as an ItemIdent, so a word without a colon targets an item with an
          // empty room. ONESELF or NONE mixed with other targets (e.g. "ONESELF, door") is logged
          // but kept as written. A repeated UseTo key in one section appends to the list.
          std::vector<std::string> words;
          aOptionsFile::SplitList(value, words);
          bool special = false;
          for (const std::string& word : words) {
            ItemIdent target = ItemIdent::ItemIdentFromText(word);
            special = special || target.item == "ONESELF" || target.item == "NONE";
            info.useToInit.push_back(target);
          }
          if (special && words.size() > 1)
            a_log("CPersonage::LoadRoomAiData(). Error in expression: %s", value.c_str());
          info.useTo = info.useToInit;
        } else if (key == "ChangeItemInfoAtUse") {
          ParseKey_ChangeItemInfo(value, info.changesOnUse);
        } else if (key == "ChangeItemInfoAtPick") {
          ParseKey_ChangeItemInfo(value, info.changesOnPick);
        } else if (key == "ChangeStateAtUse") {
          ChangeState(value, info.stateChanges);
        } else if (key == "CursorBigItem") {
          info.cursorBigItem = ItemIdent::ItemIdentFromText(value);
        } else if (key == "HideCursorInRoom") {
          info.hideCursor = a_atoi(value.c_str()) != 0;
        } else if (key == "AddScoreOnPick") {
          info.pickScore = a_atoi(value.c_str());
        } else if (key == "AddScoreOnApplyItem") {
          info.applyScore = a_atoi(value.c_str());
        }
      }
      // The section name is the item name and the room argument is its room.
      m_itemInfos[ItemIdent::ItemIdentFromNames(room, section)] = info;
    }
  }
  return true;
}

void CPersonage::ParseKey_ChangeItemInfo(const std::string& value, std::vector<ItemInfoChange>& list) const {
  for (const std::string& entry : string_split(value, SplitChars)) {
    ItemInfoChange change;
    size_t pos = 0;
    // Each entry may carry personage, room and item parts, in that order, before its "type:value".
    change.personage = takeMarkedPart(entry, '@', pos);
    change.ident.room = takeMarkedPart(entry, '#', pos);
    change.ident.item = takeMarkedPart(entry, '$', pos);
    // An entry without a type is still appended, with an empty type and the rest of the entry as
    // its value.
    if (!takeTypeAndValue(entry, pos, change.type, change.value))
      a_log("CPersonage::ParseKey_ChangeItemInfo(). [%s] Not found type in script '%s'", m_name.c_str(),
            entry.c_str());
    // The value CLS stands for an empty text.
    if (change.value == "CLS") change.value.clear();
    list.push_back(change);
  }
}

void CPersonage::ChangeState(const std::string& value, std::vector<PersonageStateChange>& list) const {
  for (const std::string& entry : string_split(value, SplitChars)) {
    PersonageStateChange change;
    size_t pos = 0;
    change.personage = takeMarkedPart(entry, '@', pos);
    // As in ParseKey_ChangeItemInfo, but only the personage marker is read before the type.
    if (!takeTypeAndValue(entry, pos, change.type, change.value))
      a_log("CPersonage::ChangeState(). [%s] Not found type in script '%s'", m_name.c_str(), entry.c_str());
    list.push_back(change);
  }
}

void CPersonage::RoomTaskListParse(const std::string& value, RoomTaskList& list, int32_t kind,
                                   bool investigationLevel, const std::string& room, const char* key) const {
  // The whole list holds at most MaxTaskEntries entries; a plain token counts as one.
  uint32_t total = 0;
  // The list may already hold entries from earlier keys, so the cap spans all keys feeding it. A
  // task with items counts its item count, and one without items counts 1.
  for (const RoomTask& task : list) total += std::max<uint32_t>(uint32_t(task.GetItems().size()), 1);
  // A list that was already full before this call is cut silently; only the call that first
  // reaches the cap logs.
  const bool wasFull = total >= MaxTaskEntries;
  bool cut = false;
  for (std::string token : string_split(value, SplitChars)) {
    if (total >= MaxTaskEntries) {
      cut = true;
      break;
    }
    uint8_t visible = 1;
    // A leading '*' makes the task start hidden; the star is removed before the name is read.
    if (token[0] == '*') {
      visible = 0;
      token.erase(0, 1);
    }
    // The token must end in ']' after its last '['. Digits are read until the first non-digit, so
    // "Box[3]" gives base "Box" with Box_1..Box_3.
    const size_t bracket = token.rfind('[');
    if (bracket != std::string::npos && !token.empty() && token.back() == ']') {
      // Name[N]: a task Name with the entries Name_1 .. Name_N.
      uint32_t count = 0;
      for (size_t i = bracket + 1; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        count = std::min<uint32_t>(count * 10 + uint32_t(token[i] - '0'), MaxTaskEntries + 1);
      // "Box[0]", "Box[]" or "Box[x]" read as zero and add nothing.
      if (count == 0) continue;
      // A bracket count larger than the room left is cut to fit. With total 65530, "Key[10]" keeps
      // Key_1..Key_5 and marks the list cut.
      if (count > MaxTaskEntries - total) {
        count = MaxTaskEntries - total;
        cut = true;
      }
      total += count;
      RoomTask task;
      const std::string base = token.substr(0, bracket);
      task.SetName(base);
      task.SetKind(kind);
      task.SetInitialVisible(visible);
      task.SetVisible(visible != 0);
      for (uint32_t n = 1; n <= count; ++n) task.AddItem(base + "_" + string_fromUInt(n), kind);
      list.push_back(task);
    } else if (investigationLevel) {
      // The investigation-level plain token becomes a task for that single item at once and counts
      // as one entry.
      list.push_back(RoomTask::RoomTaskFromItem(token, kind, visible));
      ++total;
    } else {
      // Resolved into an item or a hidden-object group when the room's task list is built.
      RoomTask task;
      task.SetName(token);
      task.SetKind(kind);
      task.SetInitialVisible(visible);
      task.SetVisible(visible != 0);
      list.push_back(task);
      ++total;
    }
  }
  // Logs once, naming the key whose entries hit the cap.
  if (cut && !wasFull)
    a_log("CPersonage::RoomTaskListParse(). [%s] Task list of room '%s' cut at %u entries by key '%s'", m_name.c_str(),
          room.c_str(), unsigned(MaxTaskEntries), key ? key : "");
}

// ---- Records ----

const PersonageRoomInfo* CPersonage::findRoomInfo(const std::string& room, bool logMissing) const {
  // The log always names GetRoomInfoConst, whichever overload or caller asked; logMissing false
  // keeps a miss silent.
  auto it = m_roomInfos.find(room);
  if (it != m_roomInfos.end()) return &it->second;
  if (logMissing)
    a_log("%s(): Error, personage '%s', info for room '%s' not exist!", "CPersonage::GetRoomInfoConst",
          m_name.c_str(), room.c_str());
  return nullptr;
}

PersonageRoomInfo* CPersonage::findRoomInfo(const std::string& room, bool logMissing) {
  // Reuses the const lookup; casting away const is sound because this object is non-const here.
  return const_cast<PersonageRoomInfo*>(static_cast<const CPersonage*>(this)->findRoomInfo(room, logMissing));
}

const PersonageRoomInfo* CPersonage::GetRoomInfoConst(const std::string& room) const {
  return findRoomInfo(room, true);
}

// Needs an exact match on both room and item; an empty room only matches items loaded with an
// empty room.
const PersonageItemInfo* CPersonage::findItemInfo(const ItemIdent& ident) const {
  auto it = m_itemInfos.find(ident);
  return it == m_itemInfos.end() ? nullptr : &it->second;
}

CPersonage::ItemInfoMap::const_iterator CPersonage::findFirstItemInfoByName(const std::string& itemName) const {
  // A linear scan by item name alone in the map's iteration order, returning end() when no record
  // has that name.
  return std::find_if(m_itemInfos.begin(), m_itemInfos.end(),
                      [&](const auto& entry) { return entry.first.item == itemName; });
}

CPersonage::ItemInfoMap::iterator CPersonage::findFirstItemInfoByName(const std::string& itemName) {
  return std::find_if(m_itemInfos.begin(), m_itemInfos.end(),
                      [&](const auto& entry) { return entry.first.item == itemName; });
}

// These getters all return zero, false, an empty ident or an empty text when the room-item pair
// has no record.
int32_t CPersonage::GetUseCount(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->useCount : 0;
}

int32_t CPersonage::GetReactionCount(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->reactionCount : 0;
}

ItemIdent CPersonage::GetCursorBigItem(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->cursorBigItem : ItemIdent();
}

bool CPersonage::IsHideCursorInRoom(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info && info->hideCursor;
}

int32_t CPersonage::GetAddScoreOnPick(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->pickScore : 0;
}

int32_t CPersonage::GetAddScoreOnApplyItem(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->applyScore : 0;
}

std::string CPersonage::GetClickUseText(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->clickUse : std::string();
}

std::string CPersonage::GetBadUseText(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info ? info->badUse : std::string();
}

// Takes the "room:item" text form, parsed as ItemIdentFromText does.
std::string CPersonage::GetSuccessApplyText(const std::string& identText) const {
  const PersonageItemInfo* info = findItemInfo(ItemIdent::ItemIdentFromText(identText));
  return info ? info->successApply : std::string();
}

bool CPersonage::IsUseToOneself(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  // Only the first target is checked; the loader keeps ONESELF or NONE alongside other targets and
  // only logs that mix.
  return info && !info->useTo.empty() && info->useTo.front().item == "ONESELF";
}

bool CPersonage::IsUseToNone(const ItemIdent& ident) const {
  const PersonageItemInfo* info = findItemInfo(ident);
  return info && !info->useTo.empty() && info->useTo.front().item == "NONE";
}

// ---- Save ----

void CPersonage::serializeItemInfo(aSerializeUnit& parent, PersonageItemInfo& info) {
  // Only the run-time fields are saved. The loaded values, scores, cursor settings and change
  // lists come from the .ai file each time.
  auto unit = parent.beginObject(std::string(), 0);
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeValue(*unit, info.useCount);
  aSerialize::serializeValue(*unit, info.reactionCount);
  aSerialize::serializeStdString(*unit, info.about);
  aSerialize::serializeStdString(*unit, info.clickUse);
  uint32_t count = uint32_t(info.useTo.size());
  // The count is written on save and read on load. Each target is one child object, so a count
  // above the children left throws ErrNoChild before resize.
  unit->serializeSize(count);
  if (unit->getMode() == aSerializeUnit::Loading) {
    if (count > unit->childrenLeft()) throw aSerializeException(aSerialize::ErrNoChild);
    info.useTo.resize(count);
  }
  // Targets are written and read in the same order as the list, after the count and before the two
  // texts.
  for (ItemIdent& target : info.useTo) target.Serialize(*unit);
  aSerialize::serializeStdString(*unit, info.successApply);
  aSerialize::serializeStdString(*unit, info.badUse);
  unit->endOperation();
}

void CPersonage::serializeRoomInfo(aSerializeUnit& parent, PersonageRoomInfo& info) {
  auto unit = parent.beginObject(std::string(), 0);
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeValue(*unit, info.enterCount);
  aSerialize::serializeStdString(*unit, info.curFirstEnterEvent);
  aSerialize::serializeStdString(*unit, info.curEnterEvent);
  aSerialize::serializeStdString(*unit, info.curRoomTaskEvent);
  // iSpyTasks comes before taskList; load reads them in this same order.
  RoomTask::SerializeList(*unit, info.iSpyTasks);
  RoomTask::SerializeList(*unit, info.taskList);
  unit->endOperation();
}

void CPersonage::Serialize(aSerializeUnit& parent) {
  // A null unit ends the call with nothing saved or loaded.
  auto unit = beginEntityObject(parent);
  if (!unit) return;
  const bool loading = unit->getMode() == aSerializeUnit::Loading;
  aSerialize::serializeVersion(*unit, 0);

  m_focus.Serialize(*unit);

  // Current texts: two strings per entry, each at least its 2-byte length.
  uint32_t count = uint32_t(m_curTexts.size());
  unit->serializeCount(count, 4);
  if (loading) {
    // Loading clears the map first so texts from before the load do not survive. A duplicate key
    // in the data keeps its first value, since emplace does not overwrite.
    m_curTexts.clear();
    for (uint32_t i = 0; i < count; ++i) {
      std::string key, value;
      aSerialize::serializeStdString(*unit, key);
      aSerialize::serializeStdString(*unit, value);
      m_curTexts.emplace(key, value);
    }
  } else {
    for (const auto& [key, value] : m_curTexts) {
      // Map keys are const and serializeStdString takes a mutable string for both directions, so
      // saving goes through copies.
      std::string k = key, v = value;
      aSerialize::serializeStdString(*unit, k);
      aSerialize::serializeStdString(*unit, v);
    }
  }

  {
    auto tasks = unit->beginObject(std::string(), 0);
    aSerialize::serializeVersion(*tasks, 0);
    RoomTask::SerializeList(*tasks, m_invTasks);
    tasks->endOperation();
  }

  {
    auto inventory = m_inventory.beginEntityObject(*unit);
    // The inventory's version byte, written or read here, is passed on so its own Serialize can
    // tell the layout.
    const uint8_t version = aSerialize::serializeVersion(*inventory, 0);
    m_inventory.Serialize(*inventory, version);
    inventory->endOperation();
  }

  // Item records: a key object and a record object per entry.
  count = uint32_t(m_itemInfos.size());
  unit->serializeSize(count);
  if (loading) {
    // Each entry takes two child objects, the key and the record, hence childrenLeft()/2.
    if (count > unit->childrenLeft() / 2) throw aSerializeException(aSerialize::ErrNoChild);
    for (uint32_t i = 0; i < count; ++i) {
      ItemIdent key;
      key.Serialize(*unit);
      // operator[] adds a default record for a key the .ai files did not load. An existing record
      // keeps the fields this save does not hold.
      serializeItemInfo(*unit, m_itemInfos[key]);
    }
  } else {
    for (auto& [key, info] : m_itemInfos) {
      ItemIdent k = key;
      k.Serialize(*unit);
      serializeItemInfo(*unit, info);
    }
  }

  // Room records: a name string and a record object per entry.
  count = uint32_t(m_roomInfos.size());
  unit->serializeSize(count);
  if (loading) {
    // Each entry takes one child object and a name string of at least 2 bytes, so the count is
    // checked against both; the failing check picks the error code.
    if (count > unit->childrenLeft() || count > unit->dataLeft() / 2)
      throw aSerializeException(count > unit->childrenLeft() ? aSerialize::ErrNoChild : aSerialize::ErrNoData);
    for (uint32_t i = 0; i < count; ++i) {
      std::string room;
      aSerialize::serializeStdString(*unit, room);
      // Like item records, a room missing from the loaded .ai data gets a default record here with
      // empty configured events.
      serializeRoomInfo(*unit, m_roomInfos[room]);
    }
  } else {
    for (auto& [room, info] : m_roomInfos) {
      std::string r = room;
      aSerialize::serializeStdString(*unit, r);
      serializeRoomInfo(*unit, info);
    }
  }

  unit->endOperation();
}
