/*
 * Runs the help window as pages turned by Previous and Next handlers that never change the state;
 * only Close sets a result.
 */
#include "game/SpyGame/Dialogs/DialogHelp.h"

#include <string>

#include "ox2k/gui/a_widget.h"

void CDialogHelp::Init() {
  if (m_state != 0) return;
  if (BindWindow("CDialogHelp", "HelpMenu")) {
    // Page i is the control "help" followed by i + 1, e.g. index 0 is "help1".
    for (int32_t i = 0; i < kPageCount; ++i) m_pages[size_t(i)] = FindControl("help" + std::to_string(i + 1));
    m_previous = FindControl("Privios");
    m_next = FindControl("Next");
    if (m_previous)
      SubscribeWidgetHandler(m_previous, "Click", GUI::MemberBinder(this, &CDialogHelp::OnPrevious));
    if (m_next) SubscribeWidgetHandler(m_next, "Click", GUI::MemberBinder(this, &CDialogHelp::OnNext));
    if (GUI::Widget* close = FindControl("Close"))
      SubscribeWidgetHandler(close, "Click", GUI::MemberBinder(this, &CDialogHelp::OnClose));
  }
  // Runs even when the window is missing, so the dialog still leaves state 0.
  CDialogBase::Init();
}

void CDialogHelp::Show() {
  // Each showing starts again on the first page with Previous disabled.
  if (m_state == 0) return;
  for (int32_t i = 0; i < kPageCount; ++i)
    if (m_pages[size_t(i)]) m_pages[size_t(i)]->SetVisible(i == 0);
  m_page = 0;
  if (m_previous) m_previous->SetEnabled(false);
  if (m_next) m_next->SetEnabled(true);
  CDialogBase::Show();
}

void CDialogHelp::TurnTo(int32_t page) {
  // Out-of-range or unchanged pages are ignored; for example Previous on page 0 asks for -1.
  if (page < 0 || page >= kPageCount || page == m_page) return;
  if (m_pages[size_t(m_page)]) m_pages[size_t(m_page)]->SetVisible(false);
  m_page = page;
  if (m_pages[size_t(m_page)]) m_pages[size_t(m_page)]->SetVisible(true);
  if (m_previous) m_previous->SetEnabled(m_page > 0);
  if (m_next) m_next->SetEnabled(m_page < kPageCount - 1);
}

bool CDialogHelp::OnPrevious(GUI::EventArgs&) {
  TurnTo(m_page - 1);
  return true;
}

bool CDialogHelp::OnNext(GUI::EventArgs&) {
  TurnTo(m_page + 1);
  return true;
}

bool CDialogHelp::OnClose(GUI::EventArgs&) {
  // Before Init the press is ignored; afterwards it sets Close, which the owner reads like any
  // result.
  if (m_state != 0) m_state = Close;
  return true;
}
