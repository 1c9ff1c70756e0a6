// The tooltip that opens next to the mouse when it rests over something that has a description (the
// global map's locations). The owner asks each frame whether a hint should appear at the mouse
// (ShouldShow) and opens it with a text id (ShowAt); the hint sizes itself to the text, places itself
// above the cursor inside the screen, fades in, and closes when the mouse moves, a button is pressed,
// or after 20 seconds.
//
// Model: the window's size as its script set it, the fade alpha, the shown time, the last shown and
// last mouse positions and the hover time (how long the mouse has not moved). The window "Hint" (shared
// with the pop-up hint, which hides it on a mouse move as this one does) and its "text", whose x is the
// margin on every side; the text is laid out for the window's height and the script's size is given
// back on destruction. Without the window the text's height is the script's one line.
// Failure: a missing text shows "String '<id>' not found!". Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/Dialogs/DialogBase.h"

namespace GUI {
class StaticText;
}

class CDialogHint : public CDialogBase {
 public:
  ~CDialogHint() override;
  static constexpr float HoverDelay = 0.5f;
  static constexpr float MaxShownTime = 20.0f;
  static constexpr float FadeSpeed = 5.0f;  // alpha per second

  // Once: the window "Hint" and its "text"; the script's size is kept (from the window area), the
  // text's x as the margin, the sound "show_hint"; hidden.
  void Init() override;
  // Hidden; the hover time restarts.
  void Hide() override;
  // Not visible, the mouse rested at least 0.5 s, and (x, y) is not where the hint last opened.
  bool ShouldShow(int32_t x, int32_t y) const;
  // Sizes, places and shows the hint with the text of the id in the group; the fade restarts.
  void ShowAt(int32_t x, int32_t y, int32_t minWidth, const std::string& textId, const std::string& group);
  // One frame with the mouse position read from the input server.
  void Update(float dt);
  // One frame with a given mouse position and whether a mouse button is down.
  void UpdateWithMouse(float dt, int32_t mouseX, int32_t mouseY, bool buttonDown);

  // The text's margin on every side (its x offset in the script).
  void SetTextMargin(int32_t margin) { m_textMargin = margin; }
  const std::wstring& GetText() const { return m_text; }
  float GetAlpha() const { return m_fadeAlpha; }
  float GetShownTime() const { return m_shownTime; }
  float GetHoverTime() const { return m_hoverTime; }

 private:
  GUI::StaticText* m_textWidget = nullptr;
  std::wstring m_text;
  uint16_t m_keptWidth = 0;
  uint16_t m_keptHeight = 0;
  int32_t m_textMargin = 0;
  float m_fadeAlpha = 0.0f;
  float m_shownTime = 0.0f;
  int32_t m_lastShownX = -1;
  int32_t m_lastShownY = -1;
  int32_t m_lastMouseX = 0;
  int32_t m_lastMouseY = 0;
  float m_hoverTime = 0.0f;
};
