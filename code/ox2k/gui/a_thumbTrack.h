// Thumb tracks: the parts and the dragging shared by the slider and the scroll bar. A bar has a thumb
// child that moves along one axis from offset 0 (top or left of the bar) to the track length (bar
// length − thumb length, 0 when the thumb is longer), and two optional step buttons. The parts are
// children found by the bar's name + "_auto_thumb", "_auto_incbtn", "_auto_decbtn", not owned. The
// track only reads and moves the thumb; the bars keep their own values and fire their own events.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_widget.h"

namespace GUI {

// Finds the child named by the owner's name and the suffix anywhere under it; null when absent.
Widget* FindPart(const Widget* owner, const char* suffix);

class ThumbTrack {
 public:
  // Finds the parts and subscribes the thumb's "MouseDown", "MouseUp", "MouseMove" and the buttons'
  // "Click" to the bar's handlers. False (nothing subscribed for it) without a thumb.
  template <class Bar>
  bool Attach(Bar* bar) {
    thumb = FindPart(bar, "_auto_thumb");
    incButton = FindPart(bar, "_auto_incbtn");
    decButton = FindPart(bar, "_auto_decbtn");
    if (thumb) {
      thumb->SubscribeEvent("MouseDown", MemberBinder(bar, &Bar::OnThumbMouseDown));
      thumb->SubscribeEvent("MouseUp", MemberBinder(bar, &Bar::OnThumbMouseUp));
      thumb->SubscribeEvent("MouseMove", MemberBinder(bar, &Bar::OnThumbMouseMove));
    }
    if (incButton) incButton->SubscribeEvent("Click", MemberBinder(bar, &Bar::OnIncrementClick));
    if (decButton) decButton->SubscribeEvent("Click", MemberBinder(bar, &Bar::OnDecrementClick));
    return thumb != nullptr;
  }
  // A left press on the thumb: tracking from the pointer's place in the thumb; true when it started.
  bool Press(const EventArgs& args);
  // A left release: tracking ends; true when it did.
  bool Release(const EventArgs& args);
  // While tracking, one step of dragging by the mouse move. True with the thumb's new offset and the
  // track length when the thumb moved; false (thumb untouched) when the pointer has not passed the grab
  // point, the thumb is at that end already, or there is no movement along the axis.
  bool Drag(const EventArgs& args, const Widget* bar, int& offset, int& track);
  // Bar length − thumb length along the axis; 0 without a thumb or when the thumb is longer than the bar.
  int Length(const Widget* bar) const;
  // Moves the thumb to the offset along the axis, the other coordinate kept; nothing without a thumb.
  void MoveThumb(int offset);

  Widget* thumb = nullptr;
  Widget* incButton = nullptr;
  Widget* decButton = nullptr;
  int32_t grabOffset = 0;  // the pointer's coordinate inside the thumb when the drag began
  bool tracking = false;
  bool vertical = false;
};

}  // namespace GUI
