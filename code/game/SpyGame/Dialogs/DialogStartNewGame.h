// The new-game question that also chooses the game mode: "Timed" and "Carefree" both answer 3 (start)
// after writing the mode into the current profile's carefree flag; "No" answers 4.
//
// Model
// - A controller over the window "StartNewGame" with the question in "text". Either button may be lit:
//   a glow drawn over it after it is drawn, from the fifth of five equal frames stacked in the picture
//   its "image" property names, with an alpha that rises and falls with the blink phase (0 to 2, grown
//   by 0.7 per second while the dialog is visible, so one glow takes 2 / 0.7 s).
// - No glow while the button (or an ancestor) is disabled or while the mouse is over it.
// Failure: a text id without a text shows "String '<id>' not found!"; a missing window stops the game
// (logged and noted by the base); a missing control leaves its part inert; a missing picture draws no
// glow. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
struct EventArgs;
class Widget;
}  // namespace GUI

class CDialogStartNewGame : public CDialogBase {
 public:
  enum Result : int32_t { Start = 3, No = 4 };

  // How fast the blink phase grows (per second) and where it restarts.
  static constexpr float BlinkSpeed = 0.7f;
  static constexpr float BlinkPeriod = 2.0f;

  CDialogStartNewGame() = default;
  ~CDialogStartNewGame() override;

  // Once (state 0 only): binds the window, "text", the buttons and the glow handlers; then the base Init.
  void Init() override;
  // While visible: the blink phase grows by 0.7 × dt and restarts at 0 on reaching 2.
  void Update(float dt);
  // "text" shows the text of the id in the group, or "String '<id>' not found!"; nothing without "text".
  void SetText(const std::string& textId, const std::string& group);
  // Which buttons glow.
  void SetHighlight(bool timed, bool carefree);
  bool IsTimedHighlighted() const { return m_timedHighlighted; }
  bool IsCarefreeHighlighted() const { return m_carefreeHighlighted; }
  float GetBlinkPhase() const { return m_phase; }

  // The text of the id in the group on a text widget, with the missing-text fallback; shared with the
  // yes/no questions. Nothing for a null widget.
  static void ShowTextOn(GUI::Widget* textWidget, const std::string& textId, const std::string& group);
  // The glow's alpha for a blink phase: phase × 255 below 1, else (2 − phase) × 255.
  static uint8_t GlowAlpha(float phase);

 private:
  bool OnTimed(GUI::EventArgs& args);
  bool OnCarefree(GUI::EventArgs& args);
  bool OnTimedEndRender(GUI::EventArgs& args);
  bool OnCarefreeEndRender(GUI::EventArgs& args);
  void DrawHighlight(GUI::Widget* button) const;

  GUI::Widget* m_text = nullptr;
  GUI::Widget* m_timed = nullptr;
  GUI::Widget* m_carefree = nullptr;
  float m_phase = 0.0f;
  bool m_timedHighlighted = false;
  bool m_carefreeHighlighted = false;
};
