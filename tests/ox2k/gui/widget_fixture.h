// Control tests: a GUI server that loads a small .agui text written into a temporary folder and
// initializes the tree, as a screen's script would be.
#pragma once
#include <string>

#include "gui_fixture.h"
#include "support/test_support.h"

namespace gui_test {

class WidgetTest : public GuiTest {
 protected:
  void loadAgui(const std::string& text) {
    testing_support::writeFile(dir.file("t.agui"), text);
    app.fileServer().setAssign("wtest", dir.path());
    server->LoadScript("wtest:t.agui");
    server->InitializeWidgets();
  }
  template <class T = GUI::Widget>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(root->GetChild(name, true));
  }
};

}  // namespace gui_test
