// Particle systems over time: the emitter, births with their random values, fixed-step motion, death,
// placing and moving, the bounding box and rescaling.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ox2k/gfx/a_fixedStep.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/util/a_random.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// rnd(a, b): a + rand × (b − a) / 32767.
float rnd(const aParticleSystem::Range& r) { return a_randomFloat(r.min, r.max); }
// A draw in [0, 1], used for yes/no choices against a probability.
float chance() { return float(a_rand()) / float(A_RAND_MAX); }
// Colour variation factor for v: 1 − v + rand × v / 32767.
float colorFactor(float v) { return 1.0f - v + float(a_rand()) * v / float(A_RAND_MAX); }
// Size variation factor for v: 1 − rand × v / 32767.
float sizeFactor(float v) { return 1.0f - float(a_rand()) * v / float(A_RAND_MAX); }

// A corner coordinate as the box tests round it: the integer part of coordinate + 0.5, kept within
// reach of 32 bits (NaN counts as far away).
int64_t roundCoord(float v) {
  // Adding 0.5 and truncating toward zero rounds positive values to the nearest integer but pulls
  // negative ones up: 3.6 gives 4, and −1.2 gives 0.
  const float t = v + 0.5f;
  if (!(t > -2.0e9f)) return -2000000000;
  if (t > 2.0e9f) return 2000000000;
  return int64_t(t);
}

struct Box {
  int64_t left, top, right, bottom;
};

