/*
 * Implements the checkbox on top of the image button. The checked state lives in m_checked and is
 * shown by the visibility of a child widget found in Initialize. Left-button clicks and double
 * clicks toggle it through SetChecked, and DrawSelf places the box image and the text side by
 * side.
 */
#include "ox2k/gui/a_checkbox.h"

#include "ox2k/core/a_log.h"

namespace GUI {

Checkbox::Checkbox(const std::string& name) : ImageButton(name) {
  AddProperty("Checked", &m_Checked);
  AddProperty("RightAlign", &m_RightAlign);
  AddEvent("CheckChanged");
}

Checkbox::~Checkbox() = default;

void Checkbox::EndFillProperties() {
  ImageButton::EndFillProperties();
  if (m_Checked.set) SetChecked(GetBool(m_Checked));
  if (m_RightAlign.set) m_rightAlign = GetBool(m_RightAlign);
}

void Checkbox::Initialize() {
  ImageButton::Initialize();
  m_check = GetChild(GetName() + "_auto_check", true);
  if (m_check)
    m_check->SetVisible(m_checked);
  else
    a_log("Checkbox::Initialize - Check widget for checkbox '%s' not found", GetName().c_str());
}

void Checkbox::DrawSelf() {
  const aRect r = GetScreenRect();
  const aRect& box = GetStateRect(Normal);
  // The box sits at one end and is centred vertically. For a 100-wide rect at x 10 with a 16-wide
  // box, right alignment puts the box at x 94 and the text fills x 10..93.
  const aRect boxDest(int16_t(m_rightAlign ? r.x + r.width - box.width : r.x),
                      int16_t(r.y + (int(r.height) - int(box.height)) / 2), box.width, box.height);
  DrawFace(boxDest);
  const aRect textDest(int16_t(m_rightAlign ? r.x : r.x + box.width), r.y, uint16_t(int(r.width) - int(box.width)),
                       r.height);
  DrawText(textDest);
}

bool Checkbox::OnClick(MouseEventArgs& args) {
  if (args.button == 0) SetChecked(!m_checked);
  return ImageButton::OnClick(args);
}

bool Checkbox::OnDoubleClick(MouseEventArgs& args) {
  if (args.button == 0) SetChecked(!m_checked);
  return ImageButton::OnDoubleClick(args);
}

void Checkbox::SetChecked(bool checked) {
  // The check widget's visibility is synced even when the state is unchanged; only a real change
  // fires the event.
  if (m_check) m_check->SetVisible(checked);
  if (checked == m_checked) return;
  m_checked = checked;
  WidgetEventArgs args(this);
  OnCheckChanged(args);
}

void Checkbox::OnCheckChanged(WidgetEventArgs& args) { LaunchEvent("CheckChanged", args); }

}  // namespace GUI
