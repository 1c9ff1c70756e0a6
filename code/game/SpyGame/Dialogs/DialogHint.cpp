#include "game/SpyGame/Dialogs/DialogHint.h"

void CDialogHint::Init() { CDialogBase::Init(); }
void CDialogHint::Hide() {
  CDialogBase::Hide();
  m_hoverTime = 0.0f;
}
bool CDialogHint::ShouldShow(int32_t, int32_t) const { return false; }
void CDialogHint::ShowAt(int32_t, int32_t, int32_t, const std::string&, const std::string&) {}
void CDialogHint::Update(float) {}
void CDialogHint::UpdateWithMouse(float, int32_t, int32_t, bool) {}
