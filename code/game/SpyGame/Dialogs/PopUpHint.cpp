/*
 * Drives the tooltip through states 0 (not initialised), 1 (hidden) and 2 (shown). Init binds the
 * "Hint" window and its "text", keeping the window's scripted size. Update, once a frame, measures
 * how long the mouse has rested and fades or hides a shown hint. Otherwise it asks ShouldShow and
 * looks up "hint." plus the hovered widget's name before ShowAt sizes and places the window. The
 * last-shown point, set by ShowAt and PutAway, keeps a hint from coming back until the mouse
 * moves. Hide, PutAway and ShowAt do nothing until Init has run.
 */
#include "game/SpyGame/Dialogs/PopUpHint.h"

#include <algorithm>
#include <cmath>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/sound/a_sound.h"

namespace {

aInputServer* inputServer() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}

// Pressed and any state ordered above it count as down.
bool isDown(const aInputServer& input, int button) { return input.getButtonState(button) >= aInputServer::Pressed; }

// The game screen's size; the GUI root's (which covers the screen) without a graph server.
void screenSize(const GUI::Widget* root, int32_t& width, int32_t& height) {
  aApplication* app = aApplication::get();
  const aGraphServer* graph = app ? app->graphServer() : nullptr;
  if (graph) {
    width = graph->screenWidth();
    height = graph->screenHeight();
  } else if (root) {
    width = root->GetAreaRect().width;
    height = root->GetAreaRect().height;
  } else {
    width = height = 0;
  }
}

}  // namespace

CPopUpHint::CPopUpHint() = default;

CPopUpHint::~CPopUpHint() {
  // The scripted size is restored only while the GUI root of Init is still current; otherwise the
  // window went with the old tree.
  if (m_state == 0 || !m_window) return;
  const GUI::Server* server = GUI::Server::getSingleton();
  if (server && server->GetRootWidget() == m_root) m_window->SetSize(m_scriptedWidth, m_scriptedHeight);
}

bool CPopUpHint::IsVisible() const { return m_window && m_window->IsVisible(true); }

void CPopUpHint::Init() {
  GUI::Server* server = GUI::Server::getSingleton();
  GUI::Widget* root = server ? server->GetRootWidget() : nullptr;
  m_root = root;
  m_window = root ? root->GetChild("Hint", true) : nullptr;
  m_text = m_window ? m_window->GetChild("text", true) : nullptr;
  if (!m_window) {
    a_log("CPopUpHint: window 'Hint' not found");
    // Noted only when a GUI root exists; without a GUI server the miss is just logged.
    if (server && root) server->NoteMissingWindow("Hint", "CPopUpHint");
  } else if (!m_text) {
    a_log("CPopUpHint: control 'text' not found");
  }
  // Read before any ShowAt resizes the window: it is the minimum width later and the size restored
  // on destruction.
  if (m_window) {
    m_scriptedWidth = m_window->GetAreaRect().width;
    m_scriptedHeight = m_window->GetAreaRect().height;
    m_window->SetVisible(false);
  }
  CResManager* rm = CResManager::getSingleton();
  m_showSound = rm ? rm->FindSound("show_hint") : nullptr;
  m_hoverTime = 0.0f;
  // State 1 even without the window; ShowAt then returns early.
  m_state = 1;
}

void CPopUpHint::Hide() {
  if (m_state == 0) return;
  if (m_window) m_window->SetVisible(false);
  m_hoverTime = 0.0f;
  m_state = 1;
}

void CPopUpHint::PutAway() {
  if (m_state == 0) return;
  Hide();
  int x = m_lastMouseX, y = m_lastMouseY;
  // Without an input server the last position seen by Update is used.
  if (const aInputServer* input = inputServer()) input->getMousePos(x, y);
  // The point counts as the one where the hint last appeared: it shows again only elsewhere.
  m_lastShownX = x;
  m_lastShownY = y;
}

bool CPopUpHint::ShouldShow(int32_t x, int32_t y) const {
  // Example: 0.4 s of rest gives false; from 0.5 s on the hint may show.
  if (IsVisible() || m_hoverTime < RestSeconds) return false;
  const aInputServer* input = inputServer();
  if (input && isDown(*input, 0)) return false;
  // The same point as the last hint blocks it until the mouse has moved away.
  return x != m_lastShownX || y != m_lastShownY;
}

