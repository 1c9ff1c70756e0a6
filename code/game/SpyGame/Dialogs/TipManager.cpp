#include "game/SpyGame/Dialogs/TipManager.h"

#include <algorithm>

#include <cmath>
#include <utility>

#include "game/SpyGame/Dialogs/DialogBase.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/gui/a_window.h"
#include "ox2k/sound/a_sound.h"

namespace {

// The point that splits the screen into the balloon's quadrants.
constexpr int32_t QuadrantX = 512;
constexpr int32_t QuadrantY = 384;

bool showTipsSetting() { return Profile::Current().showTips; }

// The rectangle moved the least so that it lies inside the bounds (its left and top edges on theirs
// when it is larger); unchanged for empty bounds.
aRect fitInside(const aRect& r, const aRect& bounds) {
  if (bounds.width == 0 || bounds.height == 0) return r;
  const int x = std::max(bounds.left(), std::min(int(r.x), bounds.right() - int(r.width)));
  const int y = std::max(bounds.top(), std::min(int(r.y), bounds.bottom() - int(r.height)));
  return aRect(static_cast<int16_t>(x), static_cast<int16_t>(y), r.width, r.height);
}

}  // namespace

CTipManager::CTipManager() : aSerializeEntity("<TipManager>", 0) {}

CTipManager::~CTipManager() { ReleaseWindow(); }

void CTipManager::Init(const std::string& path) {
  // Reading the tips again binds the window afresh: the balloon up goes, and the handlers of the last
  // binding are dropped, so that a click still reaches the manager once (the don't-show box would
  // otherwise toggle the setting once per reading). After a reload of the GUI the old window has gone
  // with its tree: it is forgotten before the balloon is hidden, so nothing is written into it.
  if (!BoundToCurrentGui()) m_window = Window();
  HideBalloon();
  ReleaseWindow();
  m_path = path;
  const CResManager* rm = CResManager::getSingleton();
  m_showSound = rm ? rm->FindSound("show_tip") : nullptr;
  BindWindow();
  ReadTips(path);
}

bool CTipManager::BoundToCurrentGui() const {
  const GUI::Server* server = GUI::Server::getSingleton();
  return server && server->GetRootWidget() == m_root;
}

void CTipManager::ReleaseWindow() {
  // Widgets of another root have gone with their GUI and took the connections along.
  if (BoundToCurrentGui())
    for (const GUI::EventConnection& connection : m_connections)
      if (connection.event) connection.event->Unsubscribe(connection.subscriber);
  m_connections.clear();
  m_window = Window();
  m_windowMissing = false;
}

void CTipManager::BindWindow() {
  const GUI::Server* server = GUI::Server::getSingleton();
  m_root = server ? server->GetRootWidget() : nullptr;
  if (!m_root) return;
  const char* owner = "CTipManager";
  Window w;
  w.window = FindNamedWidget(m_root, "ToolTip", true, owner);
  if (w.window) {
    w.balloon = FindNamedWidget(w.window, "balloon", true, owner);
    w.close = FindNamedWidget(w.window, "close", true, owner);
    w.dontShow = FindNamedWidget(w.window, "dont_show", true, owner);
    w.text = FindNamedWidget(w.window, "text", true, owner);
    if (w.dontShow) w.tick = FindNamedWidget(w.dontShow, "dont_show_auto_check", true, owner);
  }
  if (!w.balloon || !w.close || !w.dontShow || !w.text || !w.tick) {
    m_windowMissing = true;
    return;
  }
  m_window = w;
  ApplyPresses();
  for (GUI::Widget* widget : {w.window, w.balloon, w.close})
    m_connections.push_back(widget->SubscribeEvent("Click", GUI::MemberBinder(this, &CTipManager::OnClickEvent)));
  m_connections.push_back(w.dontShow->SubscribeEvent("Click", GUI::MemberBinder(this, &CTipManager::OnDontShowEvent)));
  for (int i = 0; i < 4; ++i) m_styles[i] = server->GetStyle("tip_style" + std::to_string(i));
  // The template is the balloon as the script laid it out: once a balloon has been shown its widgets
  // hold that tip's layout, so reading the tips again keeps the template taken from the same balloon
  // (else each reading would take the last balloon's size and grow it).
  if (w.balloon == m_templateBalloon) return;
  m_templateBalloon = w.balloon;
  Template& t = m_template;
  t.anchorOffset = w.balloon->GetAreaRect().x;
  t.topOffset = w.balloon->GetAreaRect().y;
  t.defaultWidth = w.balloon->GetAreaRect().width;
  t.minHeight = w.balloon->GetAreaRect().height;
  t.textMargin = w.text->GetAreaRect().y;
  t.boxGap = w.dontShow->GetAreaRect().y;
  t.boxHeight = w.dontShow->GetAreaRect().height;
  t.dontShowRight = w.dontShow->GetAreaRect().x + w.dontShow->GetAreaRect().width;
  t.closeX = w.close->GetAreaRect().x;
  t.closeWidth = w.close->GetAreaRect().width;
}

