// The ring of stars a room draws around an item while its hint runs (4 s): its radius and number of
// stars follow the item's size, its opacity ramps up over the first 0.4 s and down over the last 0.4 s,
// and it turns at one radian a second. Pure geometry: the room draws the stars.
#pragma once
#include <cstdint>

#include "platform/render_types.h"

struct HintStarRing {
  static constexpr float MinRadius = 60.0f;
  static constexpr float Duration = 4.0f;
  static constexpr float Ramp = 0.4f;

  float radius = MinRadius;
  int count = 9;           // 9 stars at the smallest radius, one more for every further 10 pixels
  uint32_t color = 0;      // white with the ring's alpha at this time

  // The ring of an item of that half size and whole-pixel size, t seconds after its hint started.
  static HintStarRing For(const plat::Vec2& halfSize, float width, float height, float t);
  // 0 before the start and from the end on, 1 between the ramps, linear on them.
  static float Opacity(float t);
};
