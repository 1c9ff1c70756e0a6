// "NpcItemIdent": a personage identifies an item: the dialog shows TextId, the picture NPC_Image and
// the item ShowItem; with IsDelItem the inventory item named by ItemInInventory (required here) is
// removed; OpenItem is made visible when the dialog closes. Values only.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class ENpcItemIdent : public EventKind<ENpcItemIdent> {
 public:
  static const char* GetClassStaticName() { return "NpcItemIdent"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: ItemInInventory 2.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetNpcImage() const { return m_npcImage; }
  const std::string& GetTextId() const { return m_textId; }
  const std::string& GetShowItem() const { return m_showItem; }
  bool IsDelItem() const { return m_isDelItem; }
  const std::string& GetOpenItem() const { return m_openItem; }
  // The inventory item to remove: ItemInInventory as read.
  const std::string& GetItemToRemove() const { return m_itemToRemove; }

 private:
  std::string m_npcImage;
  std::string m_textId;
  std::string m_showItem;
  bool m_isDelItem = false;
  std::string m_openItem;
  std::string m_itemToRemove;
};

}  // namespace SpyEvents
