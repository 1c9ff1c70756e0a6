/*
 * The main menu's lifecycle and drawing: the constructor leaves the state at 3, LoadAmbientSounds
 * queues the ambient set and moves it to 0, and only then Init binds the window, subscribes the
 * buttons, loads both particle layers and marks the menu initialised. Show and Hide start and stop
 * the ambient sounds around the base calls, and Update advances particles and sounds each frame.
 * The EndRender handlers of "Background" and "Foreground" draw the layers, and the hover handlers
 * start and stop the shared sparkles over the button under the mouse.
 */
#include "game/SpyGame/Dialogs/DialogMainMenu.h"

#include "game/resources/ResManager.h"
#include "game/player/GameIni.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_codepage.h"
#include "platform/url.h"

CDialogMainMenu::CDialogMainMenu() { m_state = 3; }

CDialogMainMenu::~CDialogMainMenu() = default;

void CDialogMainMenu::LoadAmbientSounds() {
  // Init accepts only state 0, so this call must come first or the menu is never bound.
  if (m_state != 3) return;
  const CGameIni* gameIni = CGameIni::getSingleton();
  CResManager* res = CResManager::getSingleton();
  // The set is queued only with ambient sounds enabled, a resource manager and an existing set
  // file; the state becomes 0 regardless.
  if (gameIni && gameIni->Ambient && res && file_exists(kAmbientSet))
    m_ambient.CreateResLoadingLists(kAmbientSet, kAmbientSounds, res->GetSoundManager());
  m_state = 0;
}

void CDialogMainMenu::Init() {
  if (m_state != 0) return;
  GUI::Widget* window = BindWindow("CDialogMainMenu", kWindowName);
  if (window) {
    // One table gives each control its result id and its field, so a single loop does lookups and
    // click subscriptions; a missing control stays null and gets no subscription.
    struct Button {
      const char* name;
      int32_t id;
      GUI::Widget** field;
    };
    const Button buttons[] = {
        {"Play", Play, &m_play},
        {"Options", Options, &m_options},
        {"Help", Help, &m_help},
        {"Credits", Credits, &m_credits},
        {"Exit", Exit, &m_exit},
        {"ChangeProfile", ChangeProfile, &m_changeProfile},
        {"RecordsTable", RecordsTable, &m_recordsTable},
        {"MoreGames", MoreGames, &m_moreGamesButton},
    };
    for (const Button& button : buttons) {
      *button.field = FindControl(button.name);
      if (*button.field) SubscribeWidget(*button.field, "Click", button.id);
    }
    m_userName = FindControl("UserName");
    m_background = FindControl("Background");
    m_foreground = FindControl("Foreground");

    m_menuButtons.clear();
    // MoreGames is left out, so it gets no sparkles and ShowButtons handles it on its own.
    for (GUI::Widget* button : {m_play, m_options, m_help, m_credits, m_changeProfile, m_exit, m_recordsTable}) {
      if (!button) continue;
      m_menuButtons.push_back(button);
      SubscribeWidgetHandler(button, "MouseEnter", GUI::MemberBinder(this, &CDialogMainMenu::OnButtonMouseEnter));
      SubscribeWidgetHandler(button, "MouseLeave", GUI::MemberBinder(this, &CDialogMainMenu::OnButtonMouseLeave));
    }
    if (m_background) {
      m_background->SetNotifyRender(true);
      // Render notification is switched on so that EndRender is raised after the widget draws; the
      // back layer then lands over the background but under the buttons.
      SubscribeWidgetHandler(m_background, "EndRender",
                             GUI::MemberBinder(this, &CDialogMainMenu::OnBackgroundEndRender));
    }
    if (m_foreground) {
      m_foreground->SetNotifyRender(true);
      SubscribeWidgetHandler(m_foreground, "EndRender",
                             GUI::MemberBinder(this, &CDialogMainMenu::OnForegroundEndRender));
    }
  }

  // The particle layers and ambient sounds load even when the window is missing.
  CResManager* res = CResManager::getSingleton();
  aImageManager* images = res ? res->GetImageManager() : nullptr;
  m_backLayer.Load(kBackParticles, images, "particles", true);
  m_coverLayer.Load(kCoverParticles, images, "particles", true);
  const aRect position = GetPosition();
  m_backLayer.MoveTo(float(position.x), float(position.y));
  m_coverLayer.MoveTo(float(position.x), float(position.y));
  // Advancing by kBackLead (8 s) makes the layer already flowing when it is first drawn.
  m_backLayer.Update(kBackLead);
  m_hover = res ? res->GetParticle(kHoverParticle, "") : nullptr;
  m_ambient.CreateSounds();
  m_initialised = true;
  CDialogBase::Init();
}

