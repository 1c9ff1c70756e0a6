/*
 * Turns a button's four style names into the GUI server's Style objects once, when the property
 * block ends, and each frame draws one of them as the face under the base button's text.
 */
#include "ox2k/gui/a_styleButton.h"

#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_style.h"

namespace GUI {

StyleButton::StyleButton(const std::string& name) : ButtonBase(name) {
  AddProperty("NormalStyle", &m_NormalStyle);
  AddProperty("DisabledStyle", &m_DisabledStyle);
  AddProperty("HoverStyle", &m_HoverStyle);
  AddProperty("PushedStyle", &m_PushedStyle);
}

StyleButton::~StyleButton() = default;

void StyleButton::EndFillProperties() {
  ButtonBase::EndFillProperties();
  Server* s = Server::getSingleton();
  if (!s) return;
  // A style name not set in this block keeps the pointer from an earlier block.
  if (m_NormalStyle.set) m_normal = s->GetStyle(m_NormalStyle.value);
  if (m_DisabledStyle.set) m_disabled = s->GetStyle(m_DisabledStyle.value);
  if (m_HoverStyle.set) m_hover = s->GetStyle(m_HoverStyle.value);
  if (m_PushedStyle.set) m_pushed = s->GetStyle(m_PushedStyle.value);
}

void StyleButton::DrawSelf() {
  const aRect dest = GetScreenRect();
  const uint32_t a = ColorByte(GetAlpha());
  auto draw = [&](const Style* style, uint32_t alpha) {
    if (style) style->Draw(dest, alpha << 24 | 0xFFFFFF);
  };
  if (!IsEnabled() && m_disabled) {
    draw(m_disabled, a);
  } else if (IsPushed() && m_pushed) {
    draw(m_pushed, a);
  } else if (GetFadeInTime() != 0.0f || GetFadeOutTime() != 0.0f) {
    draw(m_normal, a);
    draw(m_hover, uint32_t(float(a) * GetHoverFade()));
  } else if (GetHoverFade() == 1.0f && m_hover) {
    draw(m_hover, a);
  } else {
    draw(m_normal, a);
  }
  ButtonBase::DrawSelf();
}

}  // namespace GUI
