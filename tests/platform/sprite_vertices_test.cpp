#include "platform/gl_sprite.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using plat::Rect;
using plat::SpriteDraw;
using plat::Vertex;

void expectCorners(const Vertex v[4], const float want[4][2]) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, want[i][0], 1e-4) << i;
    EXPECT_NEAR(v[i].y, want[i][1], 1e-4) << i;
  }
}

TEST(SpriteVertices, ScaleMirrorAndTexCoords) {
  // A 64×32 picture at (100, 50), mirrored left to right the way the image layer does it (moved right
  // by the width, scale −1), covers (100, 50)-(164, 82); at scale 2 it covers (100, 50)-(228, 114).
  SpriteDraw d;
  d.x = 164;
  d.y = 50;
  d.scaleX = -1;
  Vertex v[4];
  plat::spriteVertices(d, Rect{0, 0, 64, 32}, 64, 32, v);
  const float mirrored[4][2] = {{164, 50}, {100, 50}, {164, 82}, {100, 82}};
  expectCorners(v, mirrored);
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[1].u, 1.0f);

  d.x = 228;
  d.scaleX = -2;
  d.scaleY = 2;
  plat::spriteVertices(d, Rect{0, 0, 64, 32}, 64, 32, v);
  const float doubled[4][2] = {{228, 50}, {100, 50}, {228, 114}, {100, 114}};
  expectCorners(v, doubled);

  // A source rectangle in a larger texture gives texel-exact coordinates.
  SpriteDraw s;
  s.color = 0x80FF8040;
  plat::spriteVertices(s, Rect{16, 8, 32, 16}, 128, 64, v);
  EXPECT_EQ(v[0].u, 0.125f);
  EXPECT_EQ(v[0].v, 0.125f);
  EXPECT_EQ(v[3].u, 0.375f);
  EXPECT_EQ(v[3].v, 0.375f);
  EXPECT_EQ(v[2].color, 0x80FF8040u);
}

TEST(SpriteVertices, RotationIsAboutTheScaledCentreAndClockwise) {
  // 10×10 at (20, 20), scale 2, turned a quarter clockwise about its scaled middle (10, 10):
  // the top-left corner goes to the top-right.
  SpriteDraw d;
  d.x = 20;
  d.y = 20;
  d.scaleX = d.scaleY = 2;
  d.centerX = d.centerY = 10;
  d.angle = std::numbers::pi_v<float> / 2;
  Vertex v[4];
  plat::spriteVertices(d, Rect{0, 0, 10, 10}, 10, 10, v);
  const float want[4][2] = {{40, 20}, {40, 40}, {20, 20}, {20, 40}};
  expectCorners(v, want);
}

}  // namespace
