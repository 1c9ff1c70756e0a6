#include "game/SpyGame/items/SpyItem.h"

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

void CSpyItem::Init(const ItemIdent& ident, CRoomsManager* roomsManager, CSpyItemManager* itemManager,
                    CSpyObjManager* objManager) {
  m_ident = ident;
  setEntityName(ident.item);
  setEntityFlag(0);
  m_childItem = ident.item.size() > 2 && ident.item.compare(0, 2, "#S") == 0;
  m_roomsManager = roomsManager;
  m_itemManager = itemManager;
  m_objManager = objManager;
  m_isWinItem.clear();
  m_iSpyGroup.clear();
  m_questKind = QuestNone;
  m_visibleAtStart = true;
  m_isISpyItem = false;
  m_diffLevel = 1;
}

void CSpyItem::OneTimeInit(const aOptionsFile& options) {
  m_diffLevel = static_cast<uint8_t>(options.GetInt("DiffLevel", 1));
  m_isISpyItem = options.GetInt("IsISpyItem", 0) != 0;
  m_iSpyGroup = options.GetString("ISpyGroup", std::string());
  m_visibleAtStart = options.GetInt("Visible", 1) != 0;
  m_isWinItem = options.GetString("IsWinItem", std::string());
  const std::string quest = options.GetString("IsQuestItem", std::string());
  if (quest == "Inventory") {
    m_questKind = QuestInventory;
  } else if (quest == "Cursor") {
    m_questKind = QuestCursor;
  } else if (quest == "OnlyCursor") {
    m_questKind = QuestOnlyCursor;
  } else {
    m_questKind = QuestNone;
  }
  if (m_isISpyItem && m_questKind != QuestNone)
    a_log("CSpyItem::OneTimeInit(). Error, item '%s' have two mutually exclusive flags - IsISpyItem and "
          "IsQuestItem!",
          m_ident.ToString().c_str());
  m_visible = m_visibleAtStart;
}

bool CSpyItem::SetInInventory(bool in) {
  m_inInventory = in;
  m_visible = !in;
  m_won = in && m_isWinItem == "InInventory";
  return m_won;
}
