#include "game/SpyGame/Investigation.h"

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"

CInvestigation::CInvestigation() {}

CInvestigation::~CInvestigation() {}

void CInvestigation::SetName(const std::string& name) {
  m_name = name;
  setEntityName("<Investigation: " + name + ">");
}

void CInvestigation::Init(CInGameDialogs*, CRoomsManager*, CPersonagesManager*) {}
void CInvestigation::Load(const std::string&, const std::string&) {}
void CInvestigation::AfterLoadInit() {}
void CInvestigation::Reset(bool) {}
void CInvestigation::Entry() {}
void CInvestigation::Exit() {}
void CInvestigation::Unload() {}
CDialogSpyGamePanel* CInvestigation::GetPanel() const { return nullptr; }
CPersonage* CInvestigation::GetCurrentPersonage() const { return nullptr; }
aSound* CInvestigation::FindSound(const std::string&) const { return nullptr; }
void CInvestigation::PlaySound(aSound*) {}
std::string& CInvestigation::DebugCommand() {
  static std::string command;
  return command;
}
