/*
 * Turns left-button presses, releases and moves on a bar's thumb into thumb offsets along one
 * axis. Press records the grab coordinate and starts tracking, Drag moves the thumb while tracking
 * and reports the new offset with the track length, and Release ends tracking.
 */
#include "ox2k/gui/a_thumbTrack.h"

#include <algorithm>

namespace GUI {

Widget* FindPart(const Widget* owner, const char* suffix) { return owner->GetChild(owner->GetName() + suffix, true); }

bool ThumbTrack::Press(const EventArgs& args) {
  const auto* m = dynamic_cast<const MouseEventArgs*>(&args);
  if (!m || m->button != 0) return false;
  tracking = true;
  grabOffset = vertical ? m->y : m->x;
  return true;
}

bool ThumbTrack::Release(const EventArgs& args) {
  const auto* m = dynamic_cast<const MouseEventArgs*>(&args);
  if (!m || m->button != 0) return false;
  tracking = false;
  return true;
}

int ThumbTrack::Length(const Widget* bar) const {
  if (!thumb) return 0;
  const aRect& b = bar->GetAreaRect();
  const aRect& t = thumb->GetAreaRect();
  // A bar 200 high with a thumb 30 high gives 170; a thumb 250 high gives 0.
  return std::max(0, vertical ? int(b.height) - int(t.height) : int(b.width) - int(t.width));
}

void ThumbTrack::MoveThumb(int offset) {
  if (!thumb) return;
  const aRect& a = thumb->GetAreaRect();
  if (vertical)
    thumb->SetPosition(a.x, offset);
  else
    thumb->SetPosition(offset, a.y);
}

bool ThumbTrack::Drag(const EventArgs& args, const Widget* bar, int& offset, int& track) {
  const auto* m = dynamic_cast<const MouseEventArgs*>(&args);
  if (!m || !tracking || !thumb) return false;
  track = Length(bar);
  const int d = vertical ? m->dy : m->dx;
  const int pointer = vertical ? m->y : m->x;
  const int t = vertical ? thumb->GetAreaRect().y : thumb->GetAreaRect().x;
  if (d < 0) {
    // Moving back counts only when the pointer is at or before the grab point and the thumb is
    // above 0: thumb at 40 and dy -5 give offset 35.
    if (grabOffset < pointer || t < 1) return false;
    offset = std::max(0, t + d);
  } else if (d > 0) {
    if (pointer < grabOffset || t >= track) return false;
    // Forward moves stop at the track end: track 100, thumb at 98 and dx 5 give 100.
    offset = std::min(track, t + d);
  } else {
    return false;
  }
  MoveThumb(offset);
  return true;
}

}  // namespace GUI
