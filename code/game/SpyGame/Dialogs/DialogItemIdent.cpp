#include "game/SpyGame/Dialogs/DialogItemIdent.h"

void CDialogItemIdent::SetText(const std::string& textId, const std::string& group) {
  m_text = LookupText(textId, group, false);
}

aRect CDialogItemIdent::GetIdentItemRect() const {
  const aRect window = GetPosition();
  return aRect(static_cast<int16_t>(m_identItemArea.x + window.x), static_cast<int16_t>(m_identItemArea.y + window.y),
               m_identItemArea.width, m_identItemArea.height);
}

void CDialogEventForItem::SetText(const std::string& textId, const std::string& group) {
  m_text = LookupText(textId, group, true);
}
