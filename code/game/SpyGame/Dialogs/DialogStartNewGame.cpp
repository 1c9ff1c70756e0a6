/*
 * Runs the new-game question whose two start buttons also pick the game mode, and draws a blinking
 * glow over whichever of them is highlighted. Init binds the window and gives each start button
 * two handlers: Click writes the profile's carefree flag and then sets the Start result, and
 * EndRender draws the glow. Update advances the blink phase, GlowAlpha turns it into the alpha
 * that DrawHighlight uses, so the glow only animates while Update keeps being called.
 */
#include "game/SpyGame/Dialogs/DialogStartNewGame.h"

#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_eventSet.h"
#include "ox2k/gui/a_widget.h"

namespace {

constexpr const char* kClassName = "CDialogStartNewGame";
// The button picture holds five equal frames stacked vertically; the glow is the fifth.
constexpr int kFrames = 5;
constexpr int kGlowFrame = 4;

// Without an application or an input server the mouse counts as elsewhere, so the glow still
// draws. The mouse coordinates are narrowed to int16_t for the rectangle test.
bool mouseOver(const GUI::Widget* widget) {
  aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  if (!input) return false;
  int x = 0, y = 0;
  input->getMousePos(x, y);
  return widget->GetScreenRect().Contains(int16_t(x), int16_t(y));
}

}  // namespace

CDialogStartNewGame::~CDialogStartNewGame() = default;

void CDialogStartNewGame::Init() {
  // Only a dialog still in state 0 binds, so a repeated Init neither rebinds nor subscribes the
  // handlers a second time.
  if (m_state != 0) return;
  BindWindow(kClassName, "StartNewGame");
  m_text = FindControl("text");
  if (GUI::Widget* no = FindControl("No")) SubscribeWidget(no, "Click", No);
  m_timed = FindControl("Timed");
  m_carefree = FindControl("Carefree");
  // The glow is drawn after the button: its "EndRender" must fire.
  if (m_timed) {
    m_timed->SetNotifyRender(true);
    SubscribeWidgetHandler(m_timed, "Click", GUI::MemberBinder(this, &CDialogStartNewGame::OnTimed));
    SubscribeWidgetHandler(m_timed, "EndRender", GUI::MemberBinder(this, &CDialogStartNewGame::OnTimedEndRender));
  }
  if (m_carefree) {
    m_carefree->SetNotifyRender(true);
    SubscribeWidgetHandler(m_carefree, "Click", GUI::MemberBinder(this, &CDialogStartNewGame::OnCarefree));
    SubscribeWidgetHandler(m_carefree, "EndRender",
                           GUI::MemberBinder(this, &CDialogStartNewGame::OnCarefreeEndRender));
  }
  // The base Init runs after all subscriptions, and only on the first pass.
  CDialogBase::Init();
}

void CDialogStartNewGame::Update(float dt) {
  if (!IsVisible()) return;
  m_phase += BlinkSpeed * dt;
  // The phase restarts at 0 rather than wrapping, so any overshoot is dropped: 1.96 plus 0.07 (dt
  // 0.1) gives 2.03, which becomes 0.
  if (m_phase >= BlinkPeriod) m_phase = 0.0f;
}

void CDialogStartNewGame::SetText(const std::string& textId, const std::string& group) {
  ShowTextOn(m_text, textId, group);
}

void CDialogStartNewGame::SetHighlight(bool timed, bool carefree) {
  m_timedHighlighted = timed;
  m_carefreeHighlighted = carefree;
}

void CDialogStartNewGame::ShowTextOn(GUI::Widget* textWidget, const std::string& textId, const std::string& group) {
  if (textWidget) textWidget->SetText(LookupText(textId, group, false));
}

uint8_t CDialogStartNewGame::GlowAlpha(float phase) {
  // The level rises and then falls: phase 0.5 gives level 0.5 and alpha 127, phase 1.5 gives 2 −
  // 1.5 = 0.5 and also 127, and phase 1 gives 255. The clamps cover phases outside 0 to 2.
  const float level = phase < 1.0f ? phase : BlinkPeriod - phase;
  if (level <= 0.0f) return 0;
  if (level >= 1.0f) return 255;
  return uint8_t(level * 255.0f);
}

bool CDialogStartNewGame::OnTimed(GUI::EventArgs&) {
  // The mode is written before SetResult, so the flag is already set when the result is recorded.
  Profile::Current().carefree = false;
  SetResult(Start);
  return true;
}

bool CDialogStartNewGame::OnCarefree(GUI::EventArgs&) {
  Profile::Current().carefree = true;
  SetResult(Start);
  return true;
}

bool CDialogStartNewGame::OnTimedEndRender(GUI::EventArgs&) {
  if (m_timedHighlighted) DrawHighlight(m_timed);
  return true;
}

bool CDialogStartNewGame::OnCarefreeEndRender(GUI::EventArgs&) {
  if (m_carefreeHighlighted) DrawHighlight(m_carefree);
  return true;
}

// Draws nothing for a null or disabled button, a button under the mouse, a missing image manager,
// an empty "image" property or an image the manager does not have.
void CDialogStartNewGame::DrawHighlight(GUI::Widget* button) const {
  if (!button || !button->IsEnabled() || mouseOver(button)) return;
  const CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  const std::string name = button->Get("image");
  if (!images || name.empty() || !images->HasImage(name)) return;
  const aImage* image = images->GetImage(name);
  // Integer division: a picture 100 pixels high gives 20-pixel frames, so the source strip runs
  // from y 80 to 100. Any remainder rows are ignored.
  const int frameHeight = image->getHeight() / kFrames;
  const aRect source(0, int16_t(kGlowFrame * frameHeight), image->getWidth(), uint16_t(frameHeight));
  const aRect at = button->GetScreenRect();
  // The alpha goes into the top byte and the low 24 bits are all set, so only the transparency
  // changes as the glow blinks.
  const uint32_t color = uint32_t(GlowAlpha(m_phase)) << 24 | 0xFFFFFFu;
  image->draw(float(at.x), float(at.y), &source, color);
}
