/*
 * Implements the dialog base: a cached GUI root, the window binding, and a map from widget name to
 * result id and connections that feeds the single state integer. Construction caches the root.
 * BindWindow finds the window and ties its drawing to state 2. SubscribeWidget routes control
 * events through OnWidgetEvent, which looks the widget's name up in the map. The destructor undoes
 * the stored connections only while the tree they were made on still belongs to the server. Free
 * helpers look up named widgets and images for dialogs that need them.
 */
#include "game/SpyGame/Dialogs/DialogBase.h"

#include "game/SpyGame/Dialogs/PopUpHint.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"

namespace {
// Overwritten by every dialog construction; GetGuiRoot returns whatever the latest construction
// saw.
GUI::Widget* s_guiRoot = nullptr;

// A window looked for under the GUI server's root and not found is one the scripts should have made:
// the server keeps it for the shell, which stops the program. A part missing inside a window is not.
void NoteMissingWindow(const GUI::Widget* parent, const std::string& name, const std::string& owner) {
  GUI::Server* server = GUI::Server::getSingleton();
  // Only a look-up directly under the server's root counts as a missing window; a miss under any
  // other parent is just logged by the caller.
  if (server && parent && parent == server->GetRootWidget()) server->NoteMissingWindow(name, owner);
}
}  // namespace

CDialogBase::CDialogBase() {
  // The root is the same widget for the server's whole life; asking at each construction keeps it from
  // outliving a server that was replaced.
  const GUI::Server* server = GUI::Server::getSingleton();
  s_guiRoot = server ? server->GetRootWidget() : nullptr;
  // Kept per dialog so the destructor can tell whether its connections' tree is still the
  // server's.
  m_root = s_guiRoot;
}

CDialogBase::~CDialogBase() {
  // The server is asked only when some entry holds connections, so a dialog that subscribed
  // nothing never looks up the singleton on destruction.
  bool treeAlive = false;
  for (const auto& [name, entry] : m_widgets)
    if (!entry.connections.empty()) {
      const GUI::Server* server = GUI::Server::getSingleton();
      // A replaced or absent server means the widgets went with their connections, so these are
      // left alone.
      treeAlive = server && server->GetRootWidget() == m_root;
      break;
    }
  for (auto& [name, entry] : m_widgets) {
    if (treeAlive)
      for (const GUI::EventConnection& connection : entry.connections)
        if (connection.event) connection.event->Unsubscribe(connection.subscriber);
    entry.connections.clear();
    entry.id = -1;
  }
  m_widgets.clear();
}

GUI::Widget* CDialogBase::GetGuiRoot() { return s_guiRoot; }

void CDialogBase::Init() {
  if (m_state != 0) return;
  // State must leave 0 before Hide, which returns early in state 0; Hide then keeps it at 1.
  m_state = 1;
  Hide();
}

void CDialogBase::Show() {
  if (m_state == 0 || m_mode == WindowMode::Missing) return;
  // A pop-up hint stays neither beside nor under a dialog that appears.
  if (!IsVisible())
    if (CPopUpHint* hint = CPopUpHint::Find()) hint->PutAway();
  // Bound windows are raised to the front and the hover widget is cleared; flag-mode dialogs only
  // set their flag. Both end in state 2.
  if (m_mode == WindowMode::Bound) {
    m_windowWidget->SetVisible(true);
    m_windowWidget->MoveToFront();
    if (GUI::Server* server = GUI::Server::getSingleton()) server->SetHoverWidget(nullptr);
  } else {
    m_visible = true;
  }
  m_state = StateShown;
}

bool CDialogBase::IsVisible() const {
  switch (m_mode) {
    case WindowMode::Bound:
      return m_windowWidget->IsVisible(true);
    case WindowMode::Missing:
      return false;
    case WindowMode::Flag:
      break;
  }
  return m_visible;
}

void CDialogBase::Hide() {
  if (m_state == 0 || m_mode == WindowMode::Missing) return;
  if (m_mode == WindowMode::Bound)
    m_windowWidget->SetVisible(false);
  else
    m_visible = false;
  // A pending result is dropped: hiding always returns the state to 1.
  m_state = 1;
}

aRect CDialogBase::GetPosition() const { return m_mode == WindowMode::Bound ? m_windowWidget->GetAreaRect() : m_window; }

void CDialogBase::SetResult(int32_t id) {
  if (m_state == 0) return;
  // Any id is accepted, including 1 or 2; on a bound window the next drawing turns it back into 2.
  m_state = id;
}

