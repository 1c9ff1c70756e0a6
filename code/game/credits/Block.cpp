/*
 * Runs one credits block. Start resets the elements and measures the block. Update first counts
 * down the start delay; then each frame it updates the elements, re-measures, gives the size to
 * the trajectory, advances the trajectory and places the elements from its point. The trajectory
 * must get the fresh size before its Update, because it moves and aligns the whole block. Render
 * draws the elements last to first.
 */
#include "game/credits/Block.h"

#include <algorithm>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"

namespace UC {

Block::Block() {
  const aApplication* app = aApplication::get();
  if (!app) a_log("UC. Error, aApplication object not created!");
  else if (!(m_graph = app->graphServer())) a_log("UC. Error, aGraphServer object not created!");
}

// Replaces any earlier trajectory, which is destroyed.
void Block::Store(const BlockSettings& settings, std::unique_ptr<TrajectoryBase> trajectory) {
  m_settings = settings;
  m_trajectory = std::move(trajectory);
}

void Block::Start() {
  // A done block ignores Start until ClearFlags.
  if (m_running || m_done) return;
  m_running = true;
  m_delay = m_settings.startTime;
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) (*it)->Reset();
  Layout();
  if (m_trajectory) {
    m_trajectory->SetBlockSize(m_width, m_height);
    m_trajectory->Reset();
  }
}

// The gap after an element is computed from that element and added before the next one.
// Vertically, heights 20 and 30 with Interval 1.5 give 20 + 10 + 30 = 60, and the width is the
// widest element.
void Block::Layout() {
  m_width = 0;
  m_height = 0;
  float gap = 0;
  for (const auto& element : m_elements) {
    const plat::Vec2 size = element->GetSize();
    const float along = m_settings.vertical ? size.y : size.x;
    const float across = m_settings.vertical ? size.x : size.y;
    float& total = m_settings.vertical ? m_height : m_width;
    float& largest = m_settings.vertical ? m_width : m_height;
    total += gap + along;
    gap = m_settings.intervalAsPix ? m_settings.interval : along * (m_settings.interval - 1.0f);
    largest = std::max(largest, across);
  }
}

int32_t Block::Update(float dt) {
  if (!m_running) return TrajectoryBase::Finished;
  // A StartTime of 0 or below means no wait. The frame in which the delay runs out returns
  // DelayOver without moving the trajectory, and any overshoot is discarded.
  if (m_delay > 0.0f) {
    m_delay -= dt;
    if (m_delay > 0.0f) return TrajectoryBase::Running;
    m_delay = 0;
    return DelayOver;
  }
  // Without a trajectory the flags include Done, so the block ends on its first running frame.
  int32_t flags = TrajectoryBase::NextAndDone;
  if (m_trajectory) {
    for (const auto& element : m_elements) element->Update(dt);
    Layout();
    m_trajectory->SetBlockSize(m_width, m_height);
    flags = m_trajectory->Update(dt);
    Place();
  }
  if (flags & TrajectoryBase::Done) {
    m_running = false;
    m_done = true;
  }
  return flags;
}

// Each element is transformed with its index set on the trajectory. The block is then offset from
// the trajectory's point by its size per alignment, and each element moves on by its size plus
// Interval pixels, or by its size times Interval.
void Block::Place() {
  for (size_t i = 0; i < m_elements.size(); ++i) {
    ElementBase& element = *m_elements[i];
    m_trajectory->SetItemIndex(int32_t(i));
    element.SetColor(m_trajectory->TransformColor(element.GetBaseColor()));
    element.SetAngle(m_trajectory->TransformAngle(element.GetBaseAngle()));
    element.SetSize(m_trajectory->TransformSize(element.GetSize()));
  }
  plat::Vec2 at = m_trajectory->GetPosition();
  const float interval = m_settings.interval;
  if (!m_settings.vertical) {
    if (m_settings.alignH == AlignRight) at.x -= m_width;
    else if (m_settings.alignH == AlignCenter) at.x -= m_width * 0.5f;
    for (const auto& element : m_elements) {
      const plat::Vec2 size = element->GetSize();
      float y = at.y;
      if (m_settings.alignV == AlignBottom) y -= size.y;
      else if (m_settings.alignV == AlignCenter) y -= size.y * 0.5f;
      element->SetPosition(at.x, y);
      at.x += m_settings.intervalAsPix ? size.x + interval : size.x * interval;
    }
  } else {
    if (m_settings.alignV == AlignBottom) at.y -= m_height;
    else if (m_settings.alignV == AlignCenter) at.y -= m_height * 0.5f;
    for (const auto& element : m_elements) {
      const plat::Vec2 size = element->GetSize();
      float x = at.x;
      if (m_settings.alignH == AlignRight) x -= size.x;
      else if (m_settings.alignH == AlignCenter) x -= size.x * 0.5f;
      element->SetPosition(x, at.y);
      at.y += m_settings.intervalAsPix ? size.y + interval : size.y * interval;
    }
  }
}

void Block::Render() {
  // Nothing is drawn while idle, done, waiting or without a graph server.
  if (!m_running || m_delay > 0.0f || !m_graph) return;
  m_graph->setBlendMode(int32_t(m_settings.blendMode));
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) (*it)->Render();
}

}  // namespace UC
