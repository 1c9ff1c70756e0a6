// The five trajectories, driven directly: fades, random anchors, path gaps, ghost fading and cascades.
#include <gtest/gtest.h>

#include <cmath>

#include "credits_fixture.h"
#include "game/credits/TrCascadePos.h"
#include "game/credits/TrCurve.h"
#include "game/credits/TrGhostCurve.h"
#include "game/credits/TrPos.h"
#include "ox2k/util/a_random.h"

namespace credits_test {
namespace {

// Takes the top byte of the colour after TransformColor, which is the alpha scaled by the
// trajectory's current factor.
uint32_t alphaOf(const UC::TrajectoryBase& t, uint32_t argb = 0xFF102030) { return t.TransformColor(argb) >> 24; }

using TrajectoryTest = CreditsTest;

TEST_F(TrajectoryTest, PositionFadesInShowsFadesOutThenLetsTheNextBlockStart) {
  // The trajectory fades in over 1 s, shows for 2 s, fades out over 1 s, then waits 0.5 s.
  auto pos = trajectory("Position", "Position = 10 20\nFadeUpTime = 1\nPeriodShow = 2\nFadeDnTime = 1\n"
                                     "PeriodAfterDn = 0.5\n");
  ASSERT_TRUE(pos);
  pos->Reset();
  struct Step {
    float time;
    float factor;
    int32_t flags;
  };
  const Step steps[] = {{0.5f, 0.5f, 1}, {1.0f, 1.0f, 1}, {1.5f, 1.0f, 1}, {2.0f, 1.0f, 1}, {2.5f, 1.0f, 1},
                        {3.0f, 1.0f, 1}, {3.5f, 0.5f, 1}, {4.0f, 0.0f, 1}, {4.5f, 0.0f, 6}, {5.0f, 0.0f, 8}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.time);
    EXPECT_EQ(pos->Update(0.5f), step.flags);
    EXPECT_FLOAT_EQ(static_cast<UC::TrPos&>(*pos).GetFactor(), step.factor);
    // The alpha is trunc(255 × factor), with the other colour bytes kept, so factor 0.5 gives
    // alpha 127.
    EXPECT_EQ(pos->TransformColor(0xFF102030), (uint32_t(255 * step.factor) << 24) | 0x102030u);
  }
  EXPECT_FLOAT_EQ(pos->GetPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(pos->GetPosition().y, 20.0f);
}

TEST_F(TrajectoryTest, ZeroFadeUpTimeShowsAtTheFirstUpdateAndMissingKeysAreLogged) {
  auto pos = trajectory("Position", "Position = 0 0\nFadeUpTime = 0\nPeriodShow = 1\n");
  pos->Reset();
  // With FadeUpTime 0, the first update, however small, already gives full alpha.
  EXPECT_EQ(pos->Update(0.01f), 1);
  EXPECT_EQ(alphaOf(*pos), 255u);
  // The keys left out of the section are logged by name.
  EXPECT_TRUE(log->contains("FadeDnTime"));
  EXPECT_TRUE(log->contains("PeriodAfterDn"));
}

TEST_F(TrajectoryTest, RandomPositionKeepsTheBlockHalfItsSizeInsideTheRect) {
  auto random = trajectory("RandomPosition", "Rect = 0 0 1024 768\nFadeUpTime = 1\nPeriodShow = 1\n"
                                             "FadeDnTime = 1\nPeriodAfterDn = 0\n");
  // The block's half sizes, 100 and 50 here, are kept as margins inside the 1024 × 768 rectangle.
  random->SetBlockSize(200.7f, 100.2f);
  a_srand(7);
  float minX = 2000, maxX = -1, minY = 2000, maxY = -1;
  for (int i = 0; i < 2000; ++i) {
    random->Reset();
    const plat::Vec2 p = random->GetPosition();
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_GE(minX, 100.0f);
  EXPECT_LT(maxX, 924.0f);
  EXPECT_GE(minY, 50.0f);
  EXPECT_LT(maxY, 718.0f);
  EXPECT_LT(minX, 110.0f);  // the draws spread over the whole span
  EXPECT_GT(maxY, 700.0f);
  // x = 100 + rand % 824, y = 50 + rand % 668, from the engine's generator.
  a_srand(3);
  // The first draw gives x and the second gives y, with spans 1024 − 2 × 100 = 824 and 768 − 2 ×
  // 50 = 668.
  const int rx = a_rand(), ry = a_rand();
  a_srand(3);
  random->Reset();
  EXPECT_FLOAT_EQ(random->GetPosition().x, float(100 + rx % 824));
  EXPECT_FLOAT_EQ(random->GetPosition().y, float(50 + ry % 668));
}

TEST_F(TrajectoryTest, RandomPositionWithAnEmptySpanTakesTheRectsEdgeAndANarrowRectStaysSigned) {
  auto random = trajectory("RandomPosition", "Rect = 0 0 200 50\n");
  random->SetBlockSize(200, 100);  // exactly as wide as the rect, twice as high
  a_srand(1);
  const int ry = a_rand();  // x draws nothing
  a_srand(1);
  random->Reset();
  // The x span is 200 − 200 = 0, so x takes no draw and sits at the rectangle's left edge plus
  // half the block width.
  EXPECT_FLOAT_EQ(random->GetPosition().x, 100.0f);
  // span 50 − 50 − 50 = −50: a remainder taking the dividend's sign, so y stays at 50 or above.
  EXPECT_FLOAT_EQ(random->GetPosition().y, float(50 + ry % -50));
}

TEST_F(TrajectoryTest, CurveStartsTheNextBlockOneGapFromItsStartAndEndsAtThePathsEnd) {
  struct Case {
    const char* lines;
    int nextAt;  // update (one second, 10 pixels up each) that gives 2
  };
  // The block is 300 px high and moves 10 px per update. Interval 1 counts block heights, so 300
  // px are reached at update 30; with IntervalAsPix, 20 px are added to the height, so 320 px are
  // reached at update 32.
  const Case cases[] = {{"Interval = 1\n", 30}, {"Interval = 20\nIntervalAsPix = 1\n", 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto curve = trajectory("Curve", std::string("Vector = 0 1000 0 0\nSpeed = 10\n") + c.lines);
    curve->SetBlockSize(50, 300);
    curve->Reset();
    EXPECT_FLOAT_EQ(curve->GetPosition().y, 1000.0f);
    for (int i = 1; i <= 100; ++i) {
      const int32_t flags = curve->Update(1.0f);
      // The 1000 px path ends at update 100, which gives 4; every other update gives 1, and the
      // update after the end gives 8.
      const int32_t expected = i == c.nextAt ? 2 : i == 100 ? 4 : 1;
      ASSERT_EQ(flags, expected) << "update " << i;
    }
    EXPECT_EQ(curve->Update(1.0f), 8);
  }
}

TEST_F(TrajectoryTest, CurveParameterLinesReplaceTheVectorAndAPathThatCannotMoveEndsAtOnce) {
  auto curve = trajectory("Curve", "Vector = 0 100 0 100\nSpeed = 5\n");
  // These parameter lines replace the Vector and Speed read from the section, whose vector goes
  // nowhere.
  curve->SetParam("Vector", "0 0 0 -100");
  curve->SetParam("Speed", "50");
  curve->SetBlockSize(10, 10);
  curve->Reset();
  EXPECT_EQ(curve->Update(1.0f), 2);
  // The 50 px moved in the first second already gives flag 2.
  EXPECT_FLOAT_EQ(curve->GetPosition().y, -50.0f);

  auto missing = trajectory("Curve", "Curve = " + dir.file("none.path") + "\nSpeed = 10\n");
  EXPECT_TRUE(log->hasLine("UC::TrCurve: trajectory '" + dir.file("none.path") + "' not found!"));
  missing->Reset();
  // A path that failed to load cannot move, so the first update gives both 2 and 4, and the next
  // gives 8.
  EXPECT_EQ(missing->Update(1.0f), 6);
  EXPECT_EQ(missing->Update(1.0f), 8);
}

TEST_F(TrajectoryTest, CurveFollowsAPathFileAndParameterLinesLoadOneSilently) {
  aCurve path;
  path.setType(aTrajectory::Polyline);
  path.addPoint(10, 100);
  path.addPoint(10, 40);
  // savePoints with nullptr returns the size needed, and the second call fills the buffer.
  std::vector<uint8_t> block(path.savePoints(nullptr));
  path.savePoints(block.data());
  file("up.path", block);
  auto curve = trajectory("Curve", "Curve = " + dir.file("up.path") + "\nSpeed = 20\nInterval = 2\n");
  const size_t logged = log->text().size();
  curve->SetBlockSize(10, 15);
  curve->Reset();
  EXPECT_EQ(curve->Update(1.0f), 1);
  // At 20 px/s, one second moves the block from 100 to 80.
  EXPECT_FLOAT_EQ(curve->GetPosition().y, 80.0f);
  EXPECT_EQ(curve->Update(0.5f), 2);  // 30 pixels: two block heights
  EXPECT_EQ(curve->Update(1.0f), 1);
  // This update would carry the block 70 px along a 60 px path, so it stops at the end (y 40) and
  // gives 4.
  EXPECT_EQ(curve->Update(1.0f), 4);
  EXPECT_FLOAT_EQ(curve->GetPosition().y, 40.0f);

  curve->SetParam("Curve", dir.file("none.path"));  // kept as it was, without a line of its own
  EXPECT_EQ(log->text().substr(logged).find("UC::TrCurve"), std::string::npos);
  curve->Reset();
  // Reset puts the block back at the start of the kept path, y 100.
  EXPECT_FLOAT_EQ(curve->GetPosition().y, 100.0f);
}

TEST_F(TrajectoryTest, GhostCurveFadesNearTheTopAndBottomWithinZeroToOne) {
  const std::pair<float, float> cases[] = {{800, 0},     {730, 0},    {700, 30.0f / 162}, {568, 1},  {300, 1},
                                           {50, 1},      {0, 0.5f},   {-50, 0},           {-80, 0}};
  for (const auto& [y, factor] : cases) EXPECT_FLOAT_EQ(UC::TrGhostCurve::FactorAt(y), factor) << y;

  auto ghost = trajectory("GhostCurve", "Vector = 0 700 0 0\nSpeed = 700\nInterval = 1\n");
  ghost->Reset();
  ghost->Update(0.0f);  // factor of y 700
  // The start, y 700, gives trunc(255 × 30/162).
  EXPECT_EQ(alphaOf(*ghost), uint32_t(255 * (30.0f / 162)));
  ghost->Update(1.0f);  // factor of y 700 still; the path has now reached 0
  ghost->Update(1.0f);
  EXPECT_EQ(alphaOf(*ghost), 127u);  // trunc(255 × 0.5)
}

TEST_F(TrajectoryTest, CascadeShowsItsItemsOnePauseApartAndEndsWithTheLast) {
  auto cascade = trajectory("CascadePosition", "Position = 5 6\nItemsCount = 3\nPause = 0.5\nFadeUpTime = 0\n"
                                               "PeriodShow = 1\nFadeDnTime = 0\nPeriodAfterDn = 0.25\n");
  cascade->SetBlockSize(10, 10);
  cascade->Reset();
  auto visible = [&](int32_t i) {
    cascade->SetItemIndex(i);
    return alphaOf(*cascade);
  };
  std::vector<int32_t> flags;
  for (int step = 1; step <= 12; ++step) {
    flags.push_back(cascade->Update(0.25f));
    const float t = step * 0.25f;
    SCOPED_TRACE(t);
    // An item starts at the first update after its pause: the second after 0.5 s, the third after 1 s;
    // each shows 1 s.
    EXPECT_EQ(visible(1), t > 0.5f && t < 2.0f ? 255u : 0u);
    EXPECT_EQ(visible(2), t > 1.0f && t < 2.5f ? 255u : 0u);
    // Index 3 lies beyond the three items, so its alpha is 0.
    EXPECT_EQ(visible(3), 0u);  // beyond the last item
  }
  // The block ends 0.25 s after the third item's fade-out.
  const std::vector<int32_t> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 8};
  // The third item is dark from 2.5 s, and the 0.25 s of PeriodAfterDn ends at step 11 (2.75 s),
  // which gives 6; step 12 gives 8.
  EXPECT_EQ(flags, expected);
  EXPECT_FLOAT_EQ(cascade->GetPosition().x, 5.0f);
}

TEST_F(TrajectoryTest, CascadeWithPauseZeroStartsEveryItemAtOnce) {
  auto cascade = trajectory("CascadePosition", "Position = 0 0\nItemsCount = 3\nPause = 0\nFadeUpTime = 0\n"
                                               "PeriodShow = 1\nFadeDnTime = 0\nPeriodAfterDn = 0\n");
  cascade->Reset();
  // With Pause 0, no item waits, so all three are at full alpha after the first update.
  EXPECT_EQ(cascade->Update(0.5f), 1);
  for (int32_t i = 0; i < 3; ++i) {
    cascade->SetItemIndex(i);
    EXPECT_EQ(alphaOf(*cascade), 255u) << i;
  }
}

TEST_F(TrajectoryTest, CascadeItemsFollowParameterLines) {
  auto made = trajectory("CascadePosition", "Position = 0 0\nPause = 1\nFadeUpTime = 2\n");
  auto& cascade = static_cast<UC::TrCascadePos&>(*made);
  // Without ItemsCount there is one item.
  EXPECT_EQ(cascade.GetItemCount(), 1u);
  cascade.SetParam("FadeUpTime", "0");
  cascade.SetParam("ItemsCount", "4");
  ASSERT_EQ(cascade.GetItemCount(), 4u);
  // A count above kMaxItems is clamped to it, and a later smaller count shrinks the list again.
  cascade.SetParam("ItemsCount", "100000");
  EXPECT_EQ(cascade.GetItemCount(), size_t(UC::TrCascadePos::kMaxItems));
  cascade.SetParam("ItemsCount", "2");
  EXPECT_EQ(cascade.GetItemCount(), 2u);
  cascade.Reset();
  cascade.Update(0.1f);
  cascade.SetItemIndex(0);
  EXPECT_EQ(alphaOf(cascade), 255u);  // the copies fade in at once, as the first item
}

TEST_F(TrajectoryTest, UnknownClassMakesNoTrajectory) {
  // Class names must match exactly, including case, so "position" makes nothing.
  EXPECT_EQ(UC::TrajectoryBase::Create("Spiral"), nullptr);
  EXPECT_EQ(UC::TrajectoryBase::Create("position"), nullptr);
}

}  // namespace
}  // namespace credits_test
