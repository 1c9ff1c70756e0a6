// Particle simulation: births and their random draws, emitter timing, motion, death, moving, the
// bounding box and rescaling. Steps of 1/4 s and 1/64 s keep the clocks exact.
#include <cmath>
#include <vector>

#include "particle_fixture.h"

namespace gfx_test {
namespace {

// Walks the live list from firstParticle through next; later loops pair these pointers with copies
// taken in the same order.
std::vector<const aParticle*> particles(const aParticleSystem& ps) {
  std::vector<const aParticle*> out;
  for (const aParticle* p = ps.firstParticle(); p; p = p->next) out.push_back(p);
  return out;
}

// Reseeds a_rand and replays the same sequence in RandSequence, checking each birth field against
// the draw it should take. Any added, dropped or reordered draw shifts every later value.
TEST_F(ParticleTest, BirthDrawsItsRandomValuesInOrder) {
  aParticleSystem& ps = system(
      "fps 4\nemitter_life 0 0\nemitter_rtime 5 9\nemit_per_sec 1 1\nparticle_life 1 3\nradial_acc 1 2\n"
      "tangential_acc 3 4\nwind 5 6\ngravity 7 8\nrand_flip 1\nsize_var 0.5\nsize_min 10 20\nsize_mid 30 30\n"
      "size_max 40 40\ncolor FF808080 FF404040 00202020 0.5 0.25\nspread 0 1\nvelocity 10 20\nspin 1 2 0.5\n"
      "emitter_size 3 6\n");
  a_srand(77);
  ps.startAt(20, 30);
  ASSERT_EQ(ps.liveCount(), 1u);
  const aParticle& p = *ps.firstParticle();

  RandSequence r(77);
  // The emitter life is drawn even though its range is 0..0.
  r.next();  // emitter life
  // With emitter_life 0 the system bursts, and restTime holds the wait drawn from emitter_rtime
  // 5..9.
  EXPECT_FLOAT_EQ(ps.restTime(), r.rnd(5, 9));
  r.next();  // rate
  // rnd(min, max) maps one draw into the range. halfLife, life/2, splits the size and colour
  // curves into two halves.
  const float life = r.rnd(1, 3);
  EXPECT_FLOAT_EQ(p.life, life);
  EXPECT_FLOAT_EQ(p.halfLife, life / 2);
  EXPECT_FLOAT_EQ(p.accRadial, r.rnd(1, 2));
  EXPECT_FLOAT_EQ(p.accTangential, r.rnd(3, 4));
  EXPECT_FLOAT_EQ(p.accH, r.rnd(5, 6));
  EXPECT_FLOAT_EQ(p.accV, r.rnd(7, 8));
  // The particle is mirrored when draw/32767 is below the rand_flip value of 0.5 in this script.
  EXPECT_EQ(p.mirrored, float(r.next()) / 32767.0f < 0.5f);
  // Each size factor is 1 − draw·size_var/32767, so with size_var 0.5 it lies between 0.5 and 1.
  const float startSize = 1 - float(r.next()) * 0.5f / 32767.0f;
  EXPECT_FLOAT_EQ(p.size.x, 10 * startSize);
  EXPECT_FLOAT_EQ(p.size.y, 20 * startSize);
  const float midSize = 1 - float(r.next()) * 0.5f / 32767.0f;
  // growth[0] is the first-half rate: mid size minus start size, divided by half the life.
  EXPECT_FLOAT_EQ(p.growth[0].x, (30 * midSize - 10 * startSize) / (life / 2));
  r.next();  // end size
  // Alpha: middle, start, end; then the start, end and middle colour factors.
  auto factor = [&r](float v) { return 1 - v + float(r.next()) * v / 32767.0f; };
  const float midAlpha = factor(0.25f), startAlpha = factor(0.25f);
  factor(0.25f);
  const float startRgb = factor(0.5f);
  factor(0.5f);
  const float midRgb = factor(0.5f);
  EXPECT_FLOAT_EQ(p.color[3], startAlpha);
  // The 0x80 red of FF808080 gives 128/255, scaled by the start factor.
  EXPECT_FLOAT_EQ(p.color[0], (128.0f / 255.0f) * startRgb);
  // colorChange[0] is the first-half rate toward the middle colour, whose 0x40 green gives 64/255.
  EXPECT_FLOAT_EQ(p.colorChange[0][3], (midAlpha - startAlpha) / (life / 2));
  EXPECT_FLOAT_EQ(p.colorChange[0][1], ((64.0f / 255.0f) * midRgb - (128.0f / 255.0f) * startRgb) / (life / 2));
  // The spread draw gives the direction and the velocity draw the speed, in that order.
  const float angle = r.rnd(0, 1);
  const float speed = r.rnd(10, 20);
  EXPECT_FLOAT_EQ(p.velocity.x, speed * std::cos(angle));
  EXPECT_FLOAT_EQ(p.velocity.y, speed * std::sin(angle));
  float spin = r.rnd(1, 2);
  // The spin is negated when the spin line's third value, 0.5, is at least draw/32767.
  if (0.5f >= float(r.next()) / 32767.0f) spin = -spin;
  EXPECT_FLOAT_EQ(p.spin, spin);
  // The emitter_size draw is the distance from the emitter, along the same angle as the velocity.
  const float radius = r.rnd(3, 6);
  EXPECT_FLOAT_EQ(p.position.x, 20 + radius * std::cos(angle));
  EXPECT_FLOAT_EQ(p.position.y, 30 + radius * std::sin(angle));
  EXPECT_FLOAT_EQ(p.birthPoint.x, 20);
  // The next a_rand equals the replay's next value, so the birth used no further draw.
  EXPECT_EQ(a_rand(), r.next());  // nothing else was drawn
}

TEST_F(ParticleTest, RectangleAndLineEmittersPlaceParticlesAroundTheEmitter) {
  // Rectangle turned by a quarter: o runs along y, q along x.
  aParticleSystem& rect = system(still(2, "emitter_type 1\nemitter_size 4 2\nemitter_angle 1.5707964\n"));
  a_srand(5);
  rect.startAt(30, 20);
  RandSequence r(5);
  for (int i = 0; i < 15; ++i) r.next();  // start (3); life and accelerations (5), colours (3), motion (4)
  const float o = r.rnd(-4, 4), q = r.rnd(-2, 2);
  const aParticle& p = *rect.firstParticle();
  const float c = std::cos(1.5707964f), s = std::sin(1.5707964f);
  // o runs along the rectangle and q across it, both turned by emitter_angle about the emitter at
  // (30, 20).
  EXPECT_FLOAT_EQ(p.position.x, 30 - c * o + s * q);
  EXPECT_FLOAT_EQ(p.position.y, 20 - s * o - c * q);
  EXPECT_FLOAT_EQ(p.birthPoint.x, p.position.x);

  // For the line emitter with emitter_size 4 10, every one of 50 births keeps the emitter's y,
  // with x between 4 left and 10 right of 30.
  aParticleSystem& line = system(still(2, "emitter_type 2\nemitter_size 4 10\n"));
  for (int i = 0; i < 50; ++i) {
    line.startAt(30, 20);
    const aParticle& lp = *line.firstParticle();
    EXPECT_FLOAT_EQ(lp.position.y, 20);
    EXPECT_GE(lp.position.x, 26);
    EXPECT_LE(lp.position.x, 40);
  }
}

TEST_F(ParticleTest, BurstsComeEveryRestTimeUntilStopped) {
  aParticleSystem& ps = system("fps 4\nemitter_life 0 0\nemit_per_sec 20 20\nemitter_rtime 1 1\nparticle_life 100 100\n"
                               "max_particles 500\nstart_delay 5\n");
  ps.startAt(30, 20);
  EXPECT_EQ(ps.liveCount(), 20u);  // the delay does not hold the burst back
  EXPECT_FALSE(ps.isEmitting());
  // At 4.75 s neither the delay nor the rest time has brought a second burst.
  ps.update(4.75f);
  EXPECT_EQ(ps.liveCount(), 20u);
  ps.update(0.25f);  // delay over at 5 s
  ps.update(0.75f);
  EXPECT_EQ(ps.liveCount(), 20u);
  ps.update(0.25f);  // 6 s: one rest time later
  EXPECT_EQ(ps.liveCount(), 40u);
  ps.update(1.0f);
  // At 7 s, another rest time later, a third burst arrives.
  EXPECT_EQ(ps.liveCount(), 60u);
  ps.stop();
  // After stop no burst comes, and the 100 s particle life keeps all 60 alive.
  ps.update(5.0f);
  EXPECT_EQ(ps.liveCount(), 60u);
}

TEST_F(ParticleTest, AContinuousEmitterEmitsItsRateUntilItsLifeEnds) {
  int finished = 0;
  aParticleSystem& ps = system("fps 4\nemitter_life 1 1\nemit_per_sec 8 8\nparticle_life 100 100\n");
  ps.setEmitterFinishedHook([](aParticleSystem*, void* n) { ++*static_cast<int*>(n); }, &finished);
  ps.startAt(30, 20);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_EQ(ps.liveCount(), 0u);
  // At 8 per second, half a second in two steps of 0.25 s emits 4.
  ps.update(0.5f);
  EXPECT_EQ(ps.liveCount(), 4u);
  ps.update(0.5f);
  EXPECT_EQ(ps.liveCount(), 8u);
  // At 1 s the emitter's life ends, and the finished hook has run exactly once.
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(finished, 1);
  ps.update(2);
  EXPECT_EQ(ps.liveCount(), 8u);

  // A negative life emits until stopped.
  aParticleSystem& forever = system("fps 4\nemitter_life -1 -1\nemit_per_sec 8 8\nparticle_life 100 100\n");
  forever.startAt(30, 20);
  // Ten seconds at 8 per second gives 80 with no end of life.
  forever.update(10);
  EXPECT_EQ(forever.liveCount(), 80u);
  EXPECT_TRUE(forever.isEmitting());
  forever.stop();
  forever.update(1);
  EXPECT_EQ(forever.liveCount(), 80u);
  EXPECT_TRUE(forever.hasLiveParticles());
}

TEST_F(ParticleTest, StartDelayHoldsEmissionBack) {
  aParticleSystem& ps = system("fps 4\nemitter_life -1 -1\nemit_per_sec 8 8\nparticle_life 100 100\nstart_delay 2\n");
  // Updates before startAt do nothing, so the clock stays 0.
  ps.update(3);  // never started: nothing happens
  EXPECT_FLOAT_EQ(ps.clock(), 0);
  ps.startAt(30, 20);
  ps.update(2);
  EXPECT_EQ(ps.liveCount(), 0u);
  // Emission starts after the 2 s delay. The next 0.25 s step emits 8 × 0.25 = 2.
  EXPECT_FLOAT_EQ(ps.emitterStartTime(), 2);
  ps.update(0.25f);
  EXPECT_EQ(ps.liveCount(), 2u);

  // A copy of a never-started system starts itself at its first step, without the delay.
  aParticleSystem& fresh = system("fps 4\nemitter_life -1 -1\nemit_per_sec 8 8\nparticle_life 100 100\nstart_delay 2\n");
  // The copy starts itself at its first update; its second 0.25 s step emits 2.
  aParticleSystem copy(fresh);
  copy.update(0.25f);
  EXPECT_TRUE(copy.isEmitting());
  copy.update(0.25f);
  EXPECT_EQ(copy.liveCount(), 2u);
}

TEST_F(ParticleTest, SizeFollowsItsTwoHalves) {
  // At fps 64 with life 2, half life is 1 s. The first half grows at (40 − 10)/1 = 30 per second,
  // the second shrinks at (0 − 40)/1 = −40 per second, 1/64 of that per step.
  aParticleSystem& ps = system(
      "fps 64\nemitter_life 0 0\nemit_per_sec 1 1\nemitter_rtime 100 100\nvelocity 0 0\nparticle_life 2 2\n"
      "size_min 10 10\nsize_mid 40 40\nsize_max 0 0\n");
  ps.startAt(30, 20);
  ps.update(63.0f / 64);
  EXPECT_FLOAT_EQ(ps.firstParticle()->size.x, 10 + 63 * 30.0f / 64);
  ps.update(1.0f / 64);  // the step at half life already shrinks
  EXPECT_FLOAT_EQ(ps.firstParticle()->size.x, 10 + 63 * 30.0f / 64 - 40.0f / 64);
  ps.update(63.0f / 64);
  // After 63 more steps the size is 10 + 63·30/64 − 64·40/64, about 0.47, inside the 0.5
  // tolerance.
  EXPECT_NEAR(ps.firstParticle()->size.x, 0, 0.5f);
  ps.update(1.0f / 64);  // age 2: dead
  EXPECT_EQ(ps.liveCount(), 0u);
}

TEST_F(ParticleTest, ColourMovesFromStartThroughMiddleToEnd) {
  // Colours are ARGB and color[0] is red: start is opaque blue, the middle is red with alpha 0x80,
  // and the end is transparent green. Variation 0 makes every factor 1.
  aParticleSystem& ps = system(
      "fps 64\nemitter_life 0 0\nemit_per_sec 1 1\nemitter_rtime 100 100\nparticle_life 2 2\n"
      "color FF0000FF 80FF0000 0000FF00 0 0\n");
  ps.startAt(30, 20);
  const aParticle& p = *ps.firstParticle();
  EXPECT_FLOAT_EQ(p.color[2], 1);
  EXPECT_FLOAT_EQ(p.color[3], 1);
  ps.update(1);
  // 63 steps of the first half and one of the second.
  const float midAlpha = 128.0f / 255;
  // Red rises 1 per second for 63 steps to 63/64, then falls 1 per second for one step to 62/64.
  EXPECT_FLOAT_EQ(p.color[0], 62.0f / 64);
  EXPECT_NEAR(p.color[3], 1 + 63 * (midAlpha - 1) / 64 - midAlpha / 64, 1e-5);
  ps.update(63.0f / 64);
  EXPECT_FLOAT_EQ(p.color[0], 62.0f / 64 - 63.0f / 64);  // not clamped during the life
  EXPECT_NEAR(p.color[1], 1, 0.04f);
  EXPECT_NEAR(p.color[3], 0, 0.04f);
}

TEST_F(ParticleTest, SpinTurnsEveryParticleTheWayTheChanceSays) {
  // A spin chance of 1 negates every spin, so after 0.25 s each angle is −0.25.
  aParticleSystem& ps = system(still(4, "emit_per_sec 30 30\nspin 1 1 1\n"));
  ps.startAt(30, 20);
  ps.update(0.25f);
  for (const aParticle* p : particles(ps)) {
    EXPECT_FLOAT_EQ(p->spin, -1);
    EXPECT_FLOAT_EQ(p->angle, -0.25f);
  }
  // Positive angles turn clockwise: a particle facing down has its top-left corner at the top right.
  aParticleSystem& down = system(still(10, "spin_by_dir 1\nspread 1.5707964 1.5707964\n"));
  down.startAt(30, 20);
  const aParticle& p = *down.firstParticle();
  EXPECT_NEAR(p.corners[0].x, 35, 1e-4);
  EXPECT_NEAR(p.corners[0].y, 15, 1e-4);
  EXPECT_NEAR(p.corners[3].x, 25, 1e-4);
  EXPECT_NEAR(p.corners[3].y, 25, 1e-4);
}

TEST_F(ParticleTest, LoopedParticlesAreRebornWhereTheyAreUnlessTheyLeaveTheScreen) {
  // At fps 4 a life of 0.5 s is two steps, so each looped particle is reborn every second step.
  aParticleSystem& ps = system(
      "fps 4\nemitter_life 0 0\nemit_per_sec 10 10\nemitter_rtime 100 100\nparticle_life 0.5 0.5\n"
      "loop_ps 1\nvelocity 4 4\nsize_min 2 2\nsize_mid 2 2\nsize_max 2 2\n");
  int died = 0;
  ps.setParticleDiedHook([](aParticleSystem*, aParticle*, void* n) { ++*static_cast<int*>(n); }, &died);
  ps.startAt(30, 20);
  ps.update(3);
  EXPECT_EQ(ps.liveCount(), 10u);
  EXPECT_EQ(particles(ps).size(), 10u);
  // Ten particles, each reborn 6 times in 3 s, call the died hook 60 times.
  EXPECT_EQ(died, 60);  // each reborn every half second
  for (const aParticle* p : particles(ps)) {
    // Kept moving at 4 px/s in the six steps of the twelve in which it was not reborn.
    const float dx = p->position.x - 30, dy = p->position.y - 20;
    // The distance is 4 px/s × 1.5 s = 6 px.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 6, 0.01f);
  }

  // Moving at 100 px/s along +x from x = 50, the particles leave the 64-wide screen within half a
  // second and die instead of being reborn.
  aParticleSystem& away = system(
      "fps 4\nemitter_life 0 0\nemit_per_sec 10 10\nemitter_rtime 100 100\nparticle_life 0.5 0.5\n"
      "loop_ps 1\nkilloffscr 1\nvelocity 100 100\nspread 0 0\nsize_min 2 2\nsize_mid 2 2\nsize_max 2 2\n");
  away.startAt(50, 20);
  away.update(0.5f);
  EXPECT_EQ(away.liveCount(), 0u);
}

TEST_F(ParticleTest, ParticlesWhollyOutsideTheKillRectangleDie) {
  struct Case {
    float x, y;
    bool lives;
  };
  // 10 × 10 quads centred on (x, y), on the 64 × 48 screen.
  const Case cases[] = {{-5, 20, false}, {-4.4f, 20, true}, {69, 20, false}, {68.4f, 20, true},
                        {30, -5, false}, {30, -4.4f, true}, {30, 53, false}, {30, 52.4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    aParticleSystem& ps = system(still(10, "killoffscr 1\n"));
    ps.startAt(c.x, c.y);
    ps.update(0.25f);
    // A centre of −5 puts the right edge at 0, wholly outside, while −4.4 leaves 0.6 inside. In
    // the same way 69 − 5 = 64 meets the right edge of the screen.
    EXPECT_EQ(ps.liveCount(), c.lives ? 1u : 0u);
    aParticleSystem& keep = system(still(10));
    keep.startAt(c.x, c.y);
    keep.update(0.25f);
    EXPECT_EQ(keep.liveCount(), 1u);
  }
}

// moveAllTo shifts the emitter and every particle by the same delta, here (10, −5), including
// birth points and corners. moveTo moves only the emitter.
TEST_F(ParticleTest, MoveAllToCarriesTheParticlesAndMoveToLeavesThemBehind) {
  aParticleSystem& ps = system(still(4, "emit_per_sec 3 3\nvelocity 10 20\n"));
  ps.startAt(20, 20);
  ps.update(0.25f);
  std::vector<aParticle> before;
  for (const aParticle* p : particles(ps)) before.push_back(*p);
  ps.moveAllTo(30, 15);
  size_t i = 0;
  for (const aParticle* p : particles(ps)) {
    EXPECT_FLOAT_EQ(p->position.x, before[i].position.x + 10);
    EXPECT_FLOAT_EQ(p->position.y, before[i].position.y - 5);
    EXPECT_FLOAT_EQ(p->birthPoint.x, before[i].birthPoint.x + 10);
    EXPECT_FLOAT_EQ(p->corners[3].y, before[i].corners[3].y - 5);
    ++i;
  }
  EXPECT_FLOAT_EQ(ps.position().x, 30);
  ps.moveTo(50, 15);
  EXPECT_FLOAT_EQ(ps.position().x, 50);
  EXPECT_FLOAT_EQ(ps.firstParticle()->position.x, before[0].position.x + 10);

  // With spread_relative, new particles fly away opposite to the emitter's move.
  aParticleSystem& rel = system("fps 4\nemitter_life -1 -1\nemit_per_sec 4 4\nparticle_life 100 100\n"
                                "spread_relative 1\nspread 0 0\nvelocity 10 10\n");
  rel.startAt(20, 20);
  rel.moveTo(30, 20);
  rel.update(0.25f);
  ASSERT_EQ(rel.liveCount(), 1u);
  EXPECT_NEAR(rel.firstParticle()->velocity.x, -10, 1e-4);
  EXPECT_NEAR(rel.firstParticle()->velocity.y, 0, 1e-4);
}

// The cap follows max_particles: 5000 is held to 2000 and −3 to 0. It holds for continuous
// emission and for a single burst alike.
TEST_F(ParticleTest, LiveParticlesStayWithinTheirCap) {
  struct Case {
    std::string max;
    uint32_t cap;
  };
  const Case cases[] = {{"5", 5}, {"5000", 2000}, {"-3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    aParticleSystem& ps = system("fps 4\nemitter_life -1 -1\nemit_per_sec 100000 100000\nparticle_life 100 100\n"
                                 "max_particles " + c.max + "\n");
    ps.startAt(30, 20);
    ps.update(1);
    EXPECT_EQ(ps.liveCount(), c.cap);
    aParticleSystem& burst = system("emitter_life 0 0\nemit_per_sec 9000 9000\nmax_particles " + c.max + "\n");
    burst.startAt(30, 20);
    EXPECT_EQ(burst.liveCount(), c.cap);
  }
}

// reset puts the records back for reuse. After the next start the same pointers come back, sorted
// because their order may differ.
TEST_F(ParticleTest, ResetFreesTheParticlesForReuse) {
  aParticleSystem& ps = system(still(4, "emit_per_sec 3 3\n"));
  ps.startAt(20, 20);
  std::vector<const aParticle*> first = particles(ps);
  ps.update(0.5f);
  ps.reset();
  EXPECT_EQ(ps.liveCount(), 0u);
  EXPECT_FLOAT_EQ(ps.clock(), 0);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_FALSE(ps.isStopped());
  EXPECT_FLOAT_EQ(ps.startDelayLeft(), 0);  // a started system stays started
  ps.startAt(20, 20);
  std::vector<const aParticle*> again = particles(ps);
  std::sort(first.begin(), first.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(first, again);  // the same records, no new allocation
}

// With no particles the box is an empty aRect. The first particle moves to 15.4..25.4 and the
// second spans 35..45 by 25..35, so the box is (15, 15) with width 30 and height 20; the left edge
// of 15.4 gives 15.
TEST_F(ParticleTest, BoundingRectangleHoldsEveryLiveCorner) {
  aParticleSystem& ps = system(still(10, "emit_per_sec 1 1\n"));
  EXPECT_EQ(ps.boundingRect(), aRect());
  ps.startAt(20, 20);  // corners 15..25
  ps.moveAllTo(20.4f, 20);
  ps.moveTo(40, 30);
  ps.start();  // a second particle: corners 35..45, 25..35
  EXPECT_EQ(ps.liveCount(), 2u);
  EXPECT_EQ(ps.boundingRect(), aRect(15, 15, 30, 20));
}

// rescale(2, 2) doubles the settings (velocity max 20 → 40, gravity 4 → 8, emitter size 5 → 10,
// size_min y 6 → 12). It also doubles particle sizes, velocities, accelerations and offsets from
// the emitter at (30, 20).
TEST_F(ParticleTest, RescalingMultipliesSizesSpeedsAndDistances) {
  aParticleSystem& ps = system(
      "fps 4\nemitter_life -1 -1\nemit_per_sec 8 8\nparticle_life 100 100\nvelocity 10 20\ngravity 4 4\n"
      "wind 2 2\nemitter_size 3 5\nsize_min 4 6\nsize_mid 8 8\nsize_max 2 2\n");
  ps.startAt(30, 20);
  ps.update(0.5f);
  std::vector<aParticle> before;
  for (const aParticle* p : particles(ps)) before.push_back(*p);
  const aRect box = ps.boundingRect();

  ps.rescale(2, 2);
  EXPECT_FLOAT_EQ(ps.settings().velocity.max, 40);
  EXPECT_FLOAT_EQ(ps.settings().gravity.min, 8);
  EXPECT_FLOAT_EQ(ps.settings().emitterSize.max, 10);
  EXPECT_FLOAT_EQ(ps.settings().sizeMin.y, 12);
  size_t i = 0;
  for (const aParticle* p : particles(ps)) {
    EXPECT_FLOAT_EQ(p->size.x, before[i].size.x * 2);
    EXPECT_FLOAT_EQ(p->position.x - 30, (before[i].position.x - 30) * 2);
    EXPECT_FLOAT_EQ(p->velocity.y, before[i].velocity.y * 2);
    EXPECT_FLOAT_EQ(p->accV, before[i].accV * 2);
    ++i;
  }
  EXPECT_GT(ps.boundingRect().width, box.width);

  // Ignored: the system stays as it was.
  for (const float bad : {0.0f, -1.0f, INFINITY, NAN}) ps.rescale(bad, 1);

  // Halving after doubling restores every value exactly, because the factors are powers of two and
  // the invalid factors changed nothing.
  ps.rescale(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(ps.settings().velocity.max, 20);
  i = 0;
  for (const aParticle* p : particles(ps)) {
    EXPECT_FLOAT_EQ(p->size.x, before[i].size.x);
    EXPECT_FLOAT_EQ(p->position.y, before[i].position.y);
    EXPECT_FLOAT_EQ(p->corners[2].x, before[i].corners[2].x);
    ++i;
  }
  EXPECT_EQ(ps.boundingRect(), box);
}

// One update runs at most the steps of 1000 fps (plus one) and drops the time past them: a script's
// fps 10000000 cannot stall the game, and systems at 1000 fps or less keep every step.
TEST_F(ParticleTest, OneUpdateRunsAtMostTheStepsOfAThousandFps) {
  struct Case {
    int fps;
    float clockAfterHalfASecond;
  };
  // 512 fps needs 256 steps, within the bound, so it keeps the full 0.5 s. 1024 fps would need 512
  // steps but runs 501, giving 501/1024. 10000000 fps runs 501 steps of 1e-7.
  for (const Case c : {Case{512, 0.5f}, Case{1024, 501.0f / 1024}, Case{10000000, 501e-7f}}) {
    aParticleSystem& ps = system("fps " + std::to_string(c.fps) + "\nemitter_life -1 -1\nemit_per_sec 1 1\n");
    ps.startAt(30, 20);
    ps.update(0.5f);
    EXPECT_NEAR(ps.clock(), c.clockAfterHalfASecond, 2e-8f) << c.fps;
    // Half a step completes no step, and no time was carried past the bound, so the clock stays
    // put.
    ps.update(0.5f / c.fps);  // half a step: nothing was carried past the bound
    EXPECT_NEAR(ps.clock(), c.clockAfterHalfASecond, 2e-8f) << c.fps;
  }
  // At 1000 fps frames of 40 ms lose no time.
  aParticleSystem& ps = system("fps 1000\nemitter_life -1 -1\nemit_per_sec 1 1\n");
  ps.startAt(30, 20);
  for (int i = 0; i < 25; ++i) ps.update(0.04f);
  // Each 40 ms update is 40 steps of 1 ms, within the bound, so 25 of them reach 1 s.
  EXPECT_NEAR(ps.clock(), 1.0f, 0.0011f);
}

// After setEmitterSize(8, 3) on the rectangle emitter, births stay within ±8 in x and ±3 in y of
// (30, 20). setEmissionRate(12) then gives 12 in one second.
TEST_F(ParticleTest, OwnersSetTheEmitterAreaAndRate) {
  aParticleSystem& ps = system("fps 4\nemitter_life -1 -1\nparticle_life 100 100\nemitter_type 1\n");
  ps.setEmitterSize(8, 3);
  ps.setEmissionRate(12);
  ps.startAt(30, 20);
  EXPECT_FLOAT_EQ(ps.emissionRate(), 12);
  ps.update(1);
  EXPECT_EQ(ps.liveCount(), 12u);
  for (const aParticle* p : particles(ps)) {
    EXPECT_LE(std::fabs(p->birthPoint.x - 30), 8.001f);
    EXPECT_LE(std::fabs(p->birthPoint.y - 20), 3.001f);
  }
  ps.setEmissionRate(4);  // takes effect at once
  ps.update(1);
  EXPECT_EQ(ps.liveCount(), 16u);
  EXPECT_FALSE(ps.isStarted());
  ps.setStarted(true);
  EXPECT_TRUE(ps.isStarted());
}

}  // namespace
}  // namespace gfx_test