bool CTipManager::ReadTips(const std::string& path) {
  aApplication* app = aApplication::get();
  if (!app || !app->fileServer().fileExists(path, true)) return false;
  aOptionsFile ini(path);
  // A file without its [General] section is told once, by name; both times are then 0.
  if (ini.SetSection("General")) {
    m_fadeTime = std::strtof(ini.GetSectionValue("General", "FadeTime").c_str(), nullptr);
    m_closeAnywhereTime = std::strtof(ini.GetSectionValue("General", "CloseAnywhereTime").c_str(), nullptr);
  } else {
    a_log("CTipManager: no [General] section in %s", path.c_str());
    m_fadeTime = m_closeAnywhereTime = 0.0f;
  }
  const int32_t screenWidth = m_root ? m_root->GetAreaRect().width : 0;
  ini.First();
  if (ini.IsEnd()) return true;
  for (ini.Next(); !ini.IsEnd(); ini.Next()) {
    TipRecord& tip = AddTip(ini.GetSectionName());
    if (ini.HasKey("Quarter")) tip.quarter = ini.GetInt("Quarter", tip.quarter);
    if (ini.HasKey("TimesPerLevel")) tip.timesPerLevel = ini.GetInt("TimesPerLevel", tip.timesPerLevel);
    if (ini.HasKey("LevelsCount")) tip.levelsCount = ini.GetInt("LevelsCount", tip.levelsCount);
    tip.x = ini.GetInt("X", 0);
    tip.y = ini.GetInt("Y", 0);
    tip.width = ini.GetInt("Width", m_template.defaultWidth);
    // A width of no positive size takes the template's; one wider than the screen is cut to it.
    if (tip.width <= 0) tip.width = m_template.defaultWidth;
    if (screenWidth > 0) tip.width = std::min(tip.width, screenWidth);
  }
  return true;
}

TipRecord& CTipManager::AddTip(const std::string& name) {
  auto [it, created] = m_tips.try_emplace(name);
  if (created) {
    it->second.name = name;
    it->second.width = m_template.defaultWidth;
  }
  return it->second;
}

TipRecord* CTipManager::FindTip(const std::string& name) {
  const auto it = m_tips.find(name);
  if (it == m_tips.end()) {
    // The tip events ask every frame: each missing name is reported once.
    if (m_reportedMissing.first(name)) a_log("CTipManager::FindTip - tip '%s' not defined", name.c_str());
    return nullptr;
  }
  return &it->second;
}

bool CTipManager::ShowTip(const std::string& name, int32_t x, int32_t y, const std::wstring& text) {
  TipRecord* tip = FindTip(name);
  if (!tip) return false;
  if (tip->levelsLeft == 0 || tip->showsLeft == 0) return false;
  --tip->showsLeft;
  if (!tip->enabled || !showTipsSetting() || m_windowMissing) return false;
  ShowBalloon(*tip, x, y, true, text);
  return true;
}

