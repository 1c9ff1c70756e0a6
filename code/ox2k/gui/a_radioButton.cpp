/*
 * A check box that belongs to a numbered group read from the "GroupID" property. Its clicks only
 * ever check it. When it becomes checked, OnCheckChanged unchecks the checked radio buttons of the
 * same group among its parent's children.
 */
#include "ox2k/gui/a_radioButton.h"

namespace GUI {

RadioButton::RadioButton(const std::string& name) : Checkbox(name) { AddProperty("GroupID", &m_GroupID); }

RadioButton::~RadioButton() = default;

void RadioButton::EndFillProperties() {
  Checkbox::EndFillProperties();
  // The group id changes only when the script set GroupID in this fill; otherwise the old id
  // stays.
  if (m_GroupID.set) m_groupId = GetInt(m_GroupID);
}

bool RadioButton::OnClick(MouseEventArgs& args) {
  if (args.button == 0 && !IsChecked()) SetChecked(true);
  // Checkbox's own click handling is skipped; the click goes straight to ImageButton's, so an
  // already checked button stays checked.
  return ImageButton::OnClick(args);
}

bool RadioButton::OnDoubleClick(MouseEventArgs& args) {
  if (args.button == 0 && !IsChecked()) SetChecked(true);
  return ImageButton::OnDoubleClick(args);
}

void RadioButton::OnCheckChanged(WidgetEventArgs&) {
  if (!IsChecked() || m_groupId == 0 || !GetParent()) return;
  // The children are copied, so the loop runs over a snapshot while siblings are unchecked.
  const std::vector<Widget*> siblings = GetParent()->GetChildren();
  for (Widget* w : siblings) {
    // IsKindOf is checked before the static_cast; group 0 never reaches this loop.
    if (w == this || !w->IsKindOf("RadioButton")) continue;
    auto* other = static_cast<RadioButton*>(w);
    if (other->m_groupId == m_groupId && other->IsChecked()) other->SetChecked(false);
  }
}

}  // namespace GUI
