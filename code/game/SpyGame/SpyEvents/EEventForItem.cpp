/*
 * Registers the EventForItem kind. All five keys read after the base ones are optional, so each
 * field may keep its empty or zero default.
 */
#include "game/SpyGame/SpyEvents/EEventForItem.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EEventForItem::ms_registered = EEventForItem::RegisterClass();

void EEventForItem::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_npcImage = ReadStringKey(ini, "NPC_Image", ModeOptional, "");
  m_textId = ReadStringKey(ini, "TextId", ModeOptional, "");
  m_hideItem = ReadStringKey(ini, "HideItem", ModeOptional, "");
  m_showItem = ReadStringKey(ini, "ShowItem", ModeOptional, "");
  m_addScore = ReadIntKey(ini, "AddScore", ModeOptional, 0);
}

}  // namespace SpyEvents
