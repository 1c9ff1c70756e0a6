// The scroll bars that text widgets adopt: the widgets named after the text's name + "_auto_hscroll"
// and + "_auto_vscroll", found anywhere under the GUI root. The text keeps them as widgets and drives
// them through these operations; a widget that is not a scroll bar is ignored by every one of them
// (positions read 0), so a missing or mistyped bar leaves the text unscrolled.
#pragma once
#include <string>

namespace GUI {

class Widget;

// The descendant of the GUI root with that name; null when there is none (or no server).
Widget* FindScrollBar(const std::string& name);
// The bar's scroll position, page size, visibility; 0 / 0 / false for null or a widget that is no bar.
float ScrollBarPosition(const Widget* bar);
float ScrollBarPageSize(const Widget* bar);
bool ScrollBarVisible(const Widget* bar);
// Scroll-bar setters (the bar clamps the position and fires "PositionChanged" on a change); nothing for
// null or a widget that is no bar.
void SetScrollBarPosition(Widget* bar, float position);
void SetScrollBarPageSize(Widget* bar, float size);
void SetScrollBarDocumentSize(Widget* bar, float size);
float ScrollBarDocumentSize(const Widget* bar);

}  // namespace GUI
