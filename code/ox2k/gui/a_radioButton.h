// Radio buttons: check boxes in groups. Checking one unchecks the checked buttons of the same group id
// among its siblings (same parent); group 0 is no group. A click only ever checks, and a radio button
// fires no "CheckChanged".
#pragma once
#include <cstdint>

#include "ox2k/gui/a_checkbox.h"

namespace GUI {

class RadioButton : public Checkbox {
 public:
  explicit RadioButton(const std::string& name);
  ~RadioButton() override;

  // The check box's properties, then GroupID.
  void EndFillProperties() override;
  const char* GetType() const override { return "RadioButton"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "RadioButton" || Checkbox::IsKindOf(className);
  }
  // Left button on an unchecked button: checks it; then the widget's click.
  bool OnClick(MouseEventArgs& args) override;
  bool OnDoubleClick(MouseEventArgs& args) override;
  // When checked and in a group: unchecks the checked siblings of the group.
  void OnCheckChanged(WidgetEventArgs& args) override;

  int32_t GetGroupID() const { return m_groupId; }
  void SetGroupID(int32_t id) { m_groupId = id; }

 private:
  int32_t m_groupId = 0;
  Property m_GroupID;
};

}  // namespace GUI
