#include "game/SpyGame/items/SpyItemZoomRoom.h"

#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "ox2k/core/a_optionsFile.h"

const bool CSpyItemZoomRoom::ms_registered = CSpyItemZoomRoom::RegisterClass();

std::unique_ptr<CSpyItem> CSpyItemZoomRoom::Create() { return std::make_unique<CSpyItemZoomRoom>(); }

bool CSpyItemZoomRoom::RegisterClass() { return SpyItemClassRegistry::Get().Register(GetClassStaticName(), &Create); }

void CSpyItemZoomRoom::OneTimeInit(const aOptionsFile& options) {
  CSpyItem::OneTimeInit(options);
  m_useRoom = options.GetValue("UseRoom");
  m_def.highlightOnMouseHover = true;
  m_def.magicStars = true;
}
