// Static animations: a frame animation cut from an image and played in the widget's rectangle, with
// a separate animation for the disabled state. Both animations are owned by the widget and share their
// image with the image manager.
// Set-up (EndFillProperties): AnimType takes up to three words ("noloop", "back", "pingpong", any
// case; others ignored), NumFrames cells of FrameSize are cut row by row from NormalRect (or the whole
// NormalImage), played at FPS from StartFrame or a random frame.
// Failure: a NumFrames below 1 counts as 1; an FPS that gives no finite frame time above 0 is logged
// and 40 is used; an image that gives no frames draws nothing.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/gfx/a_anim.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_widget.h"

namespace GUI {

class StaticAnim : public Widget {
 public:
  explicit StaticAnim(const std::string& name);
  ~StaticAnim() override;

  void EndFillProperties() override;
  const char* GetType() const override { return "StaticAnim"; }
  bool IsKindOf(const std::string& className) const override { return className == "StaticAnim"; }
  // The disabled animation while disabled (when it has frames), else the normal one in its colour.
  void DrawSelf() override;
  // The widget's update, then both animations.
  void UpdateSelf(float dt) override;

  // The play flags of an AnimType text: loop unless "noloop", plus backwards and ping-pong.
  static int32_t ParseAnimType(const std::string& text);

  const aAnim& GetNormalAnim() const { return m_normal; }
  const aAnim& GetDisabledAnim() const { return m_disabled; }

 private:
  aAnim m_normal;
  aAnim m_disabled;
  float m_color[4] = {1, 1, 1, 1};  // R, G, B, A (A unused)
  float m_rotAngle = 0.0f;          // degrees
  Point m_rotCenter;
  Point* m_rotCenterPtr = nullptr;  // set once RotCenter is given
  Property m_AnimType, m_NumFrames, m_FrameSize, m_FPS, m_StartFrame, m_NormalImage, m_NormalRect, m_DisabledImage,
      m_DisabledRect, m_Color, m_RotAngle, m_RotCenter;
};

}  // namespace GUI
