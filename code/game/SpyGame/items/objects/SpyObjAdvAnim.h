// An advanced-animation object (class "adv_animation"): its own copy of the room's advanced animation
// named like the object, and of the "_icon" one when the group has one.
//
// Autoplay is the animation's AutoStart as loaded: an animation that does not start on its own stays
// paused after every Reset until Play. Drawn without rotation and without the blend mode; the kind
// ignores angle changes. A missing animation (the manager logs it) leaves the object measuring 0 × 0,
// drawing nothing and never hit. Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObject.h"

class aAdvAnim;

class CSpyObjAdvAnim : public CSpyObject {
 public:
  static const char* GetClassStaticName() { return "adv_animation"; }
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
  bool HitTest(int x, int y) override;
  // The base reset, then paused unless autoplay.
  void Reset() override;
  void SetAngle(float /*angle*/) override {}
  float GetWidth() const override;
  float GetHeight() const override;
  // Unpaused, both animations started from their beginning.
  void Play() override;
  bool IsPlaying() const override;
  // Wrapped base block, then per animation a presence byte and running, paused, ping-pong, reverse and
  // the global frame.
  void Serialize(aSerialize::aSerializeUnit& unit) override;

  // The main animation's total frame count; 0 without animation.
  virtual int32_t GetFrameCount() const;
  // aAdvAnim::SetFrame on the main animation; nothing without one.
  virtual void SetFrame(uint32_t frame);

  bool IsAutoplay() const { return m_autoplay; }
  aAdvAnim* GetAnimation() const { return m_anim.get(); }

 private:
  const aAdvAnim* Measured() const;

  bool m_autoplay = false;
  std::shared_ptr<aAdvAnim> m_anim;
  std::shared_ptr<aAdvAnim> m_icon;
};
