/*
 * Registers the "ZoomRoom" kind with the item class registry during static initialisation;
 * OneTimeInit runs the door's setup first and then forces magic stars on.
 */
#include "game/SpyGame/items/SpyItemZoomRoom.h"

#include "game/SpyGame/items/SpyItemClassRegistry.h"

const bool CSpyItemZoomRoom::ms_registered = CSpyItemZoomRoom::RegisterClass();

std::unique_ptr<CSpyItem> CSpyItemZoomRoom::Create() { return std::make_unique<CSpyItemZoomRoom>(); }

bool CSpyItemZoomRoom::RegisterClass() {
  return SpyItemClassRegistry::Get().Register(GetClassStaticName(), &Create);
}

void CSpyItemZoomRoom::OneTimeInit(const aOptionsFile& options) {
  CSpyItemDoor::OneTimeInit(options);
  m_def.magicStars = true;
}
