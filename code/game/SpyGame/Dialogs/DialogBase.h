// The base of every dialog and player of the game: a thin controller over one window widget that the
// window scripts built under the GUI root. It shows and hides the window and turns widget events into
// one integer, the dialog state, which the dialog's owner (the game flow, the in-game dialog set, the
// investigation, a room) reads once per frame. There is no modal stack and no callback to the owner:
// the owner polls.
//
// Model
// - State: 0 not initialised, 1 hidden, 2 shown with nothing chosen, 3 and above the result id of the
//   control pressed. Init moves 0 → 1 once; Show → 2; every drawing of the window ("BeginRender") → 2;
//   a subscribed control's event → its id; Hide → 1. A result is readable from the GUI update that set
//   it until the window's next drawing: the owner reads it in the same frame, before rendering.
// - Widget map: one entry per widget name (exact comparison) with the entry's result id (-1 while it
//   carries none), the widget and the event connections made for it. The first id given for a name
//   wins. Every connection is undone when the dialog is destroyed; the widgets belong to the GUI server.
// - The window: a dialog that binds one (BindWindow, in its Init) shows, hides and measures that widget.
//   A dialog that never asks for one keeps a plain visible flag and the area SetWindowArea gives (the
//   in-game dialogs whose windows come later). A dialog that asked for a window the scripts lack logs it
//   once and notes it with the GUI server, which stops the game (the shell shows the error and ends);
//   until then Show, Hide and IsVisible do nothing (IsVisible false).
// - The GUI root is one process-wide value taken from the GUI server when a dialog is constructed (the
//   same widget for the server's whole life). Dialogs are constructed after the GUI server and destroyed
//   before it; without a server the look-up logs the singleton's assertion line and there is no root.
//   The widgets a dialog subscribes to live as long as it does (the scripts' widgets do); a dialog
//   destroyed after its GUI server leaves the connections alone, as they went with the widgets.
// Failure: Show, Hide and SetResult before Init do nothing; Init after Init does nothing. Main thread
// only.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ox2k/gui/a_eventSet.h"
#include "ox2k/util/a_rect.h"

namespace GUI {
class Widget;
}

class CDialogBase {
 public:
  // The shown state with nothing chosen; results start above it.
  static constexpr int32_t StateShown = 2;

  // State 0, empty widget map; refreshes the cached GUI root from the GUI server (none, after the
  // singleton's assertion line, without a server).
  CDialogBase();
  // Undoes every connection the dialog made (the events drop and free the subscribers). The window is
  // left to the GUI server. When the GUI server of the construction is gone (the assertion line is
  // logged) nothing is undone: its widgets took the connections with them.
  virtual ~CDialogBase();
  CDialogBase(const CDialogBase&) = delete;
  CDialogBase& operator=(const CDialogBase&) = delete;

  // Once (state 0 only): state 1, then Hide through the virtual operation.
  virtual void Init();
  // Nothing in state 0 or when the bound window is missing. A dialog that was hidden puts a pop-up hint
  // away (PopUpHint.h). With a window: visible, moved to the front of its parent's draw order, the GUI
  // server's hover widget cleared; state 2.
  virtual void Show();
  // The window's own visible flag (its ancestors are not considered); false when the bound window is
  // missing.
  virtual bool IsVisible() const;
  // Nothing in state 0 or when the bound window is missing; otherwise the window invisible, state 1.
  virtual void Hide();
  int32_t GetState() const { return m_state; }
  // The window's area rectangle (relative to its parent); without a window the area SetWindowArea gave.
  virtual aRect GetPosition() const;

  // A control's result set by the dialog itself: state := id. Nothing in state 0.
  void SetResult(int32_t id);
  // The window's area as the window script places it, for dialogs without a window widget.
  void SetWindowArea(const aRect& area) { m_window = area; }
  bool IsInitialised() const { return m_state != 0; }

  // Subscribes the widget's named event to OnWidgetEvent with the result id. False, and nothing
  // subscribed, when the widget's name already carries an id (the first id wins) or the widget is null.
  // A missing event is logged by the GUI toolkit and gives a connection that never fires.
  bool SubscribeWidget(GUI::Widget* widget, const std::string& event, int32_t id);
  // Subscribes the dialog's own handler (taking ownership of it; made as GUI::MemberBinder(this,
  // &CDialogX::OnSomething)) to the widget's named event; the entry's id is not touched. A null widget:
  // the subscriber is freed and nothing happens.
  void SubscribeWidgetHandler(GUI::Widget* widget, const std::string& event, GUI::SubscriberInterface* subscriber);
  // The event's widget name in the map: state := the entry's id, true. Not in the map: false.
  bool OnWidgetEvent(GUI::EventArgs& args);

  // The bound window; null without one.
  GUI::Widget* GetWindow() const { return m_windowWidget; }
  // The GUI server's root widget as cached at the last construction; null without a server.
  static GUI::Widget* GetGuiRoot();

  // The text of the id in the group from the text tables (CResManager::GetString); with noGroupFallback
  // a group that lacks the id gives the id's text without a group. When still empty: "String '<id>' not
  // found!".
  static std::wstring LookupText(const std::string& textId, const std::string& group, bool noGroupFallback);

 protected:
  // The Init pattern's steps 2–4: the window among all descendants of the GUI root (names without
  // regard to case), its NotifyRender set, its "BeginRender" subscribed with id 2. Missing: logs
  // "<className>: window '<name>' not found", notes it with the GUI server as missing, keeps no window
  // and from then on Show, Hide and IsVisible do nothing. Gives the window or null.
  GUI::Widget* BindWindow(const char* className, const std::string& name);
  // A control among the bound window's descendants; null when absent (logged once per name as
  // "<className>: control '<name>' not found") or without a window (not logged again).
  GUI::Widget* FindControl(const std::string& name) const;

  int32_t m_state = 0;
  bool m_visible = false;
  aRect m_window;

 private:
  // Which window the dialog shows: a plain flag, a bound widget, or a bound name the scripts lack.
  enum class WindowMode { Flag, Bound, Missing };
  struct WidgetEntry {
    int32_t id = -1;
    GUI::Widget* widget = nullptr;
    std::vector<GUI::EventConnection> connections;
  };

  WidgetEntry& EntryFor(GUI::Widget* widget);

  std::map<std::string, WidgetEntry> m_widgets;
  // The GUI root when this dialog was constructed: its connections are undone only on that tree.
  GUI::Widget* m_root = nullptr;
  GUI::Widget* m_windowWidget = nullptr;
  WindowMode m_mode = WindowMode::Flag;
  std::string m_className;
  mutable std::set<std::string> m_missingControls;
};

// The image name when the image manager has that image in the group; empty otherwise (a missing
// portrait leaves its picture empty).
std::string DialogImageName(const std::string& name, const std::string& group);

// The widget of that name among parent's direct children, or among all its descendants with recursive.
// A missing one is logged as "<owner>: window '<name>' not found" (and, looked for under the GUI root,
// noted with the GUI server as missing); nullptr then, and (silently) without a parent.
GUI::Widget* FindNamedWidget(GUI::Widget* parent, const std::string& name, bool recursive, const char* owner);
