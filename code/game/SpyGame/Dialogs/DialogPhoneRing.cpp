#include "game/SpyGame/Dialogs/DialogPhoneRing.h"

void CPhoneRingSide::SetSpeaking(const std::string&, bool) {}
void CPhoneRingSide::SetListening(const std::string&, bool) {}
void CPhoneRingSide::Clear() {}
void CPhoneRingSide::FinishFade() {}
void CPhoneRingSide::Update(float) {}
void CPhoneRingSide::SetPicture(Picture, const std::string&, const char*, bool) {}

void CDialogPhoneRing::Init() { CDialogBase::Init(); }
void CDialogPhoneRing::Show() { CDialogBase::Show(); }
bool CDialogPhoneRing::StartPhoneSpeak(const std::string&, const std::string&, const std::string&,
                                       const std::vector<std::string>&) {
  return false;
}
void CDialogPhoneRing::Update(float) {}
void CDialogPhoneRing::OnContinue() {}
bool CDialogPhoneRing::NextPhrase(bool) { return false; }

std::string FindPhraseSpeaker(const std::string&, const std::string&, const std::vector<std::string>&, uint32_t) {
  return std::string();
}
std::string PhraseTextId(const std::string&, const std::string&, uint32_t) { return std::string(); }
