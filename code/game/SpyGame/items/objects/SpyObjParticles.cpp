/*
 * Gives a particle object its own copy of a particle-system template, found by the object's name
 * and group in the resource manager, and keeps that copy in step with the base object's position,
 * zoom and alpha. Load fetches the template and copies it. Reset restores the copy from the
 * template, runs the base reset through the overridden setters and Play, then warms the copy up by
 * kWarmUp seconds. Saving writes only the wrapped base block; on loading, a system that reports
 * playing is restarted and warmed up again.
 */
#include "game/SpyGame/items/objects/SpyObjParticles.h"

#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_particleSystem.h"

// Runs at static initialisation, so the registry already maps this class name to Create when
// objects are built by class.
const bool CSpyObjParticles::ms_registered = CSpyObjParticles::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjParticles::Create() { return std::make_shared<CSpyObjParticles>(); }

bool CSpyObjParticles::RegisterClass() {
  return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create);
}

CSpyObject& CSpyObjParticles::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  CSpyObject::CopyFrom(other);
  // Only a source of the same class has a template and a system. The system is deep-copied so that
  // the two objects never share particles, while the template pointer is shared and owned by
  // neither.
  if (other.GetClassName() == GetClassName()) {
    const auto& src = static_cast<const CSpyObjParticles&>(other);
    m_template = src.m_template;
    m_system = src.m_system ? std::make_shared<aParticleSystem>(*src.m_system) : nullptr;
  }
  return *this;
}

void CSpyObjParticles::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                            const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  // Dropped first, so that a missing template leaves no system from an earlier load.
  m_system.reset();
  CResManager* res = CResManager::getSingleton();
  m_template = res ? res->GetParticle(name, group) : nullptr;
  if (m_template) m_system = std::make_shared<aParticleSystem>(*m_template);
}

void CSpyObjParticles::Reset() {
  // The zoom is set to 1 before the base reset, so its SetZoom scales the freshly restored copy
  // from 1. For example, a start zoom of 2 gives rescale(2, 2).
  if (m_system && m_template) *m_system = *m_template;
  m_zoom = {1.0f, 1.0f};
  CSpyObject::Reset();
  // Comes after the base Reset because that reset calls Play, which kills every particle and would
  // throw the warm-up away.
  if (m_system) m_system->update(kWarmUp);
  SetPaused(false);
}

void CSpyObjParticles::Play() {
  if (!m_system) return;
  m_system->reset();
  m_system->setStarted(true);
  m_system->startAt(m_pos.x, m_pos.y);
}

void CSpyObjParticles::SetPos(const plat::Vec2& pos) {
  CSpyObject::SetPos(pos);
  if (m_system) m_system->moveAllTo(pos.x, pos.y);
}

void CSpyObjParticles::SetZoom(const plat::Vec2& zoom, bool keepCenter) {
  const plat::Vec2 old = m_zoom;
  CSpyObject::SetZoom(zoom, keepCenter);
  if (!m_system) return;
  plat::Vec2 from = old;
  if (old.x <= 0.0f || old.y <= 0.0f) {
    // No ratio from a zoom of 0: the system takes the template's settings again and scales from 1.
    if (m_template) *m_system = *m_template;
    from = {1.0f, 1.0f};
  }
  // Rescales by new zoom / old zoom. For example, going from 0.5 to 2 scales by 4, and an
  // unchanged zoom skips the call.
  if (m_zoom.x != from.x || m_zoom.y != from.y) m_system->rescale(m_zoom.x / from.x, m_zoom.y / from.y);
}

void CSpyObjParticles::SetAlpha(float alpha) {
  CSpyObject::SetAlpha(alpha);
  if (m_system) m_system->setAlphaFactor(m_alpha);
}

void CSpyObjParticles::Render() {
  if (m_system) m_system->render();
}

void CSpyObjParticles::FrameMove(float dt) {
  if (!m_paused && m_system) m_system->update(dt);
}

bool CSpyObjParticles::HitTest(int x, int y) {
  // A click alpha of 255 makes the object unclickable, as in the base test.
  if (!m_system || GetAlphaClick() == 255) return false;
  return m_system->boundingRect().Contains(int16_t(x), int16_t(y));
}

float CSpyObjParticles::GetWidth() const { return m_system ? float(m_system->boundingRect().width) : 0.0f; }

float CSpyObjParticles::GetHeight() const { return m_system ? float(m_system->boundingRect().height) : 0.0f; }

bool CSpyObjParticles::IsPlaying() const {
  return m_system && (m_system->isEmitting() || m_system->hasLiveParticles());
}

void CSpyObjParticles::Serialize(aSerialize::aSerializeUnit& unit) {
  SerializeObjectBase(unit, *this);
  // A playing effect is restarted at the loaded position and run for kWarmUp seconds, so that it
  // shows up developed instead of empty.
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading && IsPlaying()) {
    Play();
    m_system->update(kWarmUp);
  }
}