void CDialogMainMenu::Show() {
  if (!m_initialised) return;
  m_ambient.Start();
  CDialogBase::Show();
}

void CDialogMainMenu::Hide() {
  if (!m_initialised) return;
  m_ambient.Stop();
  CDialogBase::Hide();
}

void CDialogMainMenu::Update(float dt) {
  m_backLayer.Update(dt);
  m_coverLayer.Update(dt);
  if (m_hover) m_hover->update(dt);
  m_ambient.Update(dt);
}

void CDialogMainMenu::ShowButtons(bool show) {
  for (GUI::Widget* button : m_menuButtons) button->SetVisible(show);
  if (GUI::Widget* logo = FindControl("GameLogo")) logo->SetVisible(show);
  // ShowButtons(true) with more games not allowed keeps "MoreGames" hidden.
  if (m_moreGamesButton) m_moreGamesButton->SetVisible(show && m_moreGames);
  ShowWelcome(show);
}

void CDialogMainMenu::ShowWelcome(bool show) {
  if (GUI::Widget* welcome = FindControl("Welcome")) welcome->SetVisible(show);
}

void CDialogMainMenu::SetMoreGamesVisible(bool visible) {
  m_moreGames = visible;
  if (m_moreGamesButton) m_moreGamesButton->SetVisible(visible);
}

void CDialogMainMenu::SetUserName(const std::string& name) {
  if (m_userName) m_userName->SetText(string_cp1251ToWide(name));
}

void CDialogMainMenu::OpenMoreGames(const std::string& target) {
  // An empty target skips both checks; anything that is not a web address is only logged.
  if (!target.empty()) {
    if (!plat::isWebAddress(target))
      a_log("CDialogMainMenu::OpenMoreGames. Not a web address, not opened: '%s'", target.c_str());
    else if (!plat::openUrl(target))
      a_log("CDialogMainMenu::OpenMoreGames. Cannot open '%s'", target.c_str());
  }
  // The state changes whether or not anything opened, so the MoreGames result is not read again
  // next frame.
  if (m_initialised) m_state = StateShown;
}

bool CDialogMainMenu::OnButtonMouseEnter(GUI::EventArgs& args) {
  auto* widgetArgs = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  // No sparkles without the hover system or a widget in the event arguments.
  if (!m_hover || !widgetArgs || !widgetArgs->widget) return false;
  // The button's rectangle on the screen: the same as its area while the window sits at the origin.
  const aRect area = widgetArgs->widget->GetScreenRect();
  // A button at (100, 200) sized 80 by 40 gives an emitter of 40 by 20 started at (140, 220).
  m_hover->setEmitterSize(area.width / 2.0f, area.height / 2.0f);
  m_hover->startAt(area.x + area.width / 2.0f, area.y + area.height / 2.0f);
  return false;
}

bool CDialogMainMenu::OnButtonMouseLeave(GUI::EventArgs&) {
  if (m_hover) m_hover->stop();
  return false;
}

bool CDialogMainMenu::OnBackgroundEndRender(GUI::EventArgs&) {
  m_backLayer.Render();
  return false;
}

bool CDialogMainMenu::OnForegroundEndRender(GUI::EventArgs&) {
  // The cover layer is drawn first, so the sparkles appear on top of it.
  m_coverLayer.Render();
  if (m_hover) m_hover->render();
  return false;
}
