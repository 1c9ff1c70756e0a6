/*
 * The tooltip's behaviour: Init keeps the window's scripted size and the text's x offset as the
 * margin, ShowAt lays the text out at the chosen width, sizes and places the window near the point
 * and restarts the fade, and Update reads the mouse each frame and passes it to UpdateWithMouse.
 * UpdateWithMouse builds the hover time, fades the window in and hides it on a move, a button or
 * after MaxShownTime. ShouldShow reads the hover time and Hide clears it. The destructor gives the
 * window its kept size back while the GUI root is still this dialog's root.
 */
#include "game/SpyGame/Dialogs/DialogHint.h"

#include <algorithm>
#include <cmath>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/sound/a_sound.h"

namespace {

aSound* showSound() {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->FindSound("show_hint") : nullptr;
}

// Held counts as down as well as Pressed, so a button kept down from an earlier frame still closes
// the hint.
bool isDown(uint8_t state) { return state == aInputServer::Pressed || state == aInputServer::Held; }

}  // namespace

CDialogHint::~CDialogHint() {
  GUI::Widget* window = GetWindow();
  if (!window) return;
  const GUI::Server* server = GUI::Server::getSingleton();
  if (server && server->GetRootWidget() == GetGuiRoot()) window->SetSize(m_keptWidth, m_keptHeight);
}

void CDialogHint::Init() {
  if (IsInitialised()) return;
  // Without a GUI root nothing is bound, and the kept size below comes from whatever m_window
  // already holds.
  if (GUI::Widget* window = GetGuiRoot() ? BindWindow("CDialogHint", "Hint") : nullptr) {
    m_window = window->GetAreaRect();
    m_textWidget = dynamic_cast<GUI::StaticText*>(FindControl("text"));
    if (m_textWidget) m_textMargin = m_textWidget->GetAreaRect().x;
  }
  m_keptWidth = m_window.width;
  m_keptHeight = m_window.height;
  CDialogBase::Init();
}

void CDialogHint::Hide() {
  CDialogBase::Hide();
  m_hoverTime = 0.0f;
}

bool CDialogHint::ShouldShow(int32_t x, int32_t y) const {
  return !IsVisible() && m_hoverTime >= HoverDelay && (x != m_lastShownX || y != m_lastShownY);
}

void CDialogHint::ShowAt(int32_t x, int32_t y, int32_t minWidth, const std::string& textId,
                         const std::string& group) {
  m_lastShownX = x;
  m_lastShownY = y;
  // The script's width is the minimum: minWidth 150 with a kept width of 200 gives 200.
  const int32_t width = std::max<int32_t>(minWidth, m_keptWidth);
  m_text = LookupText(textId, group, false);
  // Without the window's text: one line as the script sized the window.
  int32_t textHeight = std::max<int32_t>(0, m_keptHeight - 2 * m_textMargin);
  if (m_textWidget) {
    m_textWidget->SetWidth(width - 2 * m_textMargin);
    // A tall box lets the text lay out all its lines before GetTextHeight measures them; the
    // height is then cut to the measured value.
    m_textWidget->SetHeight(1000);
    m_textWidget->SetText(m_text);
    textHeight = static_cast<int32_t>(std::lround(m_textWidget->GetTextHeight()));
    m_textWidget->SetHeight(textHeight);
  }
  // Margin 8 and text height 40 give a window 56 high.
  const int32_t height = textHeight + 2 * m_textMargin;

  const aGraphServer* graph = aGraphServer::current();
  // The hint sits 2 pixels above the point; if that leaves the screen's top it goes 24 below
  // instead: y 30 and height 56 give top -28, so top becomes 54.
  int32_t top = y - height - 2;
  if (top < 0) top = y + 24;
  // Centred on x and kept off the left edge; the right and bottom edges are then pulled inside the
  // screen when a graphics server exists.
  int32_t left = std::max(0, x - width / 2);
  if (graph) {
    if (top + height > graph->screenHeight()) top = graph->screenHeight() - height;
    if (left + width > graph->screenWidth()) left = graph->screenWidth() - width;
  }
  m_window = aRect(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(width),
                   static_cast<uint16_t>(height));
  if (GUI::Widget* window = GetWindow()) {
    window->SetAreaRect(m_window);
    window->SetAlpha(0.0f);
  }
  m_fadeAlpha = 0.0f;
  m_shownTime = 0.0f;
  if (aSound* sound = showSound()) sound->Play(false, false);
  Show();
}

void CDialogHint::Update(float dt) {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  // With no input server the last position is reused, so the mouse counts as resting and the hover
  // time keeps growing.
  int x = m_lastMouseX;
  int y = m_lastMouseY;
  bool buttonDown = false;
  if (input) {
    input->getMousePos(x, y);
    buttonDown = isDown(input->getButtonState(0)) || isDown(input->getButtonState(1));
  }
  UpdateWithMouse(dt, x, y, buttonDown);
}

void CDialogHint::UpdateWithMouse(float dt, int32_t mouseX, int32_t mouseY, bool buttonDown) {
  // Any move resets the hover time to zero, which is how ShouldShow waits for HoverDelay of
  // stillness.
  if (mouseX == m_lastMouseX && mouseY == m_lastMouseY) {
    m_hoverTime += dt;
  } else {
    m_hoverTime = 0.0f;
  }
  m_lastMouseX = mouseX;
  m_lastMouseY = mouseY;
  if (!IsVisible()) return;
  // A zero hover time means the mouse moved this frame; that or a button falls through to Hide. At
  // FadeSpeed 5 the alpha reaches 1 after 0.2 s.
  if (m_hoverTime != 0.0f && !buttonDown) {
    m_fadeAlpha = std::min(1.0f, m_fadeAlpha + FadeSpeed * dt);
    if (GUI::Widget* window = GetWindow()) window->SetAlpha(m_fadeAlpha);
    m_shownTime += dt;
    if (m_shownTime < MaxShownTime) return;
  }
  Hide();
}
