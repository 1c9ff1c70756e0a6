#include "game/SpyGame/Investigation.h"

bool CInvestigation::RunNextEvent() { return false; }
bool CInvestigation::ProcessEvent(CSpyEventBase*, const std::string&) { return false; }
void CInvestigation::OnEventChangePersonages() {}
void CInvestigation::ApplyEventResult() {}
void CInvestigation::ShowPanelText(const std::string&) {}
void CInvestigation::AddScore(int32_t) {}
