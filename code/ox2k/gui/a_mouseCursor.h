// Mouse cursors: an animation cut from an image as a grid of frames, with a hot spot, shown by the
// input server while the cursor is active. The GUI server owns its cursors by name and activates one
// at a time.
// Failure: a missing image leaves the animation without frames; an active cursor without frames shows
// the system arrow; an FPS that gives no finite frame time above 0 is logged and 40 is used.
#pragma once
#include <cstdint>

#include "ox2k/gfx/a_anim.h"
#include "ox2k/gui/a_propertySet.h"

namespace GUI {

class MouseCursor : public PropertySet {
 public:
  MouseCursor();
  ~MouseCursor() override;

  // Frames = NumFrames (1), fps = FPS (40), frame size = FrameSize (1 1); with Image the frames are cut
  // from ImageRect (the whole image when unset) and last 1 / fps seconds; HotSpot sets the hot spot.
  void EndFillProperties() override;
  // On: the animation with the hot spot goes to the input server (the system arrow when it has no
  // frames). Off: the input server's animated cursor is removed. Nothing without an input server.
  void SetActive(bool on);
  // Stores the hot spot; an active cursor hands the animation to the input server again.
  void SetHotSpot(int32_t x, int32_t y);

  bool IsActive() const { return m_active; }
  const aAnim& GetAnim() const { return m_anim; }
  int32_t GetHotSpotX() const { return m_hotX; }
  int32_t GetHotSpotY() const { return m_hotY; }

 private:
  bool m_active = false;
  aAnim m_anim;
  int32_t m_hotX = 0, m_hotY = 0;
  Property m_NumFrames, m_FrameSize, m_FPS, m_Image, m_ImageRect, m_HotSpot;
};

}  // namespace GUI