Box cornerBox(const aParticle& p) {
  Box b{roundCoord(p.corners[0].x), roundCoord(p.corners[0].y), 0, 0};
  b.right = b.left;
  b.bottom = b.top;
  for (int c = 1; c < 4; ++c) {
    const int64_t x = roundCoord(p.corners[c].x), y = roundCoord(p.corners[c].y);
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

// How many particles a time and rate give: the integer part, none for what is not a positive number,
// and no more than a 32-bit count.
int64_t countOf(double v) {
  // The negated test makes NaN give 0 as well: 2.7 gives 2, and 0.9 gives 0.
  if (!(v >= 1.0)) return 0;
  return v >= 2147483647.0 ? 2147483647 : int64_t(v);
}

}  // namespace

uint32_t aParticleSystem::cap() const {
  // A negative setting allows no particles, and the limit never exceeds MaxParticles.
  return uint32_t(std::clamp<int64_t>(m_settings.maxParticles, 0, MaxParticles));
}

// ---- the emitter ----

void aParticleSystem::update(float dt) {
  if (m_delayLeft < 0) return;  // never started
  // With no step rate, the time gathered so far is discarded rather than carried over to a later
  // rate.
  if (m_settings.fps <= 0) {
    m_remainder = 0;
    return;
  }
  // A non-finite dt is ignored and leaves the remainder as it was.
  if (!std::isfinite(dt)) return;
  const float step = 1.0f / float(m_settings.fps);
  m_remainder += dt;
  // Above 1000 fps the steps of 1000 fps are taken and the time left past them is dropped.
  uint32_t budget = a_fixedStepBudget(m_remainder);
  // Each fixed step advances the clock before stepping, so step sees the time at the end of its
  // own step. With fps 50 and dt 0.05 there are two steps of 0.02, and 0.01 is carried over.
  while (m_remainder >= step) {
    if (budget-- == 0) {
      m_remainder = 0;
      break;
    }
    m_clock += step;
    this->step(step);
    m_remainder -= step;
  }
}

void aParticleSystem::start() {
  // A negative delay would read as "never started": it counts as none.
  m_delayLeft = std::max(0.0f, m_settings.startDelay);
  // A negative bound on the emitter life means an endless emitter with no rest. Both values become
  // −1, so the life check in step never stops it and no rest restart follows.
  if (m_settings.emitterLife.min >= 0 && m_settings.emitterLife.max >= 0) {
    m_emitterLife = rnd(m_settings.emitterLife);
    m_restTime = rnd(m_settings.emitterRestTime);
  } else {
    m_emitterLife = m_restTime = -1;
  }
  m_rate = rnd(m_settings.emitPerSec);
  // Life 0 is a burst: the whole rate is born at once and the emitter is not activated. Starting
  // while already active keeps the original start time.
  if (m_emitterLife != 0) {
    if (!m_active) {
      m_active = true;
      m_emitterStart = m_clock;
    }
  } else {
    emit(countOf(m_rate));  // a burst is not held back by the start delay
  }
  m_stopped = false;
  // Emission counts from now, so time before the start owes no particles.
  m_lastEmission = m_clock;
}

void aParticleSystem::startAt(float x, float y) {
  m_position = m_previous = {x, y};
  start();
}

void aParticleSystem::stop() {
  // The finished callback runs only when the emitter actually goes from active to inactive.
  // m_stopped then blocks the rest-time restart in step.
  if (m_active) {
    if (m_onFinished) m_onFinished(this, m_onFinishedUser);
    m_active = false;
  }
  m_stopped = true;
}

void aParticleSystem::reset() {
  // Settings and any remaining start delay are kept; only the particles and the timing are
  // cleared.
  freeLive();
  m_clock = m_remainder = 0;
  m_active = m_stopped = false;
}

void aParticleSystem::moveTo(float x, float y) {
  // The previous position gives the emitter's heading for relative spread, and step overwrites it
  // with the current position at its end.
  m_previous = m_position;
  m_position = {x, y};
}

void aParticleSystem::moveAllTo(float x, float y) {
  const float dx = x - m_position.x, dy = y - m_position.y;
  // Corners are shifted along with positions instead of being recomputed, so shape and angle stay
  // as they were.
  for (aParticle* p = m_live; p; p = p->next) {
    p->position.x += dx;
    p->position.y += dy;
    p->birthPoint.x += dx;
    p->birthPoint.y += dy;
    for (plat::Vec2& c : p->corners) {
      c.x += dx;
      c.y += dy;
    }
  }
  moveTo(x, y);
}

// ---- one step ----

void aParticleSystem::step(float x) {
  // Particles, newest first.
  aParticle* prev = nullptr;
  for (aParticle* p = m_live; p;) {
    aParticle* next = p->next;
    const float age = m_clock - p->birthTime;
    // A particle killed offscreen is always recycled, even in a looping system.
    const bool gone = m_settings.killOffscreen && offscreen(*p);
    if (age >= p->life || gone) {
      if (m_onDied) m_onDied(this, p, m_onDiedUser);
      (prev ? prev->next : m_live) = next;
      if (!m_settings.loopPs || gone) {
        p->next = m_free;
        m_free = p;
        --m_liveCount;
      } else {
        rebirth(*p);  // goes to the front, before the particles already stepped
        // When p was the head, unlinking made next the head and rebirth put p in front of it, so p
        // now precedes next and must become prev. Otherwise prev still precedes next. A reborn
        // particle is not moved in this step.
        if (!prev) prev = p;
      }
    } else {
      move(*p, x, age);
      prev = p;
    }
    p = next;
  }

  // Emission.
  if (m_delayLeft > 0) {
    // When the delay runs out, emitter life and emission both count from this moment.
    m_delayLeft -= x;
    if (m_delayLeft <= 0) {
      m_emitterStart = m_lastEmission = m_clock;
      m_delayLeft = 0;
    }
  } else if (m_active) {
    if (m_rate == 0) {
      m_lastEmission = m_clock;
    } else {
      // Only whole particles are born, and the mark advances by exactly their share of time,
      // keeping the fraction. At 30 per second over 0.05 s, 1.5 are owed, 1 is born and the mark
      // moves on 1/30 s. Births refused by the cap are not owed later.
      const int64_t n = countOf((m_clock - m_lastEmission) * m_rate);
      m_lastEmission += float(n) / m_rate;
      emit(n);
    }
    // A positive emitter life stops the emitter once that much time has passed since it started; a
    // life of −1 never does.
    if (m_emitterLife > 0 && m_clock - m_emitterStart >= m_emitterLife) stop();
  } else if (!m_stopped && m_restTime >= 0) {
    if (m_clock - m_lastEmission >= m_restTime) {
      start();
      m_delayLeft = 0;  // a restart has no delay
    }
  }
  m_previous = m_position;
}

bool aParticleSystem::offscreen(const aParticle& p) const {
  const Box b = cornerBox(p);
  // A box that only touches an edge of the kill rect already counts as outside.
  return b.right <= m_killRect.left() || b.bottom <= m_killRect.top() || b.left >= m_killRect.right() ||
         b.top >= m_killRect.bottom();
}

// ---- births ----

void aParticleSystem::emit(int64_t n) {
  if (n <= 0) return;
  const uint32_t limit = cap();
  // With relative spread, angle 0 points from the current position back toward the previous one,
  // opposite to the emitter's movement. Standing still gives atan2(0, 0) = 0, plus π.
  const float base = m_settings.spreadRelative
                         ? std::atan2(m_position.y - m_previous.y, m_position.x - m_previous.x) + float(M_PI)
                         : 0.0f;
  float c = 1, s = 0;
  // Only rectangle and line emitters are rotated. Other types leave c = 1 and s = 0, which they do
  // not use.
  if (m_settings.emitterType == Rectangle || m_settings.emitterType == Line) {
    c = std::cos(m_settings.emitterAngle);
    s = std::sin(m_settings.emitterAngle);
  }
  // Births stop at the cap even when more are owed. Particles from the free list are reused before
  // new ones are allocated.
  for (int64_t born = 0; born < n && m_liveCount < limit; ++born) {
    aParticle* p = m_free;
    if (p) m_free = p->next;
    else p = new aParticle;
    birth(*p, base, c, s);
    ++m_liveCount;
  }
}

void aParticleSystem::birth(aParticle& p, float baseAngle, float c, float s) {
  const Settings& st = m_settings;
  p.birthTime = m_clock;
  p.life = rnd(st.particleLife);
  p.halfLife = p.life / 2;
  p.accRadial = rnd(st.radialAcc);
  p.accTangential = rnd(st.tangentialAcc);
  p.accH = rnd(st.wind);
  p.accV = rnd(st.gravity);
  // With randFlip each particle is mirrored by a coin toss; otherwise defFlip decides for every
  // particle.
  p.mirrored = st.randFlip ? chance() < 0.5f : st.defFlip != 0;
  sizesAndColors(p);

  const float angle = rnd(st.spread) + baseAngle;
  p.direction = {std::cos(angle), std::sin(angle)};
  const float speed = rnd(st.velocity);
  p.velocity = {speed * p.direction.x, speed * p.direction.y};
  p.facesDirection = st.spinByDir != 0;
  if (p.facesDirection) {
    p.angle = std::atan2(p.direction.y, p.direction.x);
    p.spin = 0;
  } else {
    p.angle = 0;
    p.spin = rnd(st.spin);
    // The spin is reversed when spinInverse is at least a fresh draw in [0, 1], so with 1 it is
    // always reversed.
    if (st.spinInverse >= chance()) p.spin = -p.spin;
  }

  const plat::Vec2 e = m_position;
  const float a = st.emitterSize.min, b = st.emitterSize.max;
  // A rectangle gives a point within ±min along the emitter angle and ±max across it. A line gives
  // a point from −min to +max along the angle. Other types give a distance from min to max along
  // the particle's own direction, and leave the birth point at the emitter so later directions
  // point away from it.
  if (st.emitterType == Rectangle) {
    const float o = a_randomFloat(-a, a);
    const float q = a_randomFloat(-b, b);
    p.position = {e.x - c * o + s * q, e.y - s * o - c * q};
    p.birthPoint = p.position;
  } else if (st.emitterType == Line) {
    const float o = a_randomFloat(-a, b);
    p.position = {e.x + c * o, e.y + s * o};
    p.birthPoint = p.position;
  } else {
    const float r = a_randomFloat(a, b);
    p.position = {e.x + r * p.direction.x, e.y + r * p.direction.y};
    p.birthPoint = e;
  }
  corners(p);
  if (m_onBorn) m_onBorn(this, &p, m_onBornUser);
  p.next = m_live;
  m_live = &p;
}

// Born again where it is: a new life, sizes and colours; position, motion, spin and mirroring stay.
void aParticleSystem::rebirth(aParticle& p) {
  p.birthTime = m_clock;
  p.life = rnd(m_settings.particleLife);
  p.halfLife = p.life / 2;
  sizesAndColors(p);
  corners(p);
  if (m_onBorn) m_onBorn(this, &p, m_onBornUser);
  p.next = m_live;
  m_live = &p;
}

void aParticleSystem::sizesAndColors(aParticle& p) {
  const Settings& st = m_settings;
  // A looping system varies only the mid size and the mid colour, and keeps the start and end
  // values as set.
  const bool loop = st.loopPs != 0;
  const float half = p.halfLife;

  plat::Vec2 start = st.sizeMin, mid = st.sizeMid, end = st.sizeMax;
  if (const float v = st.sizeVar; v != 0) {
    auto scale = [](plat::Vec2& size, float f) {
      size.x *= f;
      size.y *= f;
    };
    if (!loop) scale(start, sizeFactor(v));
    scale(mid, sizeFactor(v));
    if (!loop) scale(end, sizeFactor(v));
  }
  p.size = start;
  // These are rates per second over each half of the life. Start 10, mid 20 and a half life of 0.5
  // give growth of 20 per second in the first half.
  p.growth[0] = {(mid.x - start.x) / half, (mid.y - start.y) / half};
  p.growth[1] = {(end.x - mid.x) / half, (end.y - mid.y) / half};

  float S[4] = {st.colorStart.r, st.colorStart.g, st.colorStart.b, st.colorStart.a};
  float M[4] = {st.colorMid.r, st.colorMid.g, st.colorMid.b, st.colorMid.a};
  float E[4] = {st.colorEnd.r, st.colorEnd.g, st.colorEnd.b, st.colorEnd.a};
  if (const float w = st.alphaVar; w != 0) {
    M[3] *= colorFactor(w);
    if (!loop) {
      S[3] *= colorFactor(w);
      E[3] *= colorFactor(w);
    }
  }
  const float j = st.colorVar;
  // In the old scheme the mid colour moves toward the end by one random share k of at most
  // colorVar. Unless looping, the start colour moves toward that mid by the same share. Alpha
  // takes no part in the share.
  if (st.oldColorRnd) {
    float k = a_randomFloat(0, j);
    for (int i = 0; i < 3; ++i) M[i] += (E[i] - M[i]) * k;
    for (int i = 0; i < 4; ++i) p.colorChange[1][i] = (E[i] - M[i]) / half;
    if (loop) k = 0;
    for (int i = 0; i < 3; ++i) p.color[i] = S[i] + (M[i] - S[i]) * k;
    p.color[3] = S[3];
    for (int i = 0; i < 4; ++i) p.colorChange[0][i] = (M[i] - p.color[i]) / half;
  } else {
    // In the new scheme start, mid and end each get their own brightness factor on red, green and
    // blue.
    if (!loop) {
      const float fs = colorFactor(j);
      for (int i = 0; i < 3; ++i) S[i] *= fs;
      const float fe = colorFactor(j);
      for (int i = 0; i < 3; ++i) E[i] *= fe;
    }
    const float fm = colorFactor(j);
    for (int i = 0; i < 3; ++i) M[i] *= fm;
    for (int i = 0; i < 4; ++i) {
      p.colorChange[1][i] = (E[i] - M[i]) / half;
      p.colorChange[0][i] = (M[i] - S[i]) / half;
      p.color[i] = S[i];
    }
  }
}

// ---- motion ----

void aParticleSystem::move(aParticle& p, float x, float age) {
  // Radial acceleration pushes along the direction from the birth point and tangential
  // acceleration along its perpendicular (−y, x). Wind and gravity act on the x and y axes.
  p.velocity.x += p.accRadial * x * p.direction.x;
  p.velocity.y += p.accRadial * x * p.direction.y;
  p.velocity.x += p.accTangential * x * -p.direction.y;
  p.velocity.y += p.accTangential * x * p.direction.x;
  p.velocity.x += p.accH * x;
  p.velocity.y += p.accV * x;

  // The first half's rates apply while the age is below the half life.
  const int half = p.halfLife > age ? 0 : 1;
  p.size.x += p.growth[half].x * x;
  p.size.y += p.growth[half].y * x;
  for (int i = 0; i < 4; ++i) p.color[i] += p.colorChange[half][i] * x;

  p.position.x += p.velocity.x * x;
  p.position.y += p.velocity.y * x;
  const float dx = p.position.x - p.birthPoint.x, dy = p.position.y - p.birthPoint.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The direction is re-aimed from the birth point. At the birth point itself the old direction is
  // kept.
  if (length != 0) p.direction = {dx / length, dy / length};

  if (p.facesDirection) {
    p.angle = std::atan2(p.direction.y, p.direction.x);
  } else {
    p.angle += p.spin * x;
    if (p.angle >= kTwoPi) p.angle -= kTwoPi;
    else if (p.angle <= -kTwoPi) p.angle += kTwoPi;
  }
  corners(p);
}

void aParticleSystem::corners(aParticle& p) const {
  const float w = p.size.x, h = p.size.y;
  // The pivot sits rotCenter of the way across the size, and mirroring measures it from the other
  // side. Width 10 and rotCenter.x 0.25 give 2.5 to the left and 7.5 to the right, swapped when
  // mirrored.
  const float left = w * (p.mirrored ? 1 - m_settings.rotCenter.x : m_settings.rotCenter.x);
  const float top = h * m_settings.rotCenter.y;
  const float right = w - left, bottom = h - top;
  // Corner order is top-left, top-right, bottom-left, bottom-right, relative to the pivot.
  const plat::Vec2 local[4] = {{-left, -top}, {right, -top}, {-left, bottom}, {right, bottom}};
  if (p.angle == 0) {
    for (int i = 0; i < 4; ++i) p.corners[i] = {p.position.x + local[i].x, p.position.y + local[i].y};
    return;
  }
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  for (int i = 0; i < 4; ++i)
    p.corners[i] = {p.position.x + local[i].x * c - local[i].y * s, p.position.y + local[i].x * s + local[i].y * c};
}

// ---- bounding box and rescaling ----

aRect aParticleSystem::boundingRect() const {
  if (!m_live) return aRect();
  Box all = cornerBox(*m_live);
  for (const aParticle* p = m_live->next; p; p = p->next) {
    const Box b = cornerBox(*p);
    all.left = std::min(all.left, b.left);
    all.top = std::min(all.top, b.top);
    all.right = std::max(all.right, b.right);
    all.bottom = std::max(all.bottom, b.bottom);
  }
  // The union is clamped into the rect's 16-bit fields: the origin to the int16 range and the size
  // to 0..65535, measured from the clamped origin.
  const int64_t x = std::clamp<int64_t>(all.left, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
  const int64_t y = std::clamp<int64_t>(all.top, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
  const int64_t w = std::clamp<int64_t>(all.right - x, 0, std::numeric_limits<uint16_t>::max());
  const int64_t h = std::clamp<int64_t>(all.bottom - y, 0, std::numeric_limits<uint16_t>::max());
  return aRect(int16_t(x), int16_t(y), uint16_t(w), uint16_t(h));
}

void aParticleSystem::rescale(float zx, float zy) {
  // Zero, negative, NaN or infinite factors leave the system unchanged.
  if (!(zx > 0) || !(zy > 0) || !std::isfinite(zx) || !std::isfinite(zy)) return;
  // Values with no axis of their own, such as speeds along a direction, use the mean of the two
  // factors.
  const float zm = (zx + zy) / 2;
  Settings& s = m_settings;
  auto range = [](Range& r, float f) {
    r.min *= f;
    r.max *= f;
  };
  auto vec = [zx, zy](plat::Vec2& v) {
    v.x *= zx;
    v.y *= zy;
  };
  // A rectangle emitter's two extents take the x and y factors separately; other emitter sizes
  // take the mean.
  if (s.emitterType == Rectangle) {
    s.emitterSize.min *= zx;
    s.emitterSize.max *= zy;
  } else {
    range(s.emitterSize, zm);
  }
  range(s.velocity, zm);
  range(s.radialAcc, zm);
  range(s.tangentialAcc, zm);
  range(s.wind, zx);
  range(s.gravity, zy);
  vec(s.sizeMin);
  vec(s.sizeMid);
  vec(s.sizeMax);

  const plat::Vec2 e = m_position;
  for (aParticle* p = m_live; p; p = p->next) {
    // Particles are scaled about the emitter's position, which itself stays put, and their corners
    // are then rebuilt from the new sizes.
    p->position = {e.x + (p->position.x - e.x) * zx, e.y + (p->position.y - e.y) * zy};
    p->birthPoint = {e.x + (p->birthPoint.x - e.x) * zx, e.y + (p->birthPoint.y - e.y) * zy};
    vec(p->velocity);
    vec(p->size);
    vec(p->growth[0]);
    vec(p->growth[1]);
    p->accH *= zx;
    p->accV *= zy;
    p->accRadial *= zm;
    p->accTangential *= zm;
    corners(*p);
  }
}
