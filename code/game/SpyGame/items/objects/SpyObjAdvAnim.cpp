/*
 * Gives an object its own copies of an advanced animation and of its optional "_icon" variant,
 * copied out of the resource manager at Load so that each object keeps separate playback state.
 * Measuring, hit tests and icon updates use the icon copy in icon mode when there is one, and the
 * main copy otherwise. Render always draws the main copy, and RenderIcon falls back to it. Reset
 * pauses the object unless the loaded animation was already running, while Play unpauses it and
 * starts both copies. Save blocks record, for each copy, whether it exists and its running,
 * paused, ping-pong, reverse and frame state.
 */
#include "game/SpyGame/items/objects/SpyObjAdvAnim.h"

#include "game/resources/ResManager.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/gfx/a_advAnimManager.h"

// Evaluated during static initialisation, so the kind is known to the registry before any room is
// built.
const bool CSpyObjAdvAnim::ms_registered = CSpyObjAdvAnim::RegisterClass();

std::shared_ptr<CSpyObject> CSpyObjAdvAnim::Create() { return std::make_shared<CSpyObjAdvAnim>(); }

bool CSpyObjAdvAnim::RegisterClass() { return SpyObjClassRegistry::Get().Register(GetClassStaticName(), &Create); }

// Only a source of the same class gives up its animations, and they are deep-copied so the two
// objects never share playback. A source of another class copies only the base part. Copying onto
// itself returns at once.
CSpyObject& CSpyObjAdvAnim::CopyFrom(const CSpyObject& other) {
  if (&other == this) return *this;
  CSpyObject::CopyFrom(other);
  if (other.GetClassName() == GetClassName()) {
    const auto& src = static_cast<const CSpyObjAdvAnim&>(other);
    m_anim = src.m_anim ? std::make_shared<aAdvAnim>(*src.m_anim) : nullptr;
    m_icon = src.m_icon ? std::make_shared<aAdvAnim>(*src.m_icon) : nullptr;
    m_autoplay = src.m_autoplay;
  }
  return *this;
}

// Any earlier animations and autoplay are cleared first, so loading again, or loading without an
// animation manager, leaves no stale state.
void CSpyObjAdvAnim::Load(const std::string& name, const std::string& group, aOptionsFile& options,
                          const std::string& folder) {
  CSpyObject::Load(name, group, options, folder);
  m_anim.reset();
  m_icon.reset();
  m_autoplay = false;
  CResManager* res = CResManager::getSingleton();
  aAdvAnimManager* anims = res ? res->GetAdvAnimManager() : nullptr;
  if (!anims) return;
  if (std::shared_ptr<aAdvAnim> anim = anims->GetAnimation(name, group)) {
    // A private copy of the manager's animation, so this object's updates and frame changes don't
    // move other users of it.
    m_anim = std::make_shared<aAdvAnim>(*anim);
    // Autoplay is true only for an animation that is playing and not paused as loaded. Reset reads
    // it later to decide whether the object starts paused.
    m_autoplay = m_anim->playing && !m_anim->paused;
  }
  // HasAnimation is checked before GetAnimation, so a group without an icon gets none and nothing
  // is looked up.
  if (anims->HasAnimation(name + "_icon", group))
    if (std::shared_ptr<aAdvAnim> icon = anims->GetAnimation(name + "_icon", group))
      m_icon = std::make_shared<aAdvAnim>(*icon);
}

// The animation that sizes and hit-tests the object: the icon copy in icon mode when it exists,
// else the main one, which may be null.
const aAdvAnim* CSpyObjAdvAnim::Measured() const {
  if (IsIconMode() && m_icon) return m_icon.get();
  return m_anim.get();
}

float CSpyObjAdvAnim::GetWidth() const {
  const aAdvAnim* a = Measured();
  return a ? Measure(float(a->GetWidth()), true) : 0.0f;
}

float CSpyObjAdvAnim::GetHeight() const {
  const aAdvAnim* a = Measured();
  return a ? Measure(float(a->GetHeight()), false) : 0.0f;
}

void CSpyObjAdvAnim::Render() {
  // Drawn with the object's colour and zoom only; no angle is passed, which matches SetAngle being
  // ignored for this kind.
  if (m_anim) m_anim->Draw(m_pos, GetDrawColor(), &m_zoom);
}

