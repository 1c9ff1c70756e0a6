#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"

#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"

namespace {

// The portrait group of the conversation.
const char* const PortraitGroup = "NpcDialogs";

}  // namespace

void CDialogSpeakPersonages::InitWithMessage(CDialogMessage* message) {
  if (IsInitialised()) return;
  m_message = message;
  CDialogBase::Init();
}

bool CDialogSpeakPersonages::StartPersonagesDialog(const std::string& prefix, const std::string& group,
                                                   const std::string& mainPersonage,
                                                   const std::vector<std::string>& others) {
  if (!IsInitialised()) return false;
  if (others.empty()) {
    a_log("%s: %s %s", "CDialogSpeakPersonages::StartPersonagesDialog", "!dialogWithPersonages.empty()",
          a_sourcePos(__FILE__, __LINE__));
    return false;
  }
  m_talk.Begin(prefix, group, mainPersonage, others);
  m_speakerIcon.clear();
  m_speakerName.clear();
  m_mainIcon = DialogImageName(mainPersonage + "_dialog", PortraitGroup);

  // "PersDialog" shows the first other personage who speaks.
  bool hasFirst = false;
  const std::string firstOther = m_talk.FirstOtherSpeaker(hasFirst);
  SetSpeaker(firstOther.empty() ? others.front() : firstOther);
  if (!hasFirst) {
    a_log("CDialogSpeakPersonages::StartPersonagesDialog(). Not find dialog '%s' in locale server", prefix.c_str());
  }
  if (!NextPhrase()) return false;
  Show();
  m_persFotoVisible = true;
  return true;
}

bool CDialogSpeakPersonages::NextPhrase() {
  const std::string speaker = m_talk.Next();
  if (speaker.empty()) return false;
  const std::wstring text = m_talk.Text(speaker);
  if (speaker != m_talk.mainPersonage) {
    m_npcText = text;
    SetSpeaker(speaker);
    if (m_message) m_message->Hide();
    m_npcPhraseVisible = true;
    m_npcBoxVisible = false;
    m_currPersVisible = false;
  } else {
    m_mainText = text;
    m_currPersVisible = true;
    m_npcPhraseVisible = false;
    m_npcBoxVisible = true;
  }
  return true;
}

void CDialogSpeakPersonages::Hide() {
  CDialogBase::Hide();
  m_currPersVisible = false;
}

bool CDialogSpeakPersonages::Update(float) {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  return UpdateWithPress(input && input->getButtonState(0) == aInputServer::Pressed);
}

bool CDialogSpeakPersonages::UpdateWithPress(bool leftPressed) {
  if (!IsVisible() || !leftPressed) return true;
  if (NextPhrase()) return true;
  if (m_message && m_message->IsVisible()) m_message->Hide();
  Hide();
  return false;
}

void CDialogSpeakPersonages::SetSpeaker(const std::string& personage) {
  m_speakerIcon = DialogImageName(personage, PortraitGroup);
  m_speakerName = DialogImageName(personage + "_name", PortraitGroup);
}
