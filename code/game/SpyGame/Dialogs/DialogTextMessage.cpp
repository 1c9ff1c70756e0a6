#include "game/SpyGame/Dialogs/DialogTextMessage.h"

#include "ox2k/gui/a_widget.h"

void CDialogTextMessage::InitTextWindow(const char* className, const char* windowName) {
  if (m_state != 0) return;
  if (InitWindow(className, windowName, {{"Ok", Ok}})) m_textWidget = FindControl("text");
}

void CDialogTextMessage::SetText(const std::wstring& text) {
  m_text = text;
  if (!m_textWidget) return;
  m_textWidget->SetText(text);
  m_textWidget->UpdateSelf(0.0f);
}

void CDialogTextMessage::SetText(const std::string& textId, const std::string& group) {
  SetText(LookupText(textId, group, false));
}
