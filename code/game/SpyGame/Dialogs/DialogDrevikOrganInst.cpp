/*
 * Sets up the organizer's instructions window, switches which of its two buttons shows, and loads
 * its text.
 */
#include "game/SpyGame/Dialogs/DialogDrevikOrganInst.h"

#include "ox2k/gui/a_widget.h"

void CDialogDrevikOrganInst::Init() {
  if (m_state != 0) return;
  // A missing window ends Init here; InitWindow has already run the base Init.
  if (!InitWindow("CDialogDrevikOrganInst", "DrevikOrganInstr", {{"Begin", GoOn}, {"Continue", GoOn}})) return;
  m_textWidget = FindControl("text");
  m_begin = FindControl("Begin");
  m_continue = FindControl("Continue");
  SetBeginMode(m_beginMode);
}

void CDialogDrevikOrganInst::SetBeginMode(bool begin) {
  m_beginMode = begin;
  if (m_begin) m_begin->SetVisible(begin);
  if (m_continue) m_continue->SetVisible(!begin);
}

void CDialogDrevikOrganInst::SetText(const std::string& textId, const std::string& group) {
  // Kept even without a text widget, so GetText still reports it.
  m_text = LookupText(textId, group, true);
  if (!m_textWidget) return;
  m_textWidget->SetText(m_text);
  m_textWidget->UpdateSelf(0.0f);
}
