/*
 * Gives an object its own copies of a frame animation and of its optional "_icon" variant, taken
 * from the animation manager at Load. In icon mode, measuring, hit tests and updates switch to the
 * icon copy when it exists. Render always draws the main copy with zoom, angle and centre. Play,
 * play flags and save state handle the two copies together, with the main copy deciding the
 * playback direction.
 */
#include "game/SpyGame/items/objects/SpyObjAnimation.h"

#include "game/resources/AnimManager.h"
#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_anim.h"

const bool CSpyObjAnimation::ms_registered = CSpyObjAnimation::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjAnimation::Create() { return std::make_shared<CSpyObjAnimation>(); }

bool CSpyObjAnimation::RegisterClass() {
  return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create);
}

// Deep-copies both animations only from an object of the same class, so clones animate
// independently; other sources give only the base part.
CSpyObject& CSpyObjAnimation::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  CSpyObject::CopyFrom(other);
  if (other.GetClassName() == GetClassName()) {
    const auto& src = static_cast<const CSpyObjAnimation&>(other);
    m_anim = src.m_anim ? std::make_shared<aAnim>(*src.m_anim) : nullptr;
    m_icon = src.m_icon ? std::make_shared<aAnim>(*src.m_icon) : nullptr;
  }
  return *this;
}

void CSpyObjAnimation::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                            const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  // Cleared before the lookups, so a failed lookup leaves no animation from an earlier load.
  m_anim.reset();
  m_icon.reset();
  CResManager* res = CResManager::getSingleton();
  CAnimManager* anims = res ? res->GetAnimManager() : nullptr;
  if (!anims) return;
  if (aAnim* anim = anims->GetAnimation(name, group)) m_anim = std::make_shared<aAnim>(*anim);
  // IsAnimationLoaded guards the icon lookup, so a group without an "_icon" animation simply gets
  // none.
  if (anims->IsAnimationLoaded(name + "_icon", group))
    if (aAnim* icon = anims->GetAnimation(name + "_icon", group)) m_icon = std::make_shared<aAnim>(*icon);
}

// In icon mode the icon copy when present, else the main copy, which may be null.
const aAnim* CSpyObjAnimation::Measured() const {
  if (IsIconMode() && m_icon) return m_icon.get();
  return m_anim.get();
}

float CSpyObjAnimation::GetWidth() const {
  const aAnim* a = Measured();
  return a ? Measure(float(a->getFrameWidth()), true) : 0.0f;
}

float CSpyObjAnimation::GetHeight() const {
  const aAnim* a = Measured();
  return a ? Measure(float(a->getFrameHeight()), false) : 0.0f;
}

void CSpyObjAnimation::Render() {
  if (m_anim) m_anim->draw(m_pos, GetDrawColor(), &m_zoom, m_angle, &m_center);
}

void CSpyObjAnimation::RenderIcon() {
  const aAnim* a = m_icon ? m_icon.get() : m_anim.get();
  // Icons draw in opaque white without zoom but keep the object's angle and centre. Without an
  // icon copy the main animation is used.
  if (a) a->draw(m_pos, 0xFFFFFFFF, nullptr, m_angle, &m_center);
}

void CSpyObjAnimation::FrameMove(float dt) {
  // A paused object advances neither copy. The icon copy advances only while icon mode shows it.
  if (m_paused) return;
  if (m_anim) m_anim->update(dt);
  if (m_icon && IsIconMode()) m_icon->update(dt);
}

bool CSpyObjAnimation::HitTest(int x, int y) {
  const bool useIcon = IsIconMode() && m_icon;
  const aAnim* a = useIcon ? m_icon.get() : m_anim.get();
  if (!a) return false;
  return SampleHit(GetRect(), x, y, useIcon, [a](int px, int py) { return a->getPixel(px, py); });
}

void CSpyObjAnimation::Play() {
  // The direction comes from the main copy's Reverse flag and is applied to the icon as well.
  // Without a main copy, the icon starts from its first frame.
  const bool reverse = m_anim && (m_anim->getFlags() & aAnim::Reverse) != 0;
  // Unlike the advanced kind, m_paused is left as it is, so a paused object stays still in
  // FrameMove even after Play.
  for (aAnim* a : {m_anim.get(), m_icon.get()}) {
    if (!a) continue;
    if (reverse) a->setLastFrame();
    else a->setFirstFrame();
    a->play();
  }
}

// True only with a main animation that is not stopped inside an unpaused object.
bool CSpyObjAnimation::IsPlaying() const { return m_anim && !m_anim->isStopped() && !m_paused; }

uint16_t CSpyObjAnimation::GetFrameCount() const { return m_anim ? m_anim->getFrameCount() : 0; }

void CSpyObjAnimation::SetFrame(uint16_t index) {
  if (m_anim) m_anim->setFrame(index);
}

void CSpyObjAnimation::SetPlayFlags(int32_t flags) {
  // Both copies take the same flags so the icon keeps in step with the main animation.
  if (m_anim) m_anim->setFlags(flags);
  if (m_icon) m_icon->setFlags(flags);
}

void CSpyObjAnimation::Serialize(aSerialize::aSerializeUnit& unit) {
  SerializeObjectBase(unit, *this);
  for (std::shared_ptr<aAnim>* slot : {&m_anim, &m_icon}) {
    // On load this holds the saved presence. A saved "absent" leaves the current animation as it
    // is.
    uint8_t present = *slot ? 1 : 0;
    aSerialize::serializeValue(unit, present);
    if (!present) continue;
    if (*slot) {
      serializeAnimState(unit, **slot);
    } else {
      // The saved state is read into a throwaway animation, keeping the stream aligned for the
      // icon slot that follows.
      aAnim dropped;  // saved state of an animation this object no longer has
      serializeAnimState(unit, dropped);
    }
  }
}
