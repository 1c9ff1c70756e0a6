/*
 * Registers the NpcItemIdent kind. Init makes the shared ItemInInventory key required, and reading
 * takes three required strings and two optional keys.
 */
#include "game/SpyGame/SpyEvents/ENpcItemIdent.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool ENpcItemIdent::ms_registered = ENpcItemIdent::RegisterClass();

void ENpcItemIdent::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  SetKeyMode(KeyItemInInventory, ModeRequired);
}

void ENpcItemIdent::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_npcImage = ReadStringKey(ini, "NPC_Image", ModeRequired, "");
  m_textId = ReadStringKey(ini, "TextId", ModeRequired, "");
  m_showItem = ReadStringKey(ini, "ShowItem", ModeRequired, "");
  m_isDelItem = ReadIntKey(ini, "IsDelItem", ModeOptional, 0) != 0;
  m_openItem = ReadStringKey(ini, "OpenItem", ModeOptional, "");
  // Copies m_itemInInventory as it stands after the base read above; later changes to that member
  // do not reach m_itemToRemove.
  m_itemToRemove = m_itemInInventory;
}

}  // namespace SpyEvents