void CSpyObjAdvAnim::RenderIcon() {
  // Without an icon copy, the main animation stands in, drawn at the object's position without
  // colour or zoom.
  const aAdvAnim* a = m_icon ? m_icon.get() : m_anim.get();
  if (a) a->Draw(m_pos);
}

void CSpyObjAdvAnim::FrameMove(float dt) {
  // The object's pause stops both copies. The icon copy advances only while icon mode shows it.
  if (m_paused) return;
  if (m_anim) m_anim->Update(dt);
  if (m_icon && IsIconMode()) m_icon->Update(dt);
}

bool CSpyObjAdvAnim::HitTest(int x, int y) {
  const bool useIcon = IsIconMode() && m_icon;
  const aAdvAnim* a = useIcon ? m_icon.get() : m_anim.get();
  if (!a) return false;
  // The lambda reads pixels of whichever copy was chosen above, so the test matches what GetWidth
  // and GetHeight measure.
  return SampleHit(GetRect(), x, y, useIcon, [a](int px, int py) { return a->GetPixel(px, py); });
}

void CSpyObjAdvAnim::Reset() {
  CSpyObject::Reset();
  // Without this, an animation that does not start by itself would run after every Reset.
  SetPaused(!m_autoplay);
}

void CSpyObjAdvAnim::Play() {
  // Clears the object's own pause first; otherwise FrameMove would still skip both copies after
  // Play.
  SetPaused(false);
  if (m_anim) m_anim->Play();
  if (m_icon) m_icon->Play();
}

// All three must hold. A running animation inside a paused object counts as not playing.
bool CSpyObjAdvAnim::IsPlaying() const { return m_anim && m_anim->playing && !m_anim->paused && !m_paused; }

int32_t CSpyObjAdvAnim::GetFrameCount() const { return m_anim ? m_anim->GetTotalFrames() : 0; }

void CSpyObjAdvAnim::SetFrame(uint32_t frame) {
  if (m_anim) m_anim->SetFrame(frame);
}

namespace {

// One animation's state: running, paused, ping-pong, reverse, global frame.
void SerializeAdvState(aSerialize::aSerializeUnit& unit, aAdvAnim& anim) {
  const bool saving = unit.getMode() == aSerialize::aSerializeUnit::Saving;
  // When saving, running is stored as playing and not paused. For example, playing=true with
  // paused=true saves running 0 and paused 1, and loading then gives paused=true and
  // playing=false. When loading, every value starts at 0 and is overwritten by the read.
  uint8_t running = saving && anim.playing && !anim.paused ? 1 : 0;
  uint8_t paused = saving && anim.paused ? 1 : 0;
  uint8_t pingPong = saving && anim.pingPong ? 1 : 0;
  uint8_t reverse = saving && anim.IsReverse() ? 1 : 0;
  uint32_t frame = saving ? uint32_t(anim.GetGlobalFrame()) : 0;
  aSerialize::serializeValue(unit, running);
  aSerialize::serializeValue(unit, paused);
  aSerialize::serializeValue(unit, pingPong);
  aSerialize::serializeValue(unit, reverse);
  aSerialize::serializeValue(unit, frame);
  if (unit.getMode() != aSerialize::aSerializeUnit::Loading) return;
  // Play comes first so that the ping-pong, reverse, frame and paused values restored after it are
  // the ones left standing.
  anim.Play();
  anim.pingPong = pingPong != 0;
  anim.SetReverse(reverse != 0);
  anim.SetFrame(frame);
  anim.paused = paused != 0;
  // Playing is cleared after the other values are set, so a saved stopped animation keeps its
  // saved frame without running.
  if (!running) anim.playing = false;
}

}  // namespace

void CSpyObjAdvAnim::Serialize(aSerialize::aSerializeUnit& unit) {
  SerializeObjectBase(unit, *this);
  for (std::shared_ptr<aAdvAnim>* slot : {&m_anim, &m_icon}) {
    // When loading, this byte is replaced by the saved one. A saved "absent" skips the slot and
    // leaves the object's current animation untouched.
    uint8_t present = *slot ? 1 : 0;
    aSerialize::serializeValue(unit, present);
    if (!present) continue;
    if (*slot) {
      SerializeAdvState(unit, **slot);
    } else {
      // The saved block must still be read to keep the stream aligned, so it goes into a throwaway
      // animation.
      aAdvAnim dropped;  // saved state of an animation this object no longer has
      SerializeAdvState(unit, dropped);
    }
  }
}
