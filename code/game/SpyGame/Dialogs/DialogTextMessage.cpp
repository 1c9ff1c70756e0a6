/*
 * Shared setup and text handling for the one-button notices: InitTextWindow binds a window once
 * and finds its "text" child, and SetText stores the text and pushes it onto that child when there
 * is one.
 */
#include "game/SpyGame/Dialogs/DialogTextMessage.h"

#include "ox2k/gui/a_widget.h"

GUI::Widget* CDialogTextMessage::InitTextWindow(const char* className, const char* windowName, const char* button) {
  if (m_state != 0) return nullptr;
  GUI::Widget* window = InitWindow(className, windowName, {{button, Ok}});
  if (window) m_textWidget = FindControl("text");
  return window;
}

void CDialogPickItem::Init() {
  // "ItemArea" is looked up only when the window was bound.
  if (InitTextWindow("CDialogPickItem", "PickItem", "Continue")) m_itemArea = FindControl("ItemArea");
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
