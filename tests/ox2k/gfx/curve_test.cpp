/*
 * Tests trajectories (point lists with a type, a closed mark and point roles), their binary point
 * blocks and path files, and curves that generate points from a trajectory and follow them by
 * distance. The helpers build expected blocks byte by byte in host order, and saved() asks a curve
 * for its record size with a null buffer before writing into one of that size. The type is set
 * before points are added, because setType is ignored while there are points; closing a curve then
 * calls setType again so that the generated points are rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ox2k/gfx/a_curve.h"
#include "ox2k/gfx/a_trajectory.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the four bytes of v in host order; putF32 does the same for a float.
void putI32(Bytes& b, int32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + 4);
}
void putF32(Bytes& b, float v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + 4);
}
// A point takes 16 bytes: x, y and role, then four zero bytes.
void putPoint(Bytes& b, float x, float y, int32_t role = 0) {
  putF32(b, x);
  putF32(b, y);
  putI32(b, role);
  b.insert(b.end(), {0, 0, 0, 0});
}

// The size query with a null buffer must agree with the size the real write returns.
Bytes saved(const aCurve& c) {
  Bytes b(c.saveToBuffer(nullptr));
  EXPECT_EQ(c.saveToBuffer(b.data()), b.size());
  return b;
}

aCurve polyline(std::initializer_list<std::pair<float, float>> points, bool closed = false) {
  aCurve c;
  // The type must come before the points; once points exist, setType no longer changes it.
  c.setType(aTrajectory::Polyline);
  for (auto [x, y] : points) c.addPoint(x, y);
  if (closed) {
    c.setClosed(true);
    c.setType(aTrajectory::Polyline);  // rebuilds; the type is kept while there are points
  }
  return c;
}

TEST(Trajectory, BezierPointsGetTwoHandlesBeforeEachNewAnchor) {
  aTrajectory t;
  // Each point after the first adds two handles and then its anchor, so two anchors make four
  // points, while getPoint counts anchors only: index 1 is (5, 6), and index 4 lies past the two
  // anchors.
  t.setType(aTrajectory::Bezier);
  t.addPoint(1, 2);
  t.addPoint(5, 6);
  ASSERT_EQ(t.points().size(), 4u);
  EXPECT_EQ(t.points()[0].role, aTrajectoryPoint::Anchor);
  EXPECT_EQ(t.points()[1].role, aTrajectoryPoint::Handle);
  EXPECT_EQ(t.points()[2].role, aTrajectoryPoint::Handle);
  EXPECT_EQ(t.points()[3].role, aTrajectoryPoint::Anchor);
  float x = 0, y = 0;
  EXPECT_TRUE(t.getPoint(1, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_FALSE(t.getPoint(4, x, y));
  t.setType(aTrajectory::Polyline);  // ignored: there are points
  EXPECT_EQ(t.type(), aTrajectory::Bezier);
  t.setClosed(true);
  // Clearing the points also clears the closed mark.
  t.clearPoints();
  EXPECT_TRUE(t.points().empty());
  EXPECT_FALSE(t.isClosed());
}

TEST(Trajectory, PointBlockLayout) {
  aTrajectory t;
  t.setType(aTrajectory::Polyline);
  t.addPoint(1.5f, -2);
  t.setClosed(true);
  Bytes expected;
  // The block starts with a count of header words (2), then the header words themselves (structure
  // size 8, point bytes 16), then the 8-byte structure (type, Polyline read back from 2, and
  // closed 1), then the 16-byte point: 4 + 8 + 8 + 16 = 36.
  putI32(expected, 2);
  putI32(expected, 8);
  putI32(expected, 16);
  putI32(expected, 2);
  putI32(expected, 1);
  putPoint(expected, 1.5f, -2);
  ASSERT_EQ(t.savePoints(nullptr), 36u);
  // The 0xEE fill shows every byte is written.
  Bytes b(36, 0xEE);
  EXPECT_EQ(t.savePoints(b.data()), 36u);
  EXPECT_EQ(b, expected);

  aTrajectory back;
  EXPECT_TRUE(back.loadPoints(b.data(), b.size()));
  EXPECT_EQ(back.type(), aTrajectory::Polyline);
  EXPECT_TRUE(back.isClosed());
  ASSERT_EQ(back.points().size(), 1u);
  EXPECT_EQ(back.points()[0].x, 1.5f);
}

TEST(Trajectory, OtherHeaderSizesAreLoggedAndReadAsStated) {
  testing_support::LogCapture log;
  // Three header words and a 12-byte structure: the points start at 4 + 12 + 12.
  Bytes b;
  // Here the header holds three words (12, 32 and an extra 99), and the 12-byte structure is type
  // 2, closed 0 and an extra 0x55; the 32 point bytes are the two points.
  putI32(b, 3);
  putI32(b, 12);
  putI32(b, 32);
  putI32(b, 99);
  putI32(b, 2);
  putI32(b, 0);
  putI32(b, 0x55);
  putPoint(b, 1, 1);
  putPoint(b, 3, 4);
  aTrajectory t;
  EXPECT_TRUE(t.loadPoints(b.data(), b.size()));
  EXPECT_TRUE(log.hasLine("aTrajectory. Possibly incorrect file, try converting..."));
  EXPECT_TRUE(log.hasLine("aTrajectory. Incorrect structure size, try converting..."));
  EXPECT_EQ(t.type(), 2);
  ASSERT_EQ(t.points().size(), 2u);
  EXPECT_EQ(t.points()[1].y, 4);
  // Trailing bytes: the points are read, the result says the sizes do not add up.
  b.push_back(0);
  EXPECT_FALSE(t.loadPoints(b.data(), b.size()));
  EXPECT_EQ(t.points().size(), 2u);
}

TEST(Trajectory, DamagedBlocksAreRefused) {
  struct Case {
    const char* name;
    int32_t words, structSize, pointBytes;
    size_t points;  // points actually present
  };
  // Refused cases: a header word count below 2, huge or negative; a structure under 8 bytes; point
  // bytes that are not a whole number of 16-byte points, are negative, or run past the buffer.
  const Case cases[] = {
      {"one header word", 1, 8, 16, 1},
      {"no header words", 0, 8, 16, 1},
      {"huge header words", 0x7FFFFFFF, 8, 16, 1},
      {"negative header words", -3, 8, 16, 1},
      {"structure too small", 2, 4, 16, 1},
      {"points not whole", 2, 8, 17, 2},
      {"negative points", 2, 8, -16, 1},
      {"points past the end", 2, 8, 48, 2},
      {"huge points", 2, 8, 0x7FFFFFF0, 2},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    Bytes b;
    putI32(b, c.words);
    putI32(b, c.structSize);
    putI32(b, c.pointBytes);
    // The structure in each case: type 2, not closed.
    putI32(b, 2);
    putI32(b, 0);
    for (size_t i = 0; i < c.points; ++i) putPoint(b, 9, 9);
    aCurve curve = polyline({{0, 0}, {10, 0}});
    // Each refused block is logged and leaves the curve's two earlier points untouched.
    EXPECT_FALSE(curve.loadPoints(b.data(), b.size())) << c.name;
    EXPECT_EQ(curve.points().size(), 2u) << c.name;
    EXPECT_EQ(curve.points()[1].x, 10) << c.name;
    EXPECT_TRUE(log.contains("aTrajectory. Damaged point block refused")) << c.name;
  }
  aTrajectory t;
  // Only a word count and a structure size, with no room for the point byte count.
  const uint8_t shortBlock[8] = {2, 0, 0, 0, 8, 0, 0, 0};
  EXPECT_FALSE(t.loadPoints(shortBlock, sizeof shortBlock));
  EXPECT_FALSE(t.loadPoints(nullptr, 0));
}

TEST(Trajectory, PathFiles) {
  testing_support::TempDir dir;
  aCurve source = polyline({{0, 0}, {100, 0}, {100, 100}});
  Bytes block(source.savePoints(nullptr));
  source.savePoints(block.data());
  testing_support::writeFile(dir.file("good.path"), std::string(block.begin(), block.end()));
  // 3 points make 4 + 8 + 8 + 48 = 68 bytes, so a 30-byte file ends partway through the points.
  testing_support::writeFile(dir.file("bad.path"), std::string(block.begin(), block.begin() + 30));

  aCurve c;
  EXPECT_FALSE(c.loadFromFile(dir.file("missing.path")));
  EXPECT_TRUE(c.loadFromFile(dir.file("good.path")));
  EXPECT_EQ(c.points().size(), 3u);
  EXPECT_EQ(c.generatedPoints().size(), 3u);
  EXPECT_FALSE(c.loadFromFile(dir.file("bad.path")));
  EXPECT_EQ(c.points().size(), 3u);  // unchanged
}

TEST(Curve, PolylineFollowerPositionsAnglesAndResults) {
  aCurve c = polyline({{0, 0}, {100, 0}, {100, 100}});
  ASSERT_EQ(c.generatedPoints().size(), 3u);
  // A new curve does not move until reset starts it at the first point.
  EXPECT_EQ(c.update(10), aCurve::NotRunning);
  c.reset();
  float x = -1, y = -1, angle = -1;
  c.getPosition(x, y, angle);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FLOAT_EQ(angle, 0);
  // 150 along goes all 100 of the first segment and 50 up the second, to (100, 50), heading π/2
  // along that segment.
  EXPECT_EQ(c.update(150), aCurve::Moving);
  c.getPosition(x, y, angle);
  EXPECT_NEAR(x, 100, 1e-4);
  EXPECT_NEAR(y, 50, 1e-4);
  EXPECT_FLOAT_EQ(angle, float(M_PI / 2));
  // 210 in all passes the path's 200, so the follower stops at the last point and is no longer
  // running.
  EXPECT_EQ(c.update(60), aCurve::EndReached);
  c.getPosition(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(c.update(1), aCurve::NotRunning);
}

TEST(Curve, GeneratedPointsOfStraightPaths) {
  // Three evenly spaced collinear Catmull-Rom points: the first, then each piece's middle and end.
  aCurve cr;
  // Two pieces give five points: the first, then the middle and end of each piece.
  for (float x : {0.f, 50.f, 100.f}) cr.addPoint(x, 20);
  ASSERT_EQ(cr.generatedPoints().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(cr.generatedPoints()[i].y, 20) << i;
    if (i) {
      EXPECT_GT(cr.generatedPoints()[i].x, cr.generatedPoints()[i - 1].x) << i;
    }
  }
  EXPECT_EQ(cr.generatedPoints()[2], (aCurve::Point{50, 20}));
  EXPECT_EQ(cr.generatedPoints()[4], (aCurve::Point{100, 20}));

  // Two Bezier anchors with their handles on them: five points on the line between them.
  aCurve bz;
  bz.setType(aTrajectory::Bezier);
  bz.addPoint(0, 0);
  bz.addPoint(40, 40);
  ASSERT_EQ(bz.generatedPoints().size(), 5u);
  for (const aCurve::Point& p : bz.generatedPoints()) EXPECT_NEAR(p.x, p.y, 1e-4);
  EXPECT_EQ(bz.generatedPoints().back(), (aCurve::Point{40, 40}));

  // A closed polyline of three points ends where it started.
  aCurve closed = polyline({{0, 0}, {10, 0}, {10, 10}}, true);
  // Closing adds the first point again at the end: three points become four.
  ASSERT_EQ(closed.generatedPoints().size(), 4u);
  EXPECT_EQ(closed.generatedPoints().back(), closed.generatedPoints().front());
}

TEST(Curve, BentPathsAreSplitUntilFlat) {
  aCurve c;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {200.f, 0.f}, {200.f, 200.f}}) c.addPoint(x, y);
  const auto& g = c.generatedPoints();
  // The bend needs more points than the five that the straight path of evenly spaced points took;
  // the first and last stay exact.
  EXPECT_GT(g.size(), 5u);
  EXPECT_EQ(g.front(), (aCurve::Point{0, 0}));
  EXPECT_EQ(g.back(), (aCurve::Point{200, 200}));
  // Closed, the spline comes back to its first point.
  c.setClosed(true);
  c.setType(aTrajectory::CatmullRom);
  EXPECT_EQ(c.generatedPoints().back(), (aCurve::Point{0, 0}));
}

TEST(Curve, PathsThatNeverFlattenStillEnd) {
  aCurve c;
  c.addPoint(0, 0);
  c.addPoint(std::numeric_limits<float>::quiet_NaN(), 5);
  c.addPoint(std::numeric_limits<float>::infinity(), 0);
  // A NaN and an infinite point never flatten, yet generation ends with a bounded number of
  // points.
  EXPECT_GT(c.generatedPoints().size(), 1u);
  EXPECT_LT(c.generatedPoints().size(), 1u << 16);
}

TEST(Curve, FewerThanTwoPointsNeverMove) {
  aCurve c;
  c.addPoint(5, 5);
  // A single point generates nothing, so reset cannot start the follower.
  EXPECT_TRUE(c.generatedPoints().empty());
  c.reset();
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(c.update(10), aCurve::NotRunning);
  aCurve unknown;  // unknown types generate nothing
  unknown.setType(7);
  unknown.addPoint(0, 0);
  unknown.addPoint(1, 1);
  EXPECT_TRUE(unknown.generatedPoints().empty());
}

TEST(Curve, SetTypeWithPointsChangesNothing) {
  aCurve c = polyline({{0, 0}, {10, 0}, {10, 10}});
  c.reset();
  // setType is still ignored mid-run, and the generated points are left as they were.
  c.update(5);
  c.setType(aTrajectory::Bezier);
  EXPECT_EQ(c.type(), aTrajectory::Polyline);
  EXPECT_EQ(c.generatedPoints().size(), 3u);
}

TEST(Curve, RecordSizeAndRoundTrip) {
  aCurve c = polyline({{0, 0}, {100, 0}, {100, 100}});
  // 125 bytes for three points: a 4-byte block size, the 68-byte point block, then 53 bytes from
  // offset 72: two reserved words, the running byte at 80, the segment at 4 + 68 + 41, the stop
  // segment at + 45 and the stop distance at + 49.
  EXPECT_EQ(c.saveToBuffer(nullptr), 125u);
  c.reset();
  // 130 along is all of the first segment and 30 up the second; the ten more below reach y 40 on
  // both curves.
  c.update(130);
  const Bytes rec = saved(c);
  int32_t blockSize = 0;
  std::memcpy(&blockSize, rec.data(), 4);
  EXPECT_EQ(blockSize, 68);
  int32_t reserved1 = 0, reserved2 = 0;
  std::memcpy(&reserved1, rec.data() + 72, 4);
  std::memcpy(&reserved2, rec.data() + 76, 4);
  EXPECT_EQ(reserved1, 1);
  EXPECT_EQ(reserved2, -1);
  EXPECT_EQ(rec[80], 1);  // running

  aCurve back;
  ASSERT_TRUE(back.loadFromBuffer(rec.data(), rec.size()));
  // Saving the loaded curve gives back the same bytes.
  EXPECT_EQ(saved(back), rec);
  float x = 0, y = 0, a = 0, bx = 0, by = 0, ba = 0;
  EXPECT_EQ(back.update(10), c.update(10));
  c.getPosition(x, y, a);
  back.getPosition(bx, by, ba);
  EXPECT_EQ(x, bx);
  EXPECT_EQ(y, by);
  EXPECT_EQ(a, ba);
  EXPECT_NEAR(by, 40, 1e-4);

  // Copies take the points and the follower's state.
  aCurve copy(c);
  EXPECT_EQ(saved(copy), saved(c));
}

TEST(Curve, StopPointFromARecordIsReportedOnce) {
  aCurve c = polyline({{0, 0}, {100, 0}, {100, 100}});
  c.reset();
  Bytes rec = saved(c);
  const int32_t stopSegment = 1;
  const float stopDistance = 20;
  // A stop at 20 along segment 1 is patched into the record before loading.
  std::memcpy(rec.data() + 4 + 68 + 45, &stopSegment, 4);
  std::memcpy(rec.data() + 4 + 68 + 49, &stopDistance, 4);
  ASSERT_TRUE(c.loadFromBuffer(rec.data(), rec.size()));
  // The 15 that follow pass the stop at 20 and report it; the 15 after that are plain movement, so
  // the stop is reported only once.
  EXPECT_EQ(c.update(110), aCurve::Moving);   // segment 1, 10 along
  EXPECT_EQ(c.update(15), aCurve::StopPassed);
  EXPECT_EQ(c.update(15), aCurve::Moving);
}

TEST(Curve, DamagedRecordsAreRefusedWhole) {
  aCurve source = polyline({{0, 0}, {100, 0}, {100, 100}});
  source.reset();
  source.update(50);
  const Bytes good = saved(source);
  struct Case {
    const char* name;
    Bytes record;
  };
  std::vector<Case> cases;
  // Refused records: one byte short or long, shorter than the size word, a negative block size, a
  // header word count of 7, and a follower segment of 5 on a path of two segments.
  cases.push_back({"cut short", Bytes(good.begin(), good.end() - 1)});
  Bytes longer = good;
  longer.push_back(0);
  cases.push_back({"one byte more", longer});
  cases.push_back({"three bytes", Bytes(good.begin(), good.begin() + 3)});
  Bytes negative = good;
  const int32_t minus = -1;
  std::memcpy(negative.data(), &minus, 4);
  cases.push_back({"negative block size", negative});
  Bytes badBlock = good;
  const int32_t words = 7;
  std::memcpy(badBlock.data() + 4, &words, 4);
  cases.push_back({"damaged block", badBlock});
  Bytes badSegment = good;
  const int32_t segment = 5;
  std::memcpy(badSegment.data() + 4 + 68 + 41, &segment, 4);
  cases.push_back({"segment past the path", badSegment});
  for (const Case& c : cases) {
    aCurve curve = polyline({{1, 1}, {2, 2}});
    const Bytes before = saved(curve);
    EXPECT_FALSE(curve.loadFromBuffer(c.record.data(), c.record.size())) << c.name;
    // A refusal leaves the curve's saved bytes exactly as before.
    EXPECT_EQ(saved(curve), before) << c.name;
  }
  aCurve curve;
  EXPECT_FALSE(curve.loadFromBuffer(nullptr, 0));
  // The good record still loads into a curve with no points.
  EXPECT_TRUE(curve.loadFromBuffer(good.data(), good.size()));
}

}  // namespace

TEST(CurveTest, TheDemoGullPathLoadsAndIsFlownToItsEnd) {
  aCurve path;
  // A path file from the demo data, read from the demo data directory.
  ASSERT_TRUE(path.loadFromFile(testing_support::demoDataDir() + "/GameData/Anims/Paths/gull.path"));
  path.reset();
  ASSERT_TRUE(path.isRunning());
  float x = 0, y = 0;
  path.getPosition(x, y);
  EXPECT_NEAR(x, -80.0f, 0.5f);
  int32_t result = aCurve::Moving;
  // 10000 steps of 10 bound the loop; any result other than Moving ends it, so a stop point on the
  // way would fail the EndReached check.
  for (int step = 0; step < 10000 && result == aCurve::Moving; ++step) result = path.update(10.0f);
  EXPECT_EQ(result, aCurve::EndReached);
  path.getPosition(x, y);
  EXPECT_NEAR(x, 1110.0f, 0.5f);
  EXPECT_NEAR(y, 110.0f, 0.5f);
}
