// "Curve": the block's anchor travels along a path at Speed units per second. The next block may start
// (flag 2) once the anchor is a gap away vertically from the path's first control point: Interval block
// heights, or Interval pixels plus the block height (IntervalAsPix); the block ends at the path's end
// (flag 4). A path that ends before the gap never starts the next block.
// Keys: Curve (a path file), else Vector ("%i %i %i %i", a two-point polyline x1 y1 x2 y2), Speed,
// Interval (1.0), IntervalAsPix (not 0 = true). These are the trajectory's own Interval settings, apart
// from the block layout's.
// Failure: a path file that cannot be read logs "UC::TrCurve: trajectory '%s' not found!" at Load (not
// through SetParam); a path that cannot move (fewer than two points) ends its block at the first update
// and lets the next one start (flags 6).
#pragma once
#include <memory>
#include <string>

#include "game/credits/TrajectoryBase.h"
#include "ox2k/gfx/a_curve.h"

namespace UC {

class TrCurve : public TrajectoryBase {
 public:
  std::unique_ptr<TrajectoryBase> Clone() const override { return std::make_unique<TrCurve>(*this); }
  void Load(const aOptionsFile& script) override;
  void SetParam(const std::string& key, const std::string& value) override;
  void Reset() override;
  plat::Vec2 GetPosition() const override;
  int32_t Update(float dt) override;

  const aCurve& GetCurve() const { return m_curve; }
  float GetSpeed() const { return m_speed; }

 protected:
  // Replaces the points with (x1, y1) and (x2, y2) of "%i %i %i %i"; the path keeps its type.
  void SetVector(const std::string& value);

  aCurve m_curve;
  float m_speed = 0;
  float m_interval = 1.0f;
  bool m_intervalAsPix = false;
  bool m_nextStarted = false;
  bool m_finished = false;
};

}  // namespace UC
