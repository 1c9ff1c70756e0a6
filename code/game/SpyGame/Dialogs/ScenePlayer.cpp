#include "game/SpyGame/Dialogs/ScenePlayer.h"

void ScenePlayer::Init() { m_playing = false; }
void ScenePlayer::PlayScene(const std::string&, const std::string&, bool, const std::string&, const std::string&) {}
void ScenePlayer::Update(float) {}
void ScenePlayer::UpdateWithInput(float, bool) {}
void ScenePlayer::Stop() { m_playing = false; }
void ScenePlayer::OnPageButton(int32_t) {}
std::string ScenePlayer::GetPageFileName(int32_t) const { return std::string(); }
void ScenePlayer::UpdateButtons() {}
void ScenePlayer::FadeButtons(float) {}
