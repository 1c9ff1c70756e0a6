#include "game/SpyGame/Dialogs/DialogMessage.h"

#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_sound.h"

namespace {

// The sound "message_appear" of no group; none, without a log line, when it is not loaded.
aSound* appearSound() {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->FindSound("message_appear") : nullptr;
}

}  // namespace

void CDialogMessage::Init() {
  if (m_state != 0) return;
  const aGraphServer* graph = aGraphServer::current();
  m_screenHeight = graph ? graph->screenHeight() : m_window.bottom();
  m_windowY = m_window.y;
  m_windowAlpha = m_alpha;
  m_state = 1;
  Hide();
}

void CDialogMessage::Show() {
  if (m_state == 0) return;
  m_windowY = m_screenHeight;
  m_slideMode = SlideIn;
  m_slideProgress = 0.0f;
  if (aSound* sound = appearSound()) sound->Play(false, false);
  m_shown = true;
  m_state = 2;
}

void CDialogMessage::Hide() {
  if (m_state == 0) return;
  m_shown = false;
  m_state = 1;
}

aRect CDialogMessage::GetPosition() const {
  return aRect(m_window.x, static_cast<int16_t>(m_windowY), m_window.width, m_window.height);
}

bool CDialogMessage::IsPointInside(int x, int y) const {
  if (!IsVisible()) return false;
  const aRect area = GetPosition();
  return x >= area.left() && x < area.right() && y >= area.top() && y < area.bottom();
}

void CDialogMessage::SetText(const std::string& textId, const std::string& group) {
  m_textId = textId;
  m_group = group;
  const CResManager* rm = CResManager::getSingleton();
  m_text = rm ? rm->GetString(textId, group) : std::wstring();
  if (m_text.empty()) m_text = L"String '" + std::wstring(textId.begin(), textId.end()) + L"' not found!";
}

void CDialogMessage::SetPersonageIcon(const std::string& personageName) {
  m_iconPersonage = personageName;
  const CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  const std::string icon = personageName + "_icon";
  m_iconImage = images && images->HasImage(icon) ? icon : std::string();
}

void CDialogMessage::ShowMessage(const std::string& textId, const std::string& group) {
  if (IsVisible() && m_textId == textId) return;
  SetText(textId, group);
  Show();
}

void CDialogMessage::ShowMessageTimed(const std::string& textId, const std::string& group, float seconds) {
  const bool same = IsVisible() && m_textId == textId;
  if (!same) SetText(textId, group);
  m_autoCloseTime = seconds;
  m_autoCloseOn = true;
  if (!same) Show();
}

void CDialogMessage::Update(float dt) {
  if (IsVisible() && m_autoCloseOn) {
    m_autoCloseTime -= dt;
    if (m_autoCloseTime <= 0.0f) {
      m_autoCloseOn = false;
      if (IsVisible() && m_slideMode == SlideStill) {
        m_slideMode = SlideOut;
        m_slideProgress = 1.0f;
      }
    }
  }
  if (m_slideMode == SlideIn) {
    m_slideProgress += SlideSpeed * dt;
    if (m_slideProgress >= 1.0f) {
      m_slideProgress = 1.0f;
      m_slideMode = SlideStill;
    }
  } else if (m_slideMode == SlideOut) {
    m_slideProgress -= SlideSpeed * dt;
    if (m_slideProgress <= 0.0f) {
      m_slideProgress = 0.0f;
      m_slideMode = SlideStill;
      Hide();
    }
  } else {
    return;
  }
  ApplySlide();
}

void CDialogMessage::ApplySlide() {
  m_windowAlpha = m_slideProgress;
  m_windowY = static_cast<int32_t>(static_cast<float>(m_screenHeight) -
                                   static_cast<float>(m_screenHeight - m_window.y) * m_slideProgress);
}

void CDialogMessage::Serialize(aSerialize::aSerializeUnit& unit, uint8_t) {
  aSerialize::serializeValue(unit, m_state);
  aSerialize::serializeValue(unit, m_autoCloseTime);
  aSerialize::serializeValue(unit, m_autoCloseOn);
  aSerialize::serializeValue(unit, m_slideProgress);
  aSerialize::serializeValue(unit, m_slideMode);
  aSerialize::serializeStdString(unit, m_textId);
  aSerialize::serializeStdString(unit, m_iconPersonage);
  aSerialize::serializeValue(unit, m_textX);
  aSerialize::serializeValue(unit, m_textY);
  aSerialize::serializeWideString(unit, m_text);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  SetPersonageIcon(m_iconPersonage);
  const int32_t saved = m_state;
  m_state = 1;  // initialised, so the base show and hide take effect
  if (saved == 2) {
    m_shown = true;
    m_state = 2;
  } else {
    Hide();
  }
  if (m_slideMode == SlideIn || m_slideMode == SlideOut) ApplySlide();
}
