#include "game/SpyGame/Investigation.h"

int32_t CInvestigation::FrameMove(float) { return m_state; }
void CInvestigation::CloseModal() {}
void CInvestigation::SetPause(bool) {}
void CInvestigation::UpdatePlaying(float) {}
bool CInvestigation::HasISpyTasks(CRoomBase*) const { return false; }
void CInvestigation::BlockPanel(bool) {}
void CInvestigation::ApplyZoomFactor() {}
void CInvestigation::RunDueEventsAfterModal(bool) {}
