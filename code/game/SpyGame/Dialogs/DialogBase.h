// The base of every in-game dialog and player: a thin controller over one window that shows and hides
// it and turns a press of one of its buttons into one integer, the dialog state, which the dialog's
// owner (the investigation, the game object, a room) reads once per frame. There is no modal stack and
// no callback to the owner: the owner polls.
//
// Model
// - State: 0 not initialised, 1 hidden, 2 shown with nothing chosen, 3 and above the result id of the
//   button pressed. Init moves 0 → 1 once; Show → 2; Hide → 1; SetResult is what a button press does.
// - The window is held as its area (as the window script places it) and its own visible flag; the
//   window widgets, their subscriptions and the drawing come with the in-game window scripts.
// - Result ids are per dialog (each dialog's Result enumeration); 2 is the shown state.
// Failure: Show, Hide and SetResult before Init do nothing; Init after Init does nothing. Main thread
// only.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/util/a_rect.h"

class CDialogBase {
 public:
  // The shown state with nothing chosen; results start above it.
  static constexpr int32_t StateShown = 2;

  CDialogBase() = default;
  virtual ~CDialogBase() = default;
  CDialogBase(const CDialogBase&) = delete;
  CDialogBase& operator=(const CDialogBase&) = delete;

  // Once (state 0 only): state 1, then Hide through the virtual operation.
  virtual void Init();
  // Nothing in state 0; otherwise the window visible, state 2.
  virtual void Show();
  // The window's own visible flag.
  virtual bool IsVisible() const { return m_visible; }
  // Nothing in state 0; otherwise the window invisible, state 1.
  virtual void Hide();
  int32_t GetState() const { return m_state; }
  // The window's area (x, y, width, height).
  virtual aRect GetPosition() const { return m_window; }

  // A button press: state := id. Nothing in state 0.
  void SetResult(int32_t id);
  // The window's area as the window script places it.
  void SetWindowArea(const aRect& area) { m_window = area; }
  bool IsInitialised() const { return m_state != 0; }

 protected:
  // The text of the id in the group from the text tables (CResManager::GetString); with noGroupFallback
  // a group that lacks the id gives the id's text without a group. When still empty: "String '<id>' not
  // found!".
  static std::wstring LookupText(const std::string& textId, const std::string& group, bool noGroupFallback);

  int32_t m_state = 0;
  bool m_visible = false;
  aRect m_window;
};
