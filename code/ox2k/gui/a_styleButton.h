// Style buttons: a text button whose face is a nine-slice style per state (normal, disabled, hover,
// pushed). The styles belong to the GUI server; the button only points at them.
// Failure: an unknown style name is logged by the server and that state draws no face (the text still
// draws).
#pragma once
#include "ox2k/gui/a_buttonBase.h"

namespace GUI {

class Style;

class StyleButton : public ButtonBase {
 public:
  explicit StyleButton(const std::string& name);
  ~StyleButton() override;

  // The text button's properties, then NormalStyle, DisabledStyle, HoverStyle, PushedStyle.
  void EndFillProperties() override;
  const char* GetType() const override { return "StyleButton"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "StyleButton" || ButtonBase::IsKindOf(className);
  }
  // The state style, then the text.
  void DrawSelf() override;

  Style* GetNormalStyle() const { return m_normal; }
  Style* GetHoverStyle() const { return m_hover; }

 private:
  Style* m_normal = nullptr;
  Style* m_disabled = nullptr;
  Style* m_hover = nullptr;
  Style* m_pushed = nullptr;
  Property m_NormalStyle, m_DisabledStyle, m_HoverStyle, m_PushedStyle;
};

}  // namespace GUI
