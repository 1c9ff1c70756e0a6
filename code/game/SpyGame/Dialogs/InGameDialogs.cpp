#include "game/SpyGame/Dialogs/InGameDialogs.h"

void CInGameDialogs::InitAll() {
  m_panel.Init();
  m_message.Init();
}

void CInGameDialogs::Update(float dt) {
  m_panel.Update(dt);
  m_message.Update(dt);
}

void CInGameDialogs::HideAll() { m_message.Hide(); }

void CInGameDialogs::HideAllWithPanel() {
  m_panel.Hide();
  HideAll();
}

void CInGameDialogs::ShowMessage(const std::string& textId, const std::string& group, bool timed) {
  if (timed) {
    m_message.ShowMessageTimed(textId, group, MessageSeconds);
  } else {
    m_message.ShowMessage(textId, group);
  }
}
