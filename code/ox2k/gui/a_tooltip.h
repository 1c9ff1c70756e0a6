// Tooltips: a widget with its own class name and no behaviour of its own; a script builds its content
// from child widgets and code shows or hides it. It draws nothing itself.
#pragma once
#include "ox2k/gui/a_widget.h"

namespace GUI {

class Tooltip : public Widget {
 public:
  using Widget::Widget;
  const char* GetType() const override { return "Tooltip"; }
  bool IsKindOf(const std::string& className) const override { return className == "Tooltip"; }
  void DrawSelf() override {}
};

}  // namespace GUI
