#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"

void CDialogSpeakPersonages::InitWithMessage(CDialogMessage* message) {
  m_message = message;
  CDialogBase::Init();
}
bool CDialogSpeakPersonages::StartPersonagesDialog(const std::string&, const std::string&, const std::string&,
                                                   const std::vector<std::string>&) {
  return false;
}
void CDialogSpeakPersonages::Hide() { CDialogBase::Hide(); }
bool CDialogSpeakPersonages::Update(float) { return true; }
bool CDialogSpeakPersonages::UpdateWithPress(bool) { return true; }
void CDialogSpeakPersonages::SetSpeaker(const std::string&) {}
bool CDialogSpeakPersonages::NextPhrase() { return false; }
