#include "game/SpyGame/Dialogs/InGameQuestions.h"

void CDialogYesNo::ShowText(const std::string& textId, const std::string& group) {
  if (!IsInitialised()) return;
  m_textId = textId;
  m_text = LookupText(textId, group, false);
  Show();
}

void CDialogConfirmSaveExit::Init() {
  InitWindow("CDialogConfirmSaveExit", "ConfirmSaveExit", {{"btn_yes", Yes}, {"btn_no", No}});
}

void CDialogInGameMenu::Init() {
  InitWindow("CDialogInGameMenu", "InGameMenu",
             {{"resume", Resume}, {"options", Options}, {"exit", Exit}, {"help", Help}});
}
