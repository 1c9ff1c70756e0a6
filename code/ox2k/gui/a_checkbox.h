// Check boxes: an image button that keeps a checked state, shown by a check child widget (found in
// Initialize by the box's name + "_auto_check", not owned). The box image sits at the left (or right)
// end with the text beside it. Clicks toggle; "CheckChanged" fires on every change.
// Failure: without the check child Initialize logs it and the state still changes.
#pragma once
#include "ox2k/gui/a_imageButton.h"

namespace GUI {

class Checkbox : public ImageButton {
 public:
  explicit Checkbox(const std::string& name);
  ~Checkbox() override;

  // The image button's properties, then Checked (through SetChecked) and RightAlign.
  void EndFillProperties() override;
  const char* GetType() const override { return "Checkbox"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "Checkbox" || ImageButton::IsKindOf(className);
  }
  // Finds the check widget and shows it by the state; a missing one is logged.
  void Initialize() override;
  // The box image at its end, the text in the rest of the rectangle.
  void DrawSelf() override;
  // Left button: toggles; then the widget's click.
  bool OnClick(MouseEventArgs& args) override;
  bool OnDoubleClick(MouseEventArgs& args) override;

  // Shows or hides the check widget, then on a change stores the state and calls OnCheckChanged.
  virtual void SetChecked(bool checked);
  // Fires "CheckChanged".
  virtual void OnCheckChanged(WidgetEventArgs& args);

  bool IsChecked() const { return m_checked; }
  bool IsRightAligned() const { return m_rightAlign; }
  Widget* GetCheckWidget() const { return m_check; }

 private:
  Widget* m_check = nullptr;
  bool m_checked = false;
  bool m_rightAlign = false;
  Property m_Checked, m_RightAlign;
};

}  // namespace GUI
