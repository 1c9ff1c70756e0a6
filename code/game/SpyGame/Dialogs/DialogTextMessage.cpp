#include "game/SpyGame/Dialogs/DialogTextMessage.h"

void CDialogTextMessage::SetText(const std::string& textId, const std::string& group) {
  SetText(LookupText(textId, group, false));
}
