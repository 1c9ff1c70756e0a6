/*
 * Implements the door kind: it registers under "Door", reads its target room from UseRoom and
 * always turns on hover highlighting. Clones of a door copy the room name.
 */
#include "game/SpyGame/items/SpyItemDoor.h"

#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "ox2k/core/a_optionsFile.h"

const bool CSpyItemDoor::ms_registered = CSpyItemDoor::RegisterClass();

std::unique_ptr<CSpyItem> CSpyItemDoor::Create() { return std::make_unique<CSpyItemDoor>(); }

bool CSpyItemDoor::RegisterClass() { return SpyItemClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSpyItemDoor::OneTimeInit(const aOptionsFile& options) {
  CSpyItem::OneTimeInit(options);
  m_useRoom = options.GetValue("UseRoom");
  // Set after the base OneTimeInit has read the section, so a section cannot turn highlighting
  // off.
  m_def.highlightOnMouseHover = true;
}

void CSpyItemDoor::CopyKindFrom(const CSpyItem& other) {
  // A source that is not a door leaves m_useRoom unchanged.
  if (const auto* door = dynamic_cast<const CSpyItemDoor*>(&other)) m_useRoom = door->m_useRoom;
}
