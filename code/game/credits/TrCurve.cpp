/*
 * Moves the anchor along an aCurve at Speed units per second and turns the curve's progress into
 * block flags. It reports Next once, when the anchor has moved far enough vertically from the
 * first point. It reports Done at the path's end and Finished on every update after that.
 */
#include "game/credits/TrCurve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

namespace UC {

void TrCurve::SetVector(const std::string& value) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::sscanf(value.c_str(), "%i %i %i %i", &x1, &y1, &x2, &y2);
  // The type is read first and set again after clearPoints, so replacing the points keeps the
  // path's type.
  const int32_t type = m_curve.type();
  m_curve.clearPoints();
  m_curve.setType(type);
  m_curve.addPoint(float(x1), float(y1));
  m_curve.addPoint(float(x2), float(y2));
}

void TrCurve::Load(const aOptionsFile& script) {
  m_curve.clearPoints();
  if (script.HasKey("Curve")) {
    const std::string file = script.GetValue("Curve");
    if (!m_curve.loadFromFile(file)) a_log("UC::TrCurve: trajectory '%s' not found!", file.c_str());
  } else {
    m_curve.setType(aTrajectory::Polyline);
    SetVector(script.GetValue("Vector"));
  }
  m_speed = static_cast<float>(std::atof(script.GetValue("Speed").c_str()));
  m_interval = script.GetFloat("Interval", 1.0f);
  m_intervalAsPix = script.GetInt("IntervalAsPix", 0) != 0;
}

void TrCurve::SetParam(const std::string& key, const std::string& value) {
  if (key == "Curve") m_curve.loadFromFile(value);
  else if (key == "Vector") SetVector(value);
  else if (key == "Speed") m_speed = static_cast<float>(std::atof(value.c_str()));
  else if (key == "Interval") m_interval = static_cast<float>(std::atof(value.c_str()));
  else if (key == "IntervalAsPix") m_intervalAsPix = std::atoi(value.c_str()) != 0;
}

void TrCurve::Reset() {
  m_nextStarted = false;
  m_finished = false;
  m_curve.reset();
}

plat::Vec2 TrCurve::GetPosition() const {
  plat::Vec2 p;
  m_curve.getPosition(p.x, p.y);
  return p;
}

int32_t TrCurve::Update(float dt) {
  // After the end, each update only reports Finished and the curve no longer moves.
  if (m_finished) return Finished;
  const int32_t moved = m_curve.update(m_speed * dt);
  if (moved == aCurve::NotRunning) {
    // Fewer than two points: the path never moves, so the block would never end.
    m_finished = true;
    return NextAndDone;
  }
  if (moved == aCurve::EndReached) {
    m_finished = true;
    return Done;
  }
  // Next is reported a single time; the frames after it only report Running.
  if (m_nextStarted) return Running;
  // Example: Interval 1.0 with a 40-pixel block gives a 40-pixel gap; with IntervalAsPix, Interval
  // 10 gives 50.
  const float gap = m_intervalAsPix ? m_interval + m_blockHeight : m_interval * m_blockHeight;
  float x0 = 0, y0 = 0;
  m_curve.getPoint(0, x0, y0);
  // Only the vertical distance counts, so a purely horizontal path never starts the next block.
  if (gap <= std::fabs(GetPosition().y - y0)) {
    m_nextStarted = true;
    return Next;
  }
  return Running;
}

}  // namespace UC
