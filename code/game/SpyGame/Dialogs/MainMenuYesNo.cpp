/*
 * Binds the main-menu yes/no window, whose Yes and No clicks set the matching results, and shows a
 * text through the new-game dialog's shared helper.
 */
#include "game/SpyGame/Dialogs/MainMenuYesNo.h"

#include "game/SpyGame/Dialogs/DialogStartNewGame.h"
#include "ox2k/gui/a_widget.h"

CMainMenuYesNo::~CMainMenuYesNo() = default;

void CMainMenuYesNo::Init() {
  // A non-zero state means the dialog is already bound, so nothing is subscribed twice.
  if (m_state != 0) return;
  BindWindow("CMainMenuYesNo", "MainMenuYesNo");
  m_text = FindControl("text");
  if (GUI::Widget* yes = FindControl("Yes")) SubscribeWidget(yes, "Click", Yes);
  if (GUI::Widget* no = FindControl("No")) SubscribeWidget(no, "Click", No);
  CDialogBase::Init();
}

void CMainMenuYesNo::ShowText(const std::string& textId, const std::string& group) {
  CDialogStartNewGame::ShowTextOn(m_text, textId, group);
  Show();
}
