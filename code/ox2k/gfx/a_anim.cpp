#include "ox2k/gfx/a_anim.h"

#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/gfx/a_fixedStep.h"

aAnim::aAnim() = default;

aAnim::aAnim(const aAnim& other)
    : aSprite(other),
      m_stopped(other.m_stopped),
      m_frameTime(other.m_frameTime),
      m_elapsed(other.m_elapsed),
      m_defaultFlags(other.m_defaultFlags),
      m_flags(other.m_flags) {
  setFrame(other.getCurrentFrame(), 0);
}

aAnim& aAnim::operator=(const aAnim& other) {
  if (this == &other) return *this;
  aSprite::operator=(other);
  m_stopped = other.m_stopped;
  m_frameTime = other.m_frameTime;
  m_elapsed = other.m_elapsed;
  m_defaultFlags = other.m_defaultFlags;
  m_flags = other.m_flags;
  setFrame(other.getCurrentFrame(), 0);
  return *this;
}

aAnim::~aAnim() = default;

void aAnim::play() {
  m_elapsed = 0.0f;
  m_flags = m_defaultFlags;
  m_stopped = false;
}

void aAnim::setFrameTime(float t) {
  if (!(t > 0)) ox2k::assertionFailed("t>0", __PRETTY_FUNCTION__, "gfx/a_anim", 34);
  m_frameTime = t;
}

void aAnim::setFrameTimeUnchecked(float t) {
  if (!(t > 0)) {
    try {
      setFrameTime(t);
    } catch (const aException&) {
    }
  }
  m_frameTime = t;
}

void aAnim::update(float seconds) {
  if (m_stopped) return;
  // A frame time that is not above 0 (accepted from animation files) moves one tick per update rather
  // than looping without end.
  if (!(m_frameTime > 0)) {
    m_elapsed = 0.0f;
    tick();
    return;
  }
  m_elapsed += seconds;
  // A frame time under a millisecond would run without bound: past the ticks of 1000 per second the
  // time gathered is dropped.
  uint32_t budget = a_fixedStepBudget(m_elapsed);
  while (!m_stopped && m_elapsed >= m_frameTime) {
    if (budget-- == 0) {
      m_elapsed = 0.0f;
      break;
    }
    m_elapsed -= m_frameTime;
    tick();
  }
}

void aAnim::tick() {
  const bool reverse = m_flags & Reverse;
  // The last tick of the end frame in the current direction turns (ping-pong) or stops the run.
  if ((reverse ? isFirstFrame() : isLastFrame()) && getTicksLeft() == 1) {
    if (m_flags & PingPong) {
      m_flags ^= Reverse;
      if (!(m_flags & Loop)) m_flags &= ~PingPong;  // without loop it turns only once
      return;
    }
    if (!(m_flags & Loop)) {
      m_stopped = true;
      return;
    }
  }
  if (reverse) prevFrameTick();
  else nextFrameTick();
}

void serializeAnimState(aSerialize::aSerializeUnit& unit, aAnim& anim) {
  using aSerialize::aSerializeUnit;
  int32_t defaultFlags = anim.getDefaultFlags();
  float frameTime = anim.getFrameTime();
  uint8_t playing = anim.isStopped() ? 0 : 1;
  uint16_t frame = anim.getCurrentFrame();
  constexpr size_t kSize = sizeof defaultFlags + sizeof frameTime + sizeof playing + sizeof frame;
  if (unit.getMode() == aSerializeUnit::Loading && unit.dataLeft() < kSize)
    throw aSerialize::aSerializeException(aSerialize::ErrNoData);
  unit.serializeBytes(&defaultFlags, sizeof defaultFlags);
  unit.serializeBytes(&frameTime, sizeof frameTime);
  unit.serializeBytes(&playing, sizeof playing);
  unit.serializeBytes(&frame, sizeof frame);
  if (unit.getMode() != aSerializeUnit::Loading) return;
  if (!(frameTime > 0)) throw aSerialize::aSerializeException(aSerialize::ErrBadData);
  anim.setDefaultFlags(defaultFlags);
  anim.setFrameTime(frameTime);
  if (playing) anim.play();
  else anim.stop();
  anim.setFrame(frame, 0);
}
