/*
 * A message window that slides up from the bottom of the screen while fading in, stays, and closes
 * on a click or slides back out when its timer runs out. SetText and SetPersonageIcon fill the
 * text and the "<name>_icon" picture, ShowMessage and ShowMessageTimed combine them with Show, and
 * Update drives the timer, the press guard and the slide through ApplySlide. OnPress and OnClose
 * work as a pair: a press in the first PressGuard seconds makes the following click close nothing.
 * Serialize saves the state, slide and text and, on loading, rebuilds the widgets and visibility
 * from them.
 */
#include "game/SpyGame/Dialogs/DialogMessage.h"

#include <algorithm>

#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_sound.h"

namespace {

// The sound "message_appear" of no group; none, without a log line, when it is not loaded.
aSound* appearSound() {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->FindSound("message_appear") : nullptr;
}

}  // namespace

CDialogMessage::~CDialogMessage() {
  GUI::Widget* window = GetWindow();
  if (!window) return;
  const GUI::Server* server = GUI::Server::getSingleton();
  if (!server || server->GetRootWidget() != GetGuiRoot()) return;
  // Show and ApplySlide move and fade the window, so it is put back at its scripted position and
  // alpha, but only while the GUI root is still this dialog's root.
  window->SetPosition(m_window.x, m_window.y);
  window->SetAlpha(m_alpha);
}

void CDialogMessage::Init() {
  if (m_state != 0) return;
  if (GUI::Widget* window = GetGuiRoot() ? BindWindow("CDialogMessage", "Message") : nullptr) {
    m_textWidget = FindControl("text");
    m_iconWidget = FindControl("PersIcon");
    // The scripted rectangle and alpha are the slide's resting target.
    m_window = window->GetAreaRect();
    m_alpha = window->GetAlpha(true);
    // The button and the whole window take both events, so a click anywhere on the message closes
    // it.
    for (GUI::Widget* target : {FindControl("Close"), window}) {
      SubscribeWidgetHandler(target, "MouseDown", GUI::MemberBinder(this, &CDialogMessage::OnPress));
      SubscribeWidgetHandler(target, "Click", GUI::MemberBinder(this, &CDialogMessage::OnClose));
    }
  }
  const aGraphServer* graph = aGraphServer::current();
  // Without a graphics server the window's bottom stands for the screen height, so the slide
  // starts where the window ends.
  m_screenHeight = graph ? graph->screenHeight() : m_window.bottom();
  m_windowY = m_window.y;
  m_windowAlpha = m_alpha;
  CDialogBase::Init();
}

bool CDialogMessage::OnPress(GUI::EventArgs&) {
  m_earlyPress = m_shownTime < PressGuard;
  return false;
}

bool CDialogMessage::OnClose(GUI::EventArgs&) {
  // The click that follows an early press is swallowed; the flag is cleared either way, so the
  // next click closes.
  if (!m_earlyPress) Hide();
  m_earlyPress = false;
  return true;
}

void CDialogMessage::Show() {
  if (m_state == 0) return;
  // The window starts at the screen's bottom edge and slides in from progress 0.
  m_windowY = m_screenHeight;
  if (GUI::Widget* window = GetWindow()) window->SetPosition(m_window.x, m_windowY);
  m_slideMode = SlideIn;
  m_slideProgress = 0.0f;
  m_shownTime = 0.0f;
  m_earlyPress = false;
  if (aSound* sound = appearSound()) sound->Play(false, false);
  CDialogBase::Show();
}

aRect CDialogMessage::GetPosition() const {
  // The current slid y, not the scripted one, so hit tests follow the moving window.
  return aRect(m_window.x, static_cast<int16_t>(m_windowY), m_window.width, m_window.height);
}

bool CDialogMessage::IsPointInside(int x, int y) const {
  if (!IsVisible()) return false;
  const aRect area = GetPosition();
  // Half-open: a point on the right or bottom edge is outside.
  return x >= area.left() && x < area.right() && y >= area.top() && y < area.bottom();
}