void CTipManager::ShowBalloon(TipRecord& tip, int32_t x, int32_t y, bool withButtons, const std::wstring& text) {
  m_current = &tip;
  TipBalloon& b = m_balloon;
  const int32_t anchorX = x == -1 ? tip.x : x;
  const int32_t anchorY = y == -1 ? tip.y : y;
  // The quadrant follows the resolved anchor, so a tip placed by its own X and Y faces the screen.
  b.quadrant = tip.quarter != -1 ? tip.quarter : (anchorX >= QuadrantX ? 1 : 0) | (anchorY > QuadrantY ? 2 : 0);
  const int32_t width = tip.width;
  if (!text.empty()) {
    b.text = text;
  } else {
    const CResManager* rm = CResManager::getSingleton();
    b.text = rm ? rm->GetString("tip." + tip.name) : std::wstring();
  }
  const Template& t = m_template;
  const int32_t textHeight = static_cast<int32_t>(LayOutText(b.text, width - 2 * t.textMargin, tip.formatting) + 0.5f);
  // A balloon narrower than the template keeps its close button inside: at the template's margin from
  // the right edge, on a row of its own below the don't-show box when the two would overlap.
  constexpr int32_t RowGap = 4;
  b.closeX = std::min(t.closeX, width - (t.defaultWidth - t.closeX - t.closeWidth) - t.closeWidth);
  const bool closeBelow = withButtons && b.closeX < t.dontShowRight;
  int32_t extra = withButtons ? t.boxHeight + t.boxGap : t.boxGap / 2;
  if (closeBelow) extra += t.boxHeight + RowGap;
  const int32_t height = std::max(t.minHeight, textHeight + 2 * t.textMargin + t.topOffset + extra);
  const int32_t left = (b.quadrant & 1) ? anchorX + t.anchorOffset - width : anchorX - t.anchorOffset;
  const int32_t top = (b.quadrant & 2) ? anchorY - height : anchorY;
  // Wherever it opens, the whole balloon is on the screen.
  const aRect screen = m_root && BoundToCurrentGui() ? m_root->GetAreaRect() : aRect();
  b.area = fitInside(PlaceClear(aRect(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                      static_cast<uint16_t>(width), static_cast<uint16_t>(height))),
                     screen);
  b.textY = (b.quadrant & 2) ? t.textMargin : t.textMargin + t.topOffset;
  b.boxY = b.textY + t.boxGap + textHeight;
  b.closeY = closeBelow ? b.boxY + t.boxHeight + RowGap : b.boxY;
  b.tickShown = false;
  b.withButtons = withButtons;
  b.alpha = 0.0f;
  ApplyBalloon();
  m_time = 0.0f;
  SetModal(false);
  if (m_window.window) {
    m_window.window->SetVisible(true);
    m_window.window->MoveToFront();
  }
  if (m_showSound) m_showSound->Play(false, false);
}

void CTipManager::SetKeepClear(const aRect& area, std::vector<aRect> things) {
  m_clearArea = area;
  m_keepClear = std::move(things);
}

aRect CTipManager::PlaceClear(const aRect& balloon) const {
  const aRect& area = m_clearArea;
  if (area.width == 0 || area.height == 0) return balloon;
  const int w = balloon.width, h = balloon.height;
  const auto clear = [&](int x, int y) {
    if (x < area.left() || y < area.top() || x + w > area.right() || y + h > area.bottom()) return false;
    const aRect r(static_cast<int16_t>(x), static_cast<int16_t>(y), balloon.width, balloon.height);
    for (const aRect& thing : m_keepClear) {
      const aRect common = r.Intersect(thing);
      if (common.width > 0 && common.height > 0) return false;
    }
    return true;
  };
  if (clear(balloon.x, balloon.y)) return balloon;
  // The nearest clear place, looked for on a grid of a few pixels.
  constexpr int Step = 4;
  bool found = false;
  int bestX = 0, bestY = 0;
  long long bestDistance = 0;
  for (int y = area.top(); y + h <= area.bottom(); y += Step) {
    for (int x = area.left(); x + w <= area.right(); x += Step) {
      const long long dx = x - balloon.x, dy = y - balloon.y;
      const long long distance = dx * dx + dy * dy;
      if ((found && distance >= bestDistance) || !clear(x, y)) continue;
      found = true;
      bestX = x;
      bestY = y;
      bestDistance = distance;
    }
  }
  if (!found) return fitInside(balloon, area);  // nothing is clear: still where balloons may open
  return aRect(static_cast<int16_t>(bestX), static_cast<int16_t>(bestY), balloon.width, balloon.height);
}

