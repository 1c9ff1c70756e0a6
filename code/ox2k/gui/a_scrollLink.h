// The scroll bars that text widgets adopt: the scroll bars named after the text's name +
// "_auto_hscroll" and + "_auto_vscroll", found anywhere under the GUI root.
#pragma once
#include <string>

#include "ox2k/gui/a_eventSet.h"

namespace GUI {

class Scrollbar;
class Widget;

// The scroll bar of that name (owner's name + suffix) in the whole tree from the GUI root, made the
// owner's child, with the subscriber on its "PositionChanged" and the page size set. Null when there is
// no such widget or it is not a scroll bar (the subscriber is then deleted and the owner scrolls
// nothing along that axis).
Scrollbar* AdoptAutoScrollbar(Widget* owner, const std::string& suffix, SubscriberInterface* subscriber, float page);

}  // namespace GUI
