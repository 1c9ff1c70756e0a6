// The pop-up hint: a small tooltip window next to the mouse when the mouse rests on a visible widget
// for which the text tables hold the text "hint." + the widget's name, so hints come with texts alone.
//
// Model
// - One instance (aSingleton), a member of the main-menu dialog set; updated every frame right after
//   the GUI server, in the menus and during play. Not a dialog of the dialog base.
// - The window "Hint" and its text widget "text" come from the window scripts (not owned). The window's
//   scripted size is kept: the width is at least the scripted one, the height follows the text, and
//   the scripted size is given back on destruction.
// - State: 0 not initialised, 1 hidden, 2 shown. After 0.5 s of rest (mouse still, first button up, not
//   at the point where the hint last appeared) the hint shows above the cursor, else 24 px below, kept
//   on screen; it fades in at 5 per second and hides when the mouse moves, a button goes down, a dialog
//   shows, or after 20 s. "show_hint" plays as it appears. A hint put away by a button or a dialog does
//   not come back until the mouse has moved: the click that opened a dialog leaves no hint of the button
//   beside or under it.
// Failure: without the "Hint" window or its "text" (logged at Init) the hint never shows. Without an
// input server Update changes nothing. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/util/a_singleton.h"

class aSound;
namespace GUI {
class Widget;
}

class CPopUpHint : public aSingleton<CPopUpHint> {
 public:
  // Seconds of rest before a hint shows.
  static constexpr float RestSeconds = 0.5f;
  // Alpha gained per second while shown.
  static constexpr float FadeRate = 5.0f;
  // Seconds after which a shown hint hides by itself.
  static constexpr float ShownLimit = 20.0f;
  // The width a hint shown by Update asks for.
  static constexpr int32_t HintWidth = 300;
  // Distance below the mouse when there is no room above.
  static constexpr int32_t BelowOffset = 24;

  // Registers the singleton; hover time 0, no window, state 0, enabled.
  CPopUpHint();
  // When initialised, gives the window its scripted size back (not when the GUI server of Init is gone,
  // after its assertion line); clears the singleton registration.
  virtual ~CPopUpHint();
  CPopUpHint(const CPopUpHint&) = delete;
  CPopUpHint& operator=(const CPopUpHint&) = delete;

  // The window's own visible flag; false without a window.
  virtual bool IsVisible() const;
  // "Hint" among all descendants of the GUI root, its "text", the scripted size, the sound "show_hint";
  // the window hidden, hover time 0, state 1. A missing window logs "CPopUpHint: window 'Hint' not
  // found" and, noted with the GUI server, stops the game; a missing text logs "CPopUpHint: control
  // 'text' not found" and the hint never shows.
  void Init();
  // When initialised: the window hidden, hover time 0, state 1. Nothing in state 0.
  void Hide();
  // Hide, and no hint at the mouse's present position until it moves (a button went down, a dialog
  // shows). Nothing in state 0.
  void PutAway();
  // The instance, or null without one (no assertion line: dialogs ask it whether or not a hint exists).
  static CPopUpHint* Find() { return ms_Singleton; }
  // One frame after the GUI server's update: hover time, fade, hiding and showing (see the model); a
  // mouse button going down puts the hint away. Nothing without an input server.
  void Update(float dt);
  // True when the hint is hidden, the mouse has rested 0.5 s, the first button is neither pressed nor
  // held and (x, y) is not the point where the hint last appeared.
  bool ShouldShow(int32_t x, int32_t y) const;
  // Shows the text of textId (CResManager::GetString; "String '<id>' not found!" when empty) in a window
  // of the larger of width and the scripted width, placed by (x, y). Nothing in state 0 or without the
  // window or its text.
  void ShowAt(int32_t x, int32_t y, int32_t width, const std::string& textId, const std::string& group);
  int32_t GetState() const { return m_state; }
  // Hints appear by themselves only while enabled.
  void SetEnabled(bool on) { m_enabled = on; }
  bool IsEnabled() const { return m_enabled; }

  float GetAlpha() const { return m_alpha; }
  float GetShownTime() const { return m_shownTime; }
  float GetHoverTime() const { return m_hoverTime; }
  GUI::Widget* GetWindow() const { return m_window; }
  GUI::Widget* GetTextWidget() const { return m_text; }

 private:
  GUI::Widget* m_window = nullptr;
  int32_t m_state = 0;
  GUI::Widget* m_text = nullptr;
  int32_t m_scriptedWidth = 0;
  int32_t m_scriptedHeight = 0;
  float m_alpha = 0.0f;
  float m_shownTime = 0.0f;
  int32_t m_lastShownX = -1;
  int32_t m_lastShownY = -1;
  int32_t m_lastMouseX = -1;
  int32_t m_lastMouseY = -1;
  float m_hoverTime = 0.0f;
  bool m_enabled = true;
  aSound* m_showSound = nullptr;
  // The GUI root at Init: the window is touched on destruction only while that tree lives.
  GUI::Widget* m_root = nullptr;
};
