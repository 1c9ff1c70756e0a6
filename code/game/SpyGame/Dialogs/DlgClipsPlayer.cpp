#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"

void CDlgClipsPlayer::PlayClip(const std::string&, const std::string&, const std::string&, float, bool) {}
void CDlgClipsPlayer::PlayAdvAnim(const std::string&, float, float) {}
void CDlgClipsPlayer::Update(float) {}
void CDlgClipsPlayer::Hide() { CDialogBase::Hide(); }
std::vector<CDlgClipsPlayer::KeyFrame> CDlgClipsPlayer::ParseKeyFrames(const std::string&) { return {}; }
void CDlgClipsPlayer::LoadKeyFrames(const std::string&) {}