float CTipManager::LayOutText(const std::wstring& text, int32_t width, int32_t formatting) {
  auto* widget = dynamic_cast<GUI::StaticText*>(m_window.text);
  if (!widget) return 0.0f;
  widget->SetHorzFormatting(formatting);
  widget->SetSize(width, 10000);
  widget->SetText(text);
  widget->Layout();
  return widget->GetTextHeight();
}

void CTipManager::ApplyBalloon() {
  const Window& w = m_window;
  if (!w.window) return;
  const TipBalloon& b = m_balloon;
  w.balloon->SetAreaRect(b.area);
  w.balloon->SetAlpha(b.alpha);
  if (auto* balloon = dynamic_cast<GUI::Window*>(w.balloon)) {
    GUI::Style* style = m_styles[b.quadrant & 3];
    if (style) balloon->SetStyles(style, style, style);
  }
  const aRect text = w.text->GetAreaRect();
  const int32_t textHeight = b.boxY - b.textY - m_template.boxGap;
  w.text->SetAreaRect(aRect(text.x, static_cast<int16_t>(b.textY), text.width, static_cast<uint16_t>(textHeight)));
  w.dontShow->SetPosition(w.dontShow->GetAreaRect().x, b.boxY);
  w.close->SetPosition(b.closeX, b.closeY);
  w.dontShow->SetVisible(b.withButtons);
  w.close->SetVisible(b.withButtons);
  w.tick->SetVisible(b.tickShown);
}

void CTipManager::SetModal(bool modal) {
  m_modal = modal;
  if (!modal) m_holding = false;
  ApplyPresses();
}

void CTipManager::ApplyPresses() {
  m_takesPresses = m_modal && (m_holding || (m_time >= 0.0f && m_time >= m_fadeTime));
  if (!m_window.window) return;
  m_window.window->SetHitThrough(!m_takesPresses);
  // A modal balloon not yet fully shown (or going before it was) lets every press through to what lies
  // beneath; the parts of any other balloon take the presses on them.
  const bool passAll = m_modal && !m_takesPresses;
  for (GUI::Widget* part : {m_window.balloon, m_window.text, m_window.close, m_window.dontShow, m_window.tick})
    part->SetHitThrough(passAll);
}

bool CTipManager::PressHeldBeneath() const {
  const GUI::Server* gui = GUI::Server::getSingleton();
  if (!gui || !m_window.window || gui->GetPressedButton() == GUI::Server::ButtonNone) return false;
  for (const GUI::Widget* widget = gui->GetPressWidget(); widget; widget = widget->GetParent())
    if (widget == m_window.window) return false;
  return true;
}

bool CTipManager::PressedBeside() const {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  const GUI::Server* gui = GUI::Server::getSingleton();
  if (!input || !gui) return false;
  return input->getButtonState(0) == aInputServer::Pressed && gui->GetPressedButton() == GUI::Server::ButtonLeft &&
         PressHeldBeneath();
}

bool CTipManager::OnClickEvent(GUI::EventArgs& args) {
  const auto* widgetArgs = dynamic_cast<GUI::WidgetEventArgs*>(&args);
  OnClick(widgetArgs && widgetArgs->widget == m_window.close && m_window.close);
  return true;
}

bool CTipManager::OnDontShowEvent(GUI::EventArgs&) {
  OnDontShowClicked();
  return true;
}

