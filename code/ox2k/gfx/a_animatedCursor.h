// The animated mouse cursor: the application's frame animation (aApplication::animatedCursor), which the
// input server makes as a playing copy of the animation given to aInputServer::setCursor, replaces and
// deletes, drawn by the graph server at the end of every scene.
//
// install connects the two: it gives the input server the frame-animation operations it makes the
// cursor with, and fills the graph server's cursor hook:
// - shown while the application has an animated cursor and an input server whose mouse is shared;
// - draw: the cursor's current frame (aSprite::drawInt) at the mouse position minus the hot spot, colour
//   0xFFFFFFFF, unscaled, unturned and unmirrored;
// - advance: aAnim::update by the time since the previous frame.
// Without application or input server nothing is shown. Main thread only.
#pragma once

class aGraphServer;

class aAnimatedCursor {
 public:
  static void install(aGraphServer& graph);
  static bool shown();
  static void draw();
  static void advance(float seconds);
};
