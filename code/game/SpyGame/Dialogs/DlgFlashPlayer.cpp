#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"

#include "ox2k/sound/a_flashPlayer.h"

CDlgFlashPlayer::CDlgFlashPlayer() = default;
CDlgFlashPlayer::~CDlgFlashPlayer() = default;
bool CDlgFlashPlayer::PlayFlash(const std::string&, const std::string&, const std::string&) { return false; }
void CDlgFlashPlayer::Update(float) {}
void CDlgFlashPlayer::OnSkip() {}
void CDlgFlashPlayer::Hide() { CDialogBase::Hide(); }
