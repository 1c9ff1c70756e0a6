/*
 * Binds the card window, shows a picture in its card area sized to that picture, and removes the
 * picture on hiding.
 */
#include "game/SpyGame/Dialogs/DialogInvCard.h"

#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_widget.h"

void CDialogInvCard::Init() {
  if (m_state != 0) return;
  if (!InitWindow("CDialogInvCard", "InvCard", {{"Continue", Continue}})) return;
  m_areaWidget = FindControl("InvCardArea");
  if (m_areaWidget) m_cardArea = m_areaWidget->GetAreaRect();
}

void CDialogInvCard::SetImage(aImage* image) {
  m_image = image;
  if (image) {
    // A null image leaves the previous width and height in the card area.
    m_cardArea.width = image->getWidth();
    m_cardArea.height = image->getHeight();
  }
  if (auto* picture = dynamic_cast<GUI::StaticImage*>(m_areaWidget)) {
    picture->SetNormalImage(image);
    if (image) picture->SetSize(image->getWidth(), image->getHeight());
  }
}

void CDialogInvCard::Hide() {
  if (!IsInitialised()) return;
  m_image = nullptr;
  if (auto* picture = dynamic_cast<GUI::StaticImage*>(m_areaWidget)) picture->SetNormalImage(nullptr);
  CDialogBase::Hide();
}
