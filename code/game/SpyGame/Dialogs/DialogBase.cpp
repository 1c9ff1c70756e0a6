#include "game/SpyGame/Dialogs/DialogBase.h"

#include "game/resources/ResManager.h"
#include "ox2k/core/a_localeServer.h"

void CDialogBase::Init() {
  if (m_state != 0) return;
  m_state = 1;
  Hide();
}

void CDialogBase::Show() {
  if (m_state == 0) return;
  m_visible = true;
  m_state = StateShown;
}

void CDialogBase::Hide() {
  if (m_state == 0) return;
  m_visible = false;
  m_state = 1;
}

void CDialogBase::SetResult(int32_t id) {
  if (m_state == 0) return;
  m_state = id;
}

std::wstring CDialogBase::LookupText(const std::string& textId, const std::string& group, bool noGroupFallback) {
  const CResManager* rm = CResManager::getSingleton();
  std::wstring text;
  if (rm) {
    const aLocaleServer* locale = rm->GetLocaleServer();
    if (noGroupFallback && locale) {
      const std::wstring* found = locale->findString(textId, group);
      text = found ? *found : rm->GetString(textId);
    } else {
      text = rm->GetString(textId, group);
    }
  }
  if (text.empty()) text = L"String '" + std::wstring(textId.begin(), textId.end()) + L"' not found!";
  return text;
}
