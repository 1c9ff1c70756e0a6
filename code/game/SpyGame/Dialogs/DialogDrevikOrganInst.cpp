#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"

void CDialogDrevikOrganInst::SetText(const std::string& textId, const std::string& group) {
  m_text = LookupText(textId, group, true);
}
