// A frame-animation object (class "animation"): its own copy of the room's animation named like the
// object, and of the "_icon" animation when the group has one.
//
// An animation that was not found (the animation manager logs it) leaves the object measuring 0 × 0,
// drawing nothing and never hit; its save block still records that it has none. Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObject.h"

class aAnim;

class CSpyObjAnimation : public CSpyObject {
 public:
  static const char* GetClassStaticName() { return "animation"; }
  static std::shared_ptr<CSpyObject> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  CSpyObject& CopyFrom(const CSpyObject& other) override;
  std::string GetClassName() const override { return GetClassStaticName(); }
  void Load(const std::string& name, const std::string& group, aOptionsFile& options,
            const std::string& folder) override;
  void Render() override;
  bool HasIcon() const override { return m_icon != nullptr; }
  void RenderIcon() override;
  void FrameMove(float dt) override;
  // One sample (the point) through the click-alpha rule on the current frame.
  bool HitTest(int x, int y) override;
  float GetWidth() const override;
  float GetHeight() const override;
  // To the first frame (last when playing in reverse) and running, both animations.
  void Play() override;
  bool IsPlaying() const override;
  // Wrapped base block, then a presence byte and the state block of each animation.
  void Serialize(aSerialize::aSerializeUnit& unit) override;

  // 0 without animation.
  virtual uint16_t GetFrameCount() const;
  // Nothing without animation.
  virtual void SetFrame(uint16_t index);
  // Play flags (1 loop, 2 reverse, 4 ping-pong) of both animations.
  virtual void SetPlayFlags(int32_t flags);

  aAnim* GetAnimation() const { return m_anim.get(); }
  aAnim* GetIconAnimation() const { return m_icon.get(); }

 private:
  const aAnim* Measured() const;

  std::shared_ptr<aAnim> m_anim;
  std::shared_ptr<aAnim> m_icon;
};
