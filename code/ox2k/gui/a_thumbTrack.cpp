#include "ox2k/gui/a_thumbTrack.h"

#include <algorithm>

namespace GUI {

int ThumbTrackLength(const Widget* bar, const Widget* thumb, bool vertical) {
  if (!thumb) return 0;
  const aRect& b = bar->GetAreaRect();
  const aRect& t = thumb->GetAreaRect();
  const int track = vertical ? int(b.height) - int(t.height) : int(b.width) - int(t.width);
  return std::max(0, track);
}

int ThumbOffset(const Widget* thumb, bool vertical) {
  if (!thumb) return 0;
  return vertical ? thumb->GetAreaRect().y : thumb->GetAreaRect().x;
}

void MoveThumb(Widget* thumb, int offset, bool vertical) {
  if (!thumb) return;
  const aRect& a = thumb->GetAreaRect();
  if (vertical)
    thumb->SetPosition(a.x, offset);
  else
    thumb->SetPosition(offset, a.y);
}

bool DragThumb(const MouseEventArgs& args, int32_t grab, Widget* thumb, int track, bool vertical, int& newOffset) {
  if (!thumb) return false;
  const int d = vertical ? args.dy : args.dx;
  const int m = vertical ? args.y : args.x;
  const int t = ThumbOffset(thumb, vertical);
  if (d < 0) {
    if (grab < m || t < 1) return false;
    newOffset = std::max(0, t + d);
  } else if (d > 0) {
    if (d < 1 || m < grab || t >= track) return false;
    newOffset = std::min(track, t + d);
  } else {
    return false;
  }
  MoveThumb(thumb, newOffset, vertical);
  return true;
}

Widget* FindPart(const Widget* owner, const char* suffix) { return owner->GetChild(owner->GetName() + suffix, true); }

}  // namespace GUI
