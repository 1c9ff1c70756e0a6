#include "game/SpyGame/Dialogs/DialogInvCard.h"

#include "ox2k/gfx/a_image.h"

void CDialogInvCard::SetImage(aImage* image) {
  m_image = image;
  if (image) {
    m_cardArea.width = image->getWidth();
    m_cardArea.height = image->getHeight();
  }
}

void CDialogInvCard::Hide() {
  if (!IsInitialised()) return;
  m_image = nullptr;
  CDialogBase::Hide();
}