void CTipManager::Update(float dt) {
  if (!m_current) return;
  // A modal balloon's window has taken the press itself and reports its click.
  if (!m_modal && PressedBeside()) {
    OnClick(false);
    if (!m_current) return;
  }
  // The window of a fully shown modal balloon took presses already when the GUI saw this update's input,
  // so the GUI has found it under the mouse: from now on a press is the balloon's, unless the player
  // still holds one that went beneath while it appeared (the rest of that click is the player's too).
  if (m_modal && !m_holding && m_takesPresses && m_time >= 0.0f && !PressHeldBeneath()) m_holding = true;
  if (m_time < 0.0f) {
    m_time += dt;
    if (m_time >= 0.0f) {
      HideBalloon();
    } else {
      m_balloon.alpha = m_fadeTime > 0.0f ? -m_time / m_fadeTime : 0.0f;
      if (m_window.balloon) m_window.balloon->SetAlpha(m_balloon.alpha);
    }
    return;
  }
  m_balloon.alpha = m_time < m_fadeTime ? m_time / m_fadeTime : 1.0f;
  if (m_window.balloon) m_window.balloon->SetAlpha(m_balloon.alpha);
  if (m_time < m_fadeTime + m_closeAnywhereTime) m_time += dt;
  ApplyPresses();
}

void CTipManager::HideBalloon() {
  if (!m_current) return;
  m_current = nullptr;
  m_balloon.alpha = 0.0f;
  SetModal(false);
  if (m_window.window) m_window.window->SetVisible(false);
}

void CTipManager::Hide() {
  HideBalloon();
  for (auto& [name, tip] : m_tips) {
    if (tip.showsLeft == tip.timesPerLevel) continue;
    tip.showsLeft = tip.timesPerLevel;
    --tip.levelsLeft;
  }
}

void CTipManager::ResetLevelCounters(bool newGame) {
  for (auto& [name, tip] : m_tips) {
    tip.showsLeft = tip.timesPerLevel;
    if (newGame) {
      tip.levelsLeft = tip.levelsCount;
      tip.enabled = 1;
    }
  }
}

void CTipManager::StartFadeOut() {
  // Without a fade time there is nothing to fade: the balloon goes at once (a fade-out of zero length
  // would otherwise never end).
  if (m_fadeTime <= 0.0f) {
    HideBalloon();
    return;
  }
  m_time = m_time >= m_fadeTime ? -m_fadeTime : -m_time;
  ApplyPresses();
}

void CTipManager::Close() {
  if (!m_current || m_time < 0.0f) return;
  m_holding = false;
  // Not yet begun to show: nothing to fade.
  if (m_time == 0.0f) {
    HideBalloon();
    return;
  }
  StartFadeOut();
}

void CTipManager::OnClick(bool closeButton) {
  if (!m_current) return;
  if (closeButton && m_time > 0.0f) {
    StartFadeOut();
    return;
  }
  const float closeAt = m_fadeTime + (m_balloon.withButtons ? m_closeAnywhereTime : 0.0f);
  if (m_time >= closeAt) StartFadeOut();
}

void CTipManager::OnDontShowClicked() {
  if (!m_current || m_time <= 0.0f) return;
  bool& setting = Profile::Current().showTips;
  setting = !setting;
  m_balloon.tickShown = !setting;
  if (m_window.tick) m_window.tick->SetVisible(m_balloon.tickShown);
}

void CTipManager::SerializeTip(aSerialize::aSerializeUnit& parent, TipRecord& tip) {
  auto unit = parent.beginObject(tip.name, tip.enabled);
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeValue(*unit, tip.enabled);
  aSerialize::serializeValue(*unit, tip.showsLeft);
  aSerialize::serializeValue(*unit, tip.levelsLeft);
  unit->endOperation();
}

void CTipManager::Serialize(aSerialize::aSerializeUnit& unit, uint8_t) {
  uint32_t count = static_cast<uint32_t>(m_tips.size());
  // Each saved tip holds at least its name's size value.
  unit.serializeCount(count, 2);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) {
    for (auto& [name, tip] : m_tips) {
      std::string key = name;
      aSerialize::serializeStdString(unit, key);
      SerializeTip(unit, tip);
    }
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    aSerialize::serializeStdString(unit, name);
    const auto it = m_tips.find(name);
    if (it != m_tips.end()) {
      SerializeTip(unit, it->second);
    } else {
      // A tip the current data no longer defines: read and dropped.
      TipRecord scratch;
      scratch.name = name;
      SerializeTip(unit, scratch);
    }
  }
}
