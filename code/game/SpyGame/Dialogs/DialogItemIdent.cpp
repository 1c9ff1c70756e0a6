/*
 * InitSpeechWindow binds a window with "Continue" and finds the picture and text widgets;
 * ShowSpeech keeps and lays out text; each subclass's SetText looks the text up and passes it on.
 */
#include "game/SpyGame/Dialogs/DialogItemIdent.h"

#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_widget.h"

GUI::Widget* CDialogNpcSpeech::InitSpeechWindow(const char* className, const char* windowName,
                                                const char* textParent) {
  // Only in state 0; afterwards it returns null, so CDialogItemIdent's Init also skips its area
  // lookup.
  if (m_state != 0) return nullptr;
  GUI::Widget* window = InitWindow(className, windowName, {{"Continue", Continue}});
  if (!window) return nullptr;
  m_npcWidget = FindControl("NPC");
  if (!textParent) {
    m_textWidget = FindControl("text");
  } else if (GUI::Widget* parent = FindControl(textParent)) {
    // If the parent is missing the text widget stays null and ShowSpeech only stores the text.
    m_textWidget = FindNamedWidget(parent, "text", true, className);
  }
  return window;
}

void CDialogNpcSpeech::SetNpcImage(aImage* image) {
  m_npcImage = image;
  if (auto* picture = dynamic_cast<GUI::StaticImage*>(m_npcWidget)) picture->SetNormalImage(image);
}

void CDialogNpcSpeech::ShowSpeech(const std::wstring& text) {
  m_text = text;
  if (!m_textWidget) return;
  m_textWidget->SetText(text);
  // A zero-time update lays the new text out at once.
  m_textWidget->UpdateSelf(0.0f);
}

void CDialogItemIdent::Init() {
  if (!InitSpeechWindow("CDialogItemIdent", "ItemIdent", "DialogWindow")) return;
  if (GUI::Widget* area = FindControl("IdentItem")) SetIdentItemArea(area->GetAreaRect());
}

void CDialogItemIdent::SetText(const std::string& textId, const std::string& group) {
  ShowSpeech(LookupText(textId, group, false));
}

aRect CDialogItemIdent::GetIdentItemRect() const {
  const aRect window = GetPosition();
  // The area is relative to the window: area x 20 with the window at x 100 gives 120.
  return aRect(static_cast<int16_t>(m_identItemArea.x + window.x), static_cast<int16_t>(m_identItemArea.y + window.y),
               m_identItemArea.width, m_identItemArea.height);
}

void CDialogEventForItem::Init() { InitSpeechWindow("CDialogEventForItem", "EventForItem", nullptr); }

void CDialogEventForItem::SetText(const std::string& textId, const std::string& group) {
  ShowSpeech(LookupText(textId, group, true));
}
