// Immediate primitives: what each shape covers on the read-back frame and how many vertices and device
// calls it takes.
#include "graph_fixture.h"
#include "ox2k/gfx/a_gdi.h"

namespace gfx_test {
namespace {

class GdiTest : public GraphTest {
 protected:
  // Each frame is cleared to opaque black, so any pixel that is not black was drawn by the lambda.
  void frame(const std::function<void()>& drawing) {
    graph->setClearColor(0xFF000000);
    ASSERT_TRUE(graph->beginScene());
    drawing();
    graph->endScene();
  }
  // Returns one 1 × 1 rectangle for each pixel that is not black, in row-major order, so front()
  // and back() are the first and last lit pixels.
  std::vector<plat::Rect> lit(const plat::Rect& area) {
    std::vector<plat::Rect> out;
    const std::vector<uint32_t> px = read(area);
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x)
        if (px[size_t(y * area.width + x)] != 0xFF000000u) out.push_back({area.x + x, area.y + y, 1, 1});
    return out;
  }
  // The device's count of primitive calls, with the type and vertex count of the last call.
  const plat::PrimitiveCalls& calls() { return graph->device()->primitiveCalls(); }
};

TEST_F(GdiTest, RectanglesCoverExactlyTheirPixels) {
  make();
  aGDI gdi;
  gdi.color = 0xFF00FF00;
  frame([&] { gdi.drawRectXYWH(10, 10, 1, 1, false); });
  EXPECT_EQ(lit({0, 0, kWidth, kHeight}), (std::vector<plat::Rect>{{10, 10, 1, 1}}));
  EXPECT_EQ(pixel(10, 10), 0xFF00FF00u);

  frame([&] { gdi.drawRect(aRect(5, 6, 5, 4), false); });
  const std::vector<plat::Rect> border = lit({0, 0, kWidth, kHeight});
  // The outline of a 5 × 4 rectangle has 5 + 5 + 2 + 2 = 14 pixels. It is a line strip of 5
  // vertices, with the last one back at the start.
  EXPECT_EQ(border.size(), 14u);  // the 5 × 4 rectangle's border
  EXPECT_EQ(border.front(), (plat::Rect{5, 6, 1, 1}));
  EXPECT_EQ(border.back(), (plat::Rect{9, 9, 1, 1}));
  EXPECT_EQ(pixel(7, 7), 0xFF000000u);
  EXPECT_EQ(calls().lastType, plat::PrimitiveType::LineStrip);
  EXPECT_EQ(calls().lastCount, 5u);

  frame([&] { gdi.drawRectXYWH(5, 6, 5, 4, true); });
  // Filled, the rectangle covers all 20 pixels with a 4-vertex triangle strip.
  EXPECT_EQ(lit({0, 0, kWidth, kHeight}).size(), 20u);
  EXPECT_EQ(calls().lastType, plat::PrimitiveType::TriangleStrip);
  EXPECT_EQ(calls().lastCount, 4u);
}

TEST_F(GdiTest, QuadsLinesAndTheColourInForce) {
  make();
  aGDI gdi;
  frame([&] {
    gdi.color = 0xFFFF0000;
    gdi.drawQuad(2, 2, 12, 2, 12, 8, 2, 8, true);  // corners around: a 10 × 6 rectangle
    gdi.color = 0xFF0000FF;
    gdi.drawLine(20, 30, 30, 30);
  });
  // Counting only the top-left 16 × 16 area leaves out the blue line, so the 60 lit pixels are
  // exactly the 10 × 6 quad.
  EXPECT_EQ(lit({0, 0, 16, 16}).size(), 60u);
  EXPECT_EQ(pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(pixel(20, 30), 0xFF0000FFu);
  EXPECT_EQ(pixel(30, 30), 0xFF0000FFu);  // a line covers both ends
  // lastX and lastY hold the end point of the last drawn line.
  EXPECT_EQ(gdi.lastX(), 30.0f);
  EXPECT_EQ(gdi.lastY(), 30.0f);
  // An unfilled quad is a closed 5-vertex line strip with a clear middle.
  frame([&] { gdi.drawQuad(2, 2, 12, 2, 12, 8, 2, 8, false); });
  EXPECT_EQ(calls().lastType, plat::PrimitiveType::LineStrip);
  EXPECT_EQ(calls().lastCount, 5u);
  EXPECT_EQ(pixel(7, 5), 0xFF000000u);
}

TEST_F(GdiTest, PointsGoInBatchesOfFourHundred) {
  make();
  aGDI gdi;
  std::vector<float> xy;
  // Each i maps to its own pixel (i % kWidth, i / kWidth), so 1000 distinct pixels light up.
  for (int i = 0; i < 1000; ++i) {
    xy.push_back(float(i % kWidth));
    xy.push_back(float(i / kWidth));
  }
  const uint64_t before = calls().calls;
  frame([&] { gdi.drawPoints(xy.data(), 1000); });
  // 1000 points go out as 400 + 400 + 200: three calls, the last one with 200 points.
  EXPECT_EQ(calls().calls - before, 3u);
  EXPECT_EQ(calls().lastType, plat::PrimitiveType::PointList);
  EXPECT_EQ(calls().lastCount, 200u);
  EXPECT_EQ(gdi.lastX(), float(999 % kWidth));
  EXPECT_EQ(gdi.lastY(), float(999 / kWidth));
  EXPECT_EQ(lit({0, 0, kWidth, kHeight}).size(), 1000u);
}

TEST_F(GdiTest, EllipsesAndRingsUseTheirVertexCounts) {
  make();
  aGDI gdi;
  // 50 segments give 51 vertices for an ellipse, the first one repeated to close it. A ring needs
  // 2 × 51 for its triangle strip.
  EXPECT_EQ(gdi.segments(), 50);
  struct Case {
    std::function<void()> draw;
    plat::PrimitiveType type;
    size_t vertices;
  };
  const Case cases[] = {
      {[&] { gdi.drawEllipse(32, 24, 12, 8, true); }, plat::PrimitiveType::TriangleFan, 51},
      {[&] { gdi.drawEllipse(32, 24, 12, 8, false); }, plat::PrimitiveType::LineStrip, 51},
      {[&] { gdi.drawEllipseRing(32, 24, 12, 8, 32, 24, 20, 16); }, plat::PrimitiveType::TriangleStrip, 102},
  };
  for (const Case& c : cases) {
    const uint64_t before = calls().calls;
    frame(c.draw);
    EXPECT_EQ(calls().calls - before, 1u);
    EXPECT_EQ(calls().lastType, c.type);
    EXPECT_EQ(calls().lastCount, c.vertices);
  }
  // The ring is the band between the two ellipses: its middle stays clear, its band is lit.
  EXPECT_EQ(pixel(32, 24), 0xFF000000u);
  // After the ring, the centre is clear, and x 48 (16 from the centre) lies between the radii of
  // 12 and 20, so it is lit.
  EXPECT_NE(pixel(32 + 16, 24), 0xFF000000u);
  frame(cases[0].draw);
  EXPECT_NE(pixel(32, 24), 0xFF000000u);
  EXPECT_NE(pixel(32 + 11, 24), 0xFF000000u);
  // The filled ellipse has x radius 12, so x 43 is lit and x 45 is not.
  EXPECT_EQ(pixel(32 + 13, 24), 0xFF000000u);
}

TEST_F(GdiTest, MadeWithoutAGraphServerItLogsAndDrawsNothing) {
  // start() alone leaves no graph server. aGDI logs this, and the draw calls that follow must
  // return without drawing.
  start();
  aGDI gdi;
  EXPECT_TRUE(log->hasLine("aGDI. Error, aGraphServer object not created!"));
  gdi.drawLine(0, 0, 1, 1);
  gdi.drawEllipse(0, 0, 1, 1, true);
}

TEST(GdiWithoutApplication, ItLogsTheMissingApplication) {
  testing_support::LogCapture log;
  aGDI gdi;
  // With no fixture there is no application either, and that is logged instead.
  EXPECT_TRUE(log.hasLine("aGDI. Error, aApplication object not created!"));
  gdi.drawRectXYWH(0, 0, 2, 2, true);
}

}  // namespace
}  // namespace gfx_test
