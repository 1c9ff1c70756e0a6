/*
 * Implements the container kind: it registers under "Container", appends the show and hide lists
 * from its section, and reports references to missing items at each Reset. Using it makes the
 * listed items visible or hidden, skipping inventory items. Clones copy both lists.
 */
#include "game/SpyGame/items/SpyItemContainer.h"

#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

// Runs during static initialisation; the registry reads this flag so this file is linked in.
const bool CSpyItemContainer::ms_registered = CSpyItemContainer::RegisterClass();

std::unique_ptr<CSpyItem> CSpyItemContainer::Create() { return std::make_unique<CSpyItemContainer>(); }

bool CSpyItemContainer::RegisterClass() {
  return SpyItemClassRegistry::Get().Register(GetClassStaticName(), &Create);
}

void CSpyItemContainer::OneTimeInit(const aOptionsFile& options) {
  CSpyItem::OneTimeInit(options);
  // GetList appends, so a list already filled by an earlier call keeps its entries.
  if (options.HasKey("ContainerShow")) options.GetList("ContainerShow", m_show);
  if (options.HasKey("ContainerHide")) options.GetList("ContainerHide", m_hide);
}

void CSpyItemContainer::Reset() {
  CSpyItem::Reset();
  const std::string ident = m_ident.ToString();
  // Entries naming missing items are only logged here; OnClickUse checks HasItemRef again and
  // skips them.
  for (const std::string& ref : m_show)
    if (!HasItemRef(ref))
      a_log("CSpyItemContainer. Item '%s' - not exist item '%s' in ContainerShow", ident.c_str(), ref.c_str());
  for (const std::string& ref : m_hide)
    if (!HasItemRef(ref))
      a_log("CSpyItemContainer. Item '%s' - not exist item '%s' in ContainerHide", ident.c_str(), ref.c_str());
}

bool CSpyItemContainer::OnClickUse() {
  // The base use failing, for example while locked, leaves every item's visibility unchanged.
  if (!CSpyItem::OnClickUse()) return false;
  for (const std::string& ref : m_show) {
    CSpyItem* item = HasItemRef(ref) ? GetItemRef(ref) : nullptr;
    if (item && !item->IsInInventory()) item->SetVisible(true);
  }
  // Hiding runs after showing, so an item named in both lists ends hidden.
  for (const std::string& ref : m_hide) {
    CSpyItem* item = HasItemRef(ref) ? GetItemRef(ref) : nullptr;
    if (item && !item->IsInInventory()) item->SetVisible(false);
  }
  return true;
}

void CSpyItemContainer::CopyKindFrom(const CSpyItem& other) {
  // Only another container supplies lists; for any other kind this clone keeps its own.
  if (const auto* container = dynamic_cast<const CSpyItemContainer*>(&other)) {
    m_show = container->m_show;
    m_hide = container->m_hide;
  }
}
