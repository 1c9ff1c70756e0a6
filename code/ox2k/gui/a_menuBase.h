// Menus: widgets with their own class names and no behaviour of their own. A script builds a menu's
// content from ordinary child widgets; code recognises menus by GetType and IsKindOf. They draw
// nothing themselves (their children draw).
#pragma once
#include "ox2k/gui/a_widget.h"

namespace GUI {

class MenuBase : public Widget {
 public:
  using Widget::Widget;
  ~MenuBase() override = default;
  const char* GetType() const override { return "MenuBase"; }
  bool IsKindOf(const std::string& className) const override { return className == "MenuBase"; }
  void DrawSelf() override {}
};

class MainMenu : public MenuBase {
 public:
  using MenuBase::MenuBase;
  const char* GetType() const override { return "MainMenu"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "MainMenu" || MenuBase::IsKindOf(className);
  }
};

class PopupMenu : public MenuBase {
 public:
  using MenuBase::MenuBase;
  const char* GetType() const override { return "PopupMenu"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "PopupMenu" || MenuBase::IsKindOf(className);
  }
};

// An entry of a menu; its content is its children.
class MenuItem : public Widget {
 public:
  using Widget::Widget;
  const char* GetType() const override { return "MenuItem"; }
  bool IsKindOf(const std::string& className) const override { return className == "MenuItem"; }
  void DrawSelf() override {}
};

}  // namespace GUI
