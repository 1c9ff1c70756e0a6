// A particle object (class "particles"): its own copy of the room's particle system named like the object.
//
// The template belongs to the particle manager; the object owns its copy, which follows the position
// (moved with its live particles), the zoom (sizes and distances rescaled by new zoom / old zoom) and the
// alpha. Reset rebuilds the copy from the template and runs it 10 seconds so that the effect starts
// developed. A zoom change from 0 rebuilds the copy from the template and scales it from 1. The kind
// ignores angle changes and icon mode. Without a system (the manager logs it) the object measures 0 × 0,
// draws nothing and is never hit. Main thread only.
#pragma once
#include "game/SpyGame/items/objects/SpyObject.h"

class aParticleSystem;

class CSpyObjParticles : public CSpyObject {
 public:
  // Seconds a system runs at Reset and after loading.
  static constexpr float kWarmUp = 10.0f;

  static const char* GetClassStaticName() { return "particles"; }
  static std::shared_ptr<CSpyObject> Create();
  static bool RegisterClass();
  static const bool ms_registered;

  CSpyObject& CopyFrom(const CSpyObject& other) override;
  std::string GetClassName() const override { return GetClassStaticName(); }
  void Load(const std::string& name, const std::string& group, aOptionsFile& options,
            const std::string& folder) override;
  void Render() override;
  void FrameMove(float dt) override;
  // The point inside the live particles' bounding rectangle, click alpha not 255.
  bool HitTest(int x, int y) override;
  void Reset() override;
  void SetPos(const plat::Vec2& pos) override;
  void SetAngle(float /*angle*/) override {}
  void SetZoom(const plat::Vec2& zoom, bool keepCenter) override;
  void SetAlpha(float alpha) override;
  float GetWidth() const override;
  float GetHeight() const override;
  void SetIconMode(bool /*on*/) override {}
  // Kills every particle and starts emitting at the position.
  void Play() override;
  bool IsPlaying() const override;
  // The wrapped base block; after loading a playing system is restarted and warmed up.
  void Serialize(aSerialize::aSerializeUnit& unit) override;

  aParticleSystem* GetSystem() const { return m_system.get(); }
  aParticleSystem* GetTemplate() const { return m_template; }

 private:
  aParticleSystem* m_template = nullptr;  // the particle manager's
  std::shared_ptr<aParticleSystem> m_system;
};
