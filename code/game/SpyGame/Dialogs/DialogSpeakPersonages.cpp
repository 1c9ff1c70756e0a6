/*
 * Runs a conversation phrase by phrase across two windows. InitWithMessage must come first: it
 * binds "PersDialog" and the separate "CurrPers" widget, and StartPersonagesDialog refuses to run
 * before it. Starting begins m_talk, sets the main portrait and the first other speaker, moves to
 * the first phrase and shows the dialog. Each NextPhrase asks m_talk for the next speaker and
 * routes that speaker's text into either the other personage's values or the main personage's
 * values, while the message dialog is hidden. Refresh copies these plain values onto whichever
 * widgets exist. UpdateWithPress advances on each left press and hides everything when no phrase
 * is left.
 */
#include "game/SpyGame/Dialogs/DialogSpeakPersonages.h"

#include "game/SpyGame/Dialogs/DialogMessage.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_widget.h"

namespace {

// The portrait group of the conversation.
const char* const PortraitGroup = "NpcDialogs";

}  // namespace

void CDialogSpeakPersonages::InitWithMessage(CDialogMessage* message) {
  // A repeated call keeps the first message dialog and the bindings.
  if (IsInitialised()) return;
  m_message = message;
  if (GUI::Widget* root = GetGuiRoot()) {
    const char* owner = "CDialogSpeakPersonages";
    // If "PersDialog" does not bind, its widgets stay null. Refresh skips null widgets, so the
    // values are still tracked.
    if (BindWindow(owner, "PersDialog")) {
      m_widgets.npcBox = FindControl("NpcBox2");
      m_widgets.persFoto = FindControl("DlgPersFoto");
      m_widgets.persPhrase = FindControl("DlgPersPhrase");
      m_widgets.npcText = FindControl("text");
      m_widgets.npcIcon = FindControl("PersIcon");
      m_widgets.npcName = FindControl("PersName");
    }
    // "CurrPers" is searched from the GUI root, because it lies outside the bound window.
    m_widgets.currPers = FindNamedWidget(root, "CurrPers", true, owner);
    if (m_widgets.currPers) {
      m_widgets.mainIcon = FindNamedWidget(m_widgets.currPers, "PersIcon", true, owner);
      m_widgets.mainText = FindNamedWidget(m_widgets.currPers, "text", true, owner);
    }
  }
  // The base Init runs even when there is no GUI root.
  CDialogBase::Init();
}

void CDialogSpeakPersonages::Refresh() {
  const CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  // A widget that is null or not a StaticImage is skipped. An empty name, or no image manager,
  // clears the picture.
  auto picture = [&](GUI::Widget* widget, const std::string& name) {
    if (auto* image = dynamic_cast<GUI::StaticImage*>(widget))
      image->SetNormalImage(images && !name.empty() ? images->GetImage(name, PortraitGroup) : nullptr);
  };
  auto text = [](GUI::Widget* widget, const std::wstring& value) {
    // Unchanged text is skipped, so UpdateSelf runs only when the text actually changes.
    if (!widget || widget->GetText() == value) return;
    widget->SetText(value);
    widget->UpdateSelf(0.0f);
  };
  auto visible = [](GUI::Widget* widget, bool on) {
    if (widget) widget->SetVisible(on);
  };
  picture(m_widgets.npcIcon, m_speakerIcon);
  picture(m_widgets.npcName, m_speakerName);
  picture(m_widgets.mainIcon, m_mainIcon);
  text(m_widgets.npcText, m_npcText);
  text(m_widgets.mainText, m_mainText);
  visible(m_widgets.persFoto, m_persFotoVisible);
  visible(m_widgets.persPhrase, m_npcPhraseVisible);
  visible(m_widgets.npcBox, m_npcBoxVisible);
  visible(m_widgets.currPers, m_currPersVisible);
  // "CurrPers" is brought to the front each time it is shown, so it is drawn above the other
  // windows.
  if (m_currPersVisible && m_widgets.currPers) m_widgets.currPers->MoveToFront();
}

bool CDialogSpeakPersonages::StartPersonagesDialog(const std::string& prefix, const std::string& group,
                                                   const std::string& mainPersonage,
                                                   const std::vector<std::string>& others) {
  if (!IsInitialised()) return false;
  // A conversation needs at least one other personage; otherwise the call logs and returns false.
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
  // When no first other speaker is found, the first listed personage is shown instead.
  SetSpeaker(firstOther.empty() ? others.front() : firstOther);
  if (!hasFirst) {
    a_log("CDialogSpeakPersonages::StartPersonagesDialog(). Not find dialog '%s' in locale server", prefix.c_str());
  }
  // Without a first phrase the dialog is not shown, although the speaker pictures were already
  // set.
  if (!NextPhrase()) return false;
  Show();
  m_persFotoVisible = true;
  Refresh();
  return true;
}

bool CDialogSpeakPersonages::NextPhrase() {
  const std::string speaker = m_talk.Next();
  // An empty speaker name marks the end of the conversation.
  if (speaker.empty()) return false;
  const std::wstring text = m_talk.Text(speaker);
  // The other personage's phrase shows in "PersDialog" with "NpcBox2" hidden. The main personage's
  // phrase shows in "CurrPers" with "NpcBox2" shown and the other's phrase hidden.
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
  Refresh();
  return true;
}

void CDialogSpeakPersonages::Hide() {
  // "CurrPers" is not part of the base window, so it is hidden separately here.
  CDialogBase::Hide();
  m_currPersVisible = false;
  Refresh();
}

bool CDialogSpeakPersonages::Update(float) {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  // Button 0 is read as the left button; only the Pressed state counts.
  return UpdateWithPress(input && input->getButtonState(0) == aInputServer::Pressed);
}

bool CDialogSpeakPersonages::UpdateWithPress(bool leftPressed) {
  // Returns true whenever nothing ends, including while the dialog is hidden.
  if (!IsVisible() || !leftPressed) return true;
  if (NextPhrase()) return true;
  // At the end, the message dialog is hidden before this dialog, and false is returned only in
  // this call.
  if (m_message && m_message->IsVisible()) m_message->Hide();
  Hide();
  return false;
}

void CDialogSpeakPersonages::SetSpeaker(const std::string& personage) {
  m_speakerIcon = DialogImageName(personage, PortraitGroup);
  // The name picture uses the personage name with the suffix "_name".
  m_speakerName = DialogImageName(personage + "_name", PortraitGroup);
  Refresh();
}
