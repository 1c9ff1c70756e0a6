#include "game/SpyGame/Dialogs/InGameQuestions.h"

void CDialogYesNo::ShowText(const std::string& textId, const std::string& group) {
  if (!IsInitialised()) return;
  m_textId = textId;
  m_text = LookupText(textId, group, false);
  Show();
}
