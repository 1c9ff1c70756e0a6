// Option buttons: a text button that cycles through a list of option texts, its label at the left and
// the current option at the right. The owner fills the list (no script key does). Index −1 is none.
// "OptionChanged" fires when a click changes the index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/gui/a_buttonBase.h"

namespace GUI {

class OptionButton : public ButtonBase {
 public:
  explicit OptionButton(const std::string& name);
  ~OptionButton() override;

  const char* GetType() const override { return "OptionButton"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "OptionButton" || ButtonBase::IsKindOf(className);
  }
  // Label left, current option right, on one line.
  void DrawSelf() override;
  // The widget's click first; then with options: left → next (wrapping to 0), right → previous
  // (wrapping to the last); other buttons change nothing.
  bool OnClick(MouseEventArgs& args) override;
  // Fires "OptionChanged".
  virtual void OnOptionChanged(WidgetEventArgs& args);

  // Replaces the list; an index no longer inside it becomes −1. Fires nothing.
  void SetOptions(const std::vector<std::wstring>& options);
  // Sets the index (−1 none); an index outside −1..size−1 is refused (false, nothing changes). Fires
  // nothing.
  bool SetOptionIndex(int32_t index);
  int32_t GetOptionIndex() const { return m_index; }
  const std::vector<std::wstring>& GetOptions() const { return m_options; }

 private:
  int32_t m_index = -1;
  std::vector<std::wstring> m_options;
};

}  // namespace GUI