CDialogBase::WidgetEntry& CDialogBase::EntryFor(GUI::Widget* widget) {
  // operator[] creates the entry with id -1 the first time a name is seen; a later widget of the
  // same name replaces the stored pointer but shares the entry.
  WidgetEntry& entry = m_widgets[widget->GetName()];
  entry.widget = widget;
  return entry;
}

bool CDialogBase::SubscribeWidget(GUI::Widget* widget, const std::string& event, int32_t id) {
  if (!widget) return false;
  const auto found = m_widgets.find(widget->GetName());
  // An entry that so far holds only handlers (id -1) can still take an id. Example:
  // SubscribeWidget(ok, "Click", 3) then (ok, "Click", 4) leaves id 3 and one connection.
  if (found != m_widgets.end() && found->second.id != -1) return false;
  WidgetEntry& entry = EntryFor(widget);
  // The connection is stored so the destructor can unsubscribe it.
  entry.connections.push_back(widget->SubscribeEvent(event, GUI::MemberBinder(this, &CDialogBase::OnWidgetEvent)));
  entry.id = id;
  return true;
}

void CDialogBase::SubscribeWidgetHandler(GUI::Widget* widget, const std::string& event,
                                         GUI::SubscriberInterface* subscriber) {
  if (!widget) {
    // The caller hands over ownership on every path, so a subscriber that cannot be attached is
    // freed here.
    delete subscriber;
    return;
  }
  EntryFor(widget).connections.push_back(widget->SubscribeEvent(event, subscriber));
}

bool CDialogBase::OnWidgetEvent(GUI::EventArgs& args) {
  const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
  if (!widgetArgs || !widgetArgs->widget) return false;
  // The look-up is by name, so an event from any widget whose name is mapped sets that entry's id.
  const auto found = m_widgets.find(widgetArgs->widget->GetName());
  if (found == m_widgets.end()) return false;
  m_state = found->second.id;
  return true;
}

GUI::Widget* CDialogBase::BindWindow(const char* className, const std::string& name) {
  // A null class name becomes empty; it prefixes later log lines.
  m_className = className ? className : "";
  GUI::Widget* root = GetGuiRoot();
  GUI::Widget* window = root ? root->GetChild(name, true) : nullptr;
  if (!window) {
    a_log("%s: window '%s' not found", m_className.c_str(), name.c_str());
    NoteMissingWindow(root, name, m_className);
    m_windowWidget = nullptr;
    m_mode = WindowMode::Missing;
    return nullptr;
  }
  m_windowWidget = window;
  m_mode = WindowMode::Bound;
  // Together with the BeginRender subscription, each drawing resets the state to 2, which is why a
  // result lasts only until the window's next drawing.
  window->SetNotifyRender(true);
  SubscribeWidget(window, "BeginRender", StateShown);
  return window;
}

GUI::Widget* CDialogBase::FindControl(const std::string& name) const {
  if (!m_windowWidget) return nullptr;
  GUI::Widget* control = m_windowWidget->GetChild(name, true);
  // insert reports true only for a name not yet in the set, so each missing control is logged
  // once; the set is mutable because this look-up is const.
  if (!control && m_missingControls.insert(name).second)
    a_log("%s: control '%s' not found", m_className.c_str(), name.c_str());
  return control;
}

std::wstring CDialogBase::LookupText(const std::string& textId, const std::string& group, bool noGroupFallback) {
  const CResManager* rm = CResManager::getSingleton();
  std::wstring text;
  if (rm) {
    const aLocaleServer* locale = rm->GetLocaleServer();
    // With the fallback, the group is searched directly and a miss falls back to the id's
    // ungrouped text; without a locale server the grouped look-up is used as is.
    if (noGroupFallback && locale) {
      const std::wstring* found = locale->findString(textId, group);
      text = found ? *found : rm->GetString(textId);
    } else {
      text = rm->GetString(textId, group);
    }
  }
  // Also reached when there is no resource manager. The id's characters are widened one by one:
  // "intro" gives L"String 'intro' not found!".
  if (text.empty()) text = L"String '" + std::wstring(textId.begin(), textId.end()) + L"' not found!";
  return text;
}

GUI::Widget* FindNamedWidget(GUI::Widget* parent, const std::string& name, bool recursive, const char* owner) {
  if (!parent) return nullptr;
  GUI::Widget* widget = parent->GetChild(name, recursive);
  if (!widget) {
    a_log("%s: window '%s' not found", owner, name.c_str());
    NoteMissingWindow(parent, name, owner);
  }
  return widget;
}

std::string DialogImageName(const std::string& name, const std::string& group) {
  CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  // Empty when either singleton is missing, just as when the image is absent.
  return images && images->HasImage(name, group) ? name : std::string();
}