void CDialogMessage::SetText(const std::string& textId, const std::string& group) {
  m_textId = textId;
  m_group = group;
  const CResManager* rm = CResManager::getSingleton();
  m_text = rm ? rm->GetString(textId, group) : std::wstring();
  // Each byte of the id becomes one wide character in the fallback text.
  if (m_text.empty()) m_text = L"String '" + std::wstring(textId.begin(), textId.end()) + L"' not found!";
  if (m_textWidget) {
    m_textWidget->SetText(m_text);
    m_textWidget->UpdateSelf(0.0f);
  }
}

void CDialogMessage::SetPersonageIcon(const std::string& personageName) {
  m_iconPersonage = personageName;
  const CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  const std::string icon = personageName + "_icon";
  // The icon is kept only when the image manager has it; otherwise the picture is cleared and
  // GetImage is never reached.
  m_iconImage = images && images->HasImage(icon) ? icon : std::string();
  if (auto* picture = dynamic_cast<GUI::StaticImage*>(m_iconWidget))
    picture->SetNormalImage(m_iconImage.empty() ? nullptr : images->GetImage(icon));
}

void CDialogMessage::ShowMessage(const std::string& textId, const std::string& group) {
  // The same message already visible is left alone, so sound and slide do not restart.
  if (IsVisible() && m_textId == textId) return;
  SetText(textId, group);
  Show();
}

void CDialogMessage::ShowMessageTimed(const std::string& textId, const std::string& group, float seconds) {
  // For the same visible message only the timer restarts.
  const bool same = IsVisible() && m_textId == textId;
  if (!same) SetText(textId, group);
  m_autoCloseTime = seconds;
  m_autoCloseOn = true;
  if (!same) Show();
}

void CDialogMessage::Update(float dt) {
  // Capped at PressGuard, which is all OnPress compares against.
  m_shownTime = std::min(m_shownTime + dt, PressGuard);
  if (IsVisible() && m_autoCloseOn) {
    m_autoCloseTime -= dt;
    if (m_autoCloseTime <= 0.0f) {
      m_autoCloseOn = false;
      // The slide out starts only from rest, beginning at full progress.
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
    // At rest nothing is applied and the window stays where it is.
    return;
  }
  ApplySlide();
}

void CDialogMessage::ApplySlide() {
  m_windowAlpha = m_slideProgress;
  // Screen height 600, scripted y 400 and progress 0.5 give y 500; progress 1 gives the scripted
  // y.
  m_windowY = static_cast<int32_t>(static_cast<float>(m_screenHeight) -
                                   static_cast<float>(m_screenHeight - m_window.y) * m_slideProgress);
  if (GUI::Widget* window = GetWindow()) {
    window->SetPosition(m_window.x, m_windowY);
    window->SetAlpha(m_windowAlpha);
  }
}

void CDialogMessage::Serialize(aSerialize::aSerializeUnit& unit, uint8_t) {
  // When saving, the position and text are read back from the widget so the saved values match
  // what is shown.
  if (m_textWidget && unit.getMode() != aSerialize::aSerializeUnit::Loading) {
    m_textX = m_textWidget->GetAreaRect().x;
    m_textY = m_textWidget->GetAreaRect().y;
    m_text = m_textWidget->GetText();
  }
  // Loading reads the values in the same order as saving writes them.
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
  if (m_textWidget) {
    m_textWidget->SetPosition(m_textX, m_textY);
    m_textWidget->SetText(m_text);
    m_textWidget->UpdateSelf(0.0f);
  }
  SetPersonageIcon(m_iconPersonage);
  // The guard counts as passed after loading, so the first click closes.
  m_shownTime = PressGuard;
  m_earlyPress = false;
  const int32_t saved = m_state;
  // A saved state 2 is shown through the base alone, without a new slide or sound; any other saved
  // state hides.
  m_state = 1;  // initialised, so the base show and hide take effect
  if (saved == 2) {
    CDialogBase::Show();
  } else {
    Hide();
  }
  // A message saved mid-slide is put back at its partial position and alpha.
  if (m_slideMode == SlideIn || m_slideMode == SlideOut) ApplySlide();
}
