#include "ox2k/gui/a_scrollLink.h"

#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"

namespace GUI {

Widget* FindScrollBar(const std::string& name) {
  Server* server = Server::getSingleton();
  Widget* root = server ? server->GetRootWidget() : nullptr;
  return root ? root->GetChild(name, true) : nullptr;
}

// TEMPORARY until the scroll bar class is merged: no widget counts as a bar.
float ScrollBarPosition(const Widget*) { return 0.0f; }
float ScrollBarPageSize(const Widget*) { return 0.0f; }
float ScrollBarDocumentSize(const Widget*) { return 0.0f; }
bool ScrollBarVisible(const Widget*) { return false; }
void SetScrollBarPosition(Widget*, float) {}
void SetScrollBarPageSize(Widget*, float) {}
void SetScrollBarDocumentSize(Widget*, float) {}

}  // namespace GUI
