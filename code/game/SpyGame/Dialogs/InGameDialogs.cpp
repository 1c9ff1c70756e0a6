/*
 * Drives the in-game dialog set held by value: InitAll initialises each member once and looks up
 * the pause window, and Update steps the GUI server before the members. Render draws the GUI under
 * the complete effect, and HideAll closes everything but the panel. The pause window is either the
 * "InGamePause" widget or, when there is no GUI root at all, just the m_pauseShown flag.
 */
#include "game/SpyGame/Dialogs/InGameDialogs.h"

#include "game/SpyGame/Dialogs/PopUpHint.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"

namespace {

// The pop-up hint when one exists (the main-menu dialog set owns it); none, without a log line.
struct PopUpHintInstance : aSingleton<CPopUpHint> {
  static CPopUpHint* Get() { return ms_Singleton; }
};

}  // namespace

void CInGameDialogs::InitAll() {
  if (m_initialised) return;
  // The flag is set before the member inits, so a call reached while they run returns at once.
  m_initialised = true;
  m_panel.Init();
  m_message.Init();
  m_completeEffect.Init();
  m_itemIdent.Init();
  m_pickItem.Init();
  m_pickEvidence.Init();
  m_invCard.Init();
  m_hint.Init();
  m_eventForItem.Init();
  m_inGameMenu.Init();
  m_confirmSaveExit.Init();
  m_scenePlayer.Init();
  m_searchFinish.Init();
  m_locFinish.Init();
  m_tipManager.Init(TipsPath);
  // The personage dialogue takes the message dialog, which was initialised earlier in this
  // sequence.
  m_speakPersonages.InitWithMessage(&m_message);
  m_phoneRing.Init();
  m_yesNo.Init();
  m_flashPlayer.Init();
  m_clipsPlayer.Init();
  m_photoCrop.Init();
  m_photoAnalysing.Init();
  m_warningMessage.Init();
  m_timeIsOver.Init();
  m_chooseMode.Init();
  m_organInst.Init();
  // With no GUI root, the window is treated as present and tracked through m_pauseShown; with a
  // root but no "InGamePause", it counts as absent and ShowPauseWindow does nothing.
  m_pauseWindowExists = true;
  if (GUI::Widget* root = CDialogBase::GetGuiRoot()) {
    m_pauseWindow = root->GetChild("InGamePause", true);
    m_pauseWindowExists = m_pauseWindow != nullptr;
  }
}

void CInGameDialogs::UpdateGui(float dt) {
  if (CDialogBase::GetGuiRoot()) {
    if (GUI::Server* server = GUI::Server::getSingleton()) server->Update(dt);
  }
}

void CInGameDialogs::Update(float dt) {
  UpdateGui(dt);
  if (CPopUpHint* hint = PopUpHintInstance::Get()) hint->Update(dt);
  m_panel.Update(dt);
  m_message.Update(dt);
  m_hint.Update(dt);
  m_completeEffect.Update(dt);
  m_scenePlayer.Update(dt);
  m_tipManager.Update(dt);
  m_speakPersonages.Update(dt);
  m_phoneRing.Update(dt);
  m_flashPlayer.Update(dt);
  m_clipsPlayer.Update(dt);
}

void CInGameDialogs::Render() {
  if (CDialogBase::GetGuiRoot()) {
    if (GUI::Server* server = GUI::Server::getSingleton()) server->Render();
  }
  m_completeEffect.Render();
}

void CInGameDialogs::HideAll() {
  m_message.Hide();
  m_completeEffect.Stop();
  m_itemIdent.Hide();
  m_pickItem.Hide();
  m_pickEvidence.Hide();
  m_invCard.Hide();
  m_hint.Hide();
  m_eventForItem.Hide();
  m_inGameMenu.Hide();
  m_confirmSaveExit.Hide();
  m_scenePlayer.Stop();
  m_searchFinish.Hide();
  m_locFinish.Hide();
  m_tipManager.HideBalloon();
  m_speakPersonages.Hide();
  m_phoneRing.Hide();
  m_yesNo.Hide();
  m_flashPlayer.Hide();
  m_clipsPlayer.Hide();
  m_photoCrop.Hide();
  m_photoAnalysing.Hide();
  m_warningMessage.Hide();
  m_timeIsOver.Hide();
  m_chooseMode.Hide();
  m_organInst.Hide();
  if (m_pauseWindow) m_pauseWindow->SetVisible(false);
  // The flag is cleared only when a pause window can exist at all.
  if (m_pauseWindowExists) m_pauseShown = false;
}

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

void CInGameDialogs::ShowPauseWindow(bool show) {
  // The call is refused while the finale plays, so the pause window cannot cover it, and also when
  // InitAll found a GUI root without "InGamePause".
  if (m_completeEffect.IsPlaying() || !m_pauseWindowExists) return;
  if (m_pauseWindow) {
    m_pauseWindow->SetVisible(show);
    // The window is brought to the front so it lies over any dialog already open.
    if (show) m_pauseWindow->MoveToFront();
    return;
  }
  m_pauseShown = show;
}

bool CInGameDialogs::IsPauseWindowShown() const {
  // The widget's own visibility is used when it exists, otherwise the flag kept without a GUI.
  return m_pauseWindow ? m_pauseWindow->IsVisible(true) : m_pauseShown;
}

CBonusLogo& CInGameDialogs::GetBonusLogo() { return m_panel.GetBonusLogo(); }
