#include "game/SpyGame/Investigation.h"

bool CInvestigation::JumpToRoom(const std::string&, bool) { return false; }
void CInvestigation::ZoomOut() {}
void CInvestigation::GoToGlobalMap() {}
bool CInvestigation::OpenDocketsRoom() { return false; }
bool CInvestigation::OpenInvCards() { return false; }
bool CInvestigation::ShowInvCard(const std::string&) { return false; }
void CInvestigation::SelectPersonage(const std::string&) {}
void CInvestigation::UpdatePanelButtons() {}
