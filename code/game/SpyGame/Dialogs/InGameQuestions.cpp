/*
 * Binds each question dialog to its window and maps its buttons to result codes through
 * InitWindow; the yes/no question also fills its text widget before showing.
 */
#include "game/SpyGame/Dialogs/InGameQuestions.h"

#include "ox2k/gui/a_widget.h"

void CDialogChooseMode::Init() {
  InitWindow("CDialogChooseMode", "ChooseMode", {{"Timed", Timed}, {"Carefree", Carefree}});
}

void CDialogYesNo::Init() {
  // The guard keeps the text-widget lookup to a single Init, and the lookup runs only when the
  // window was bound.
  if (m_state != 0) return;
  if (InitWindow("CDialogYesNo", "DialogYesNo", {{"Yes", Yes}, {"No", No}})) m_textWidget = FindControl("text");
}

void CDialogTimeIsOver::Init() { InitWindow("CDialogTimeIsOver", "TimeIsOver", {{"Yes", Yes}, {"No", No}}); }

void CDialogYesNo::ShowText(const std::string& textId, const std::string& group) {
  if (!IsInitialised()) return;
  m_textId = textId;
  m_text = LookupText(textId, group, false);
  if (m_textWidget) {
    m_textWidget->SetText(m_text);
    m_textWidget->UpdateSelf(0.0f);
  }
  Show();
}

void CDialogConfirmSaveExit::Init() {
  InitWindow("CDialogConfirmSaveExit", "ConfirmSaveExit", {{"btn_yes", Yes}, {"btn_no", No}});
}

void CDialogInGameMenu::Init() {
  InitWindow("CDialogInGameMenu", "InGameMenu",
             {{"resume", Resume}, {"options", Options}, {"exit", Exit}, {"help", Help}});
}
