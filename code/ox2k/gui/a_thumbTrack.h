// Thumb tracks: the geometry shared by the slider and the scroll bar. A bar has a thumb child that moves
// along one axis from offset 0 (top or left of the bar) to the track length (bar length − thumb length).
// The functions here only read and move the thumb; the bars keep their own values and events.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_widget.h"

namespace GUI {

// Bar length − thumb length along the axis; 0 without a thumb or when the thumb is longer than the bar.
int ThumbTrackLength(const Widget* bar, const Widget* thumb, bool vertical);
// The thumb's offset along the axis; 0 without a thumb.
int ThumbOffset(const Widget* thumb, bool vertical);
// Moves the thumb to the offset along the axis, the other coordinate kept; nothing without a thumb.
void MoveThumb(Widget* thumb, int offset, bool vertical);

// One step of dragging the thumb by the mouse move of its "MouseMove" event. grab is the mouse's local
// coordinate inside the thumb when the drag began. True with the new offset when the thumb moved;
// false (thumb untouched) when the pointer has not passed the grab point, the thumb is at that end
// already, or there is no movement along the axis.
bool DragThumb(const MouseEventArgs& args, int32_t grab, Widget* thumb, int track, bool vertical, int& newOffset);

// Finds the child named by the bar's name and the suffix anywhere under the bar; null when absent.
Widget* FindPart(const Widget* owner, const char* suffix);

}  // namespace GUI
