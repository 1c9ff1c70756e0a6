#include "game/SpyGame/Investigation.h"

int32_t CInvestigation::OnWindowMessage(uint32_t, uintptr_t, intptr_t) { return 0; }
bool CInvestigation::HandlePanelButtons() { return true; }
bool CInvestigation::HandleRoomResult(int32_t, float) { return true; }
void CInvestigation::CountWrongClick(float) {}
void CInvestigation::HandleInventoryDragDrop() {}
void CInvestigation::OnSpecialItemCollected() {}
void CInvestigation::RunDebugCommand(const std::string&) {}
