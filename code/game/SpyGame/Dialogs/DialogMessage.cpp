#include "game/SpyGame/Dialogs/DialogMessage.h"

void CDialogMessage::Show() {
  m_slideMode = SlideIn;
  m_slideProgress = 0.0f;
  m_shown = true;
}