void CPopUpHint::ShowAt(int32_t x, int32_t y, int32_t width, const std::string& textId, const std::string& group) {
  if (m_state == 0 || !m_window || !m_text) return;
  m_lastShownX = x;
  m_lastShownY = y;

  // Example: Update asks for 300; a scripted width of 200 gives 300, one of 350 gives 350.
  const int32_t w = std::max(width, m_scriptedWidth);
  const aRect textArea = m_text->GetAreaRect();
  m_window->SetWidth(w);
  // The text's left offset becomes a margin on both sides (w 300, x 10 gives a text width of 280).
  // The height of 1000 lets the text wrap by width alone before it is measured.
  m_text->SetSize(w - 2 * textArea.x, 1000);
  m_text->SetText(CDialogBase::LookupText(textId, group, false));
  auto* staticText = dynamic_cast<GUI::StaticText*>(m_text);
  const int32_t textHeight = staticText ? int32_t(std::lround(staticText->GetTextHeight())) : 0;
  m_text->SetHeight(textHeight);
  // Example: a text height of 40 and a top offset of 8 give a window height of 56.
  const int32_t h = textHeight + 2 * textArea.y;
  m_window->SetHeight(h);

  int32_t screenW = 0, screenH = 0;
  screenSize(m_window->GetParent(), screenW, screenH);
  // Above the cursor with a 2 px gap; when that leaves the screen, below it and clamped to the
  // bottom. Example: y 30, h 56 gives a top of −28, so the top becomes 54.
  int32_t top = y - h - 2;
  if (top < 0) {
    top = y + BelowOffset;
    if (top + h > screenH) top = screenH - h;
  }
  // Centred on x, then pushed left to fit. Example: x 1000, w 300 on a 1024-wide screen gives 850,
  // then 724.
  int32_t left = std::max(0, x - w / 2);
  if (left + w > screenW) left = screenW - w;
  m_window->SetPosition(left, top);

  m_alpha = 0.0f;
  m_shownTime = 0.0f;
  m_window->SetAlpha(0.0f);
  if (m_showSound) m_showSound->Play(false, false);
  m_window->SetVisible(true);
  m_window->MoveToFront();
  if (GUI::Server* server = GUI::Server::getSingleton()) server->SetHoverWidget(nullptr);
  m_state = 2;
}

void CPopUpHint::Update(float dt) {
  const aInputServer* input = inputServer();
  if (!input) return;
  int x = 0, y = 0;
  input->getMousePos(x, y);
  // Any movement, even one pixel, starts the rest time again.
  if (x == m_lastMouseX && y == m_lastMouseY)
    m_hoverTime += dt;
  else
    m_hoverTime = 0.0f;
  m_lastMouseX = x;
  m_lastMouseY = y;
  if (input->isAnyMouseButtonPressed()) {
    PutAway();
    return;
  }

  if (IsVisible()) {
    // A hover time of 0 means the mouse moved this frame; that, or button 0 or 1 held down, hides
    // the hint. At 5 per second the hint is opaque after 0.2 s (dt 0.05 adds 0.25 a frame).
    if (m_hoverTime != 0.0f && !isDown(*input, 0) && !isDown(*input, 1)) {
      m_alpha = std::min(1.0f, m_alpha + FadeRate * dt);
      m_window->SetAlpha(m_alpha);
      m_shownTime += dt;
      if (m_shownTime >= ShownLimit) Hide();
    } else {
      Hide();
    }
    return;
  }

  // Disabling stops only these automatic hints; direct ShowAt calls still work.
  if (!m_enabled || !ShouldShow(x, y)) return;
  GUI::Server* server = GUI::Server::getSingleton();
  GUI::Widget* hover = server ? server->GetHoverWidget() : nullptr;
  if (!hover || !hover->IsVisible()) return;
  const std::string key = "hint." + hover->GetName();
  const aLocaleServer* locale = aLocaleServer::get();
  // Only widgets whose "hint.<name>" string exists get a hint.
  if (!locale || !locale->findString(key)) return;
  ShowAt(x, y, HintWidth, key, std::string());
}
