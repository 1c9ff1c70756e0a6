// A credits block: elements laid out in a column (vertical) or a row (horizontal), moved and faded by
// the block's own copy of a trajectory.
//
// Model
// - Idle → running (Start; first waiting out StartTime when it is above 0) → done (its trajectory gives
//   flag 4). A done block is started again only after ClearFlags (the server's Restart).
// - Layout: the elements touch with Interval 1; otherwise the gap after an element is Interval pixels
//   (IntervalAsPix) or (Interval − 1) × its height (width in a row). The trajectory's point is the
//   anchor: AlignH/AlignV say which edge or the centre of the block (and of each element across the
//   block's direction) lies on it.
// - Owns its elements and its trajectory copy; the server owns the block. Main thread only.
// Failure: without application or graph server the block logs at creation and draws nothing; a block
// without trajectory gives flags 6 as soon as it runs.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/credits/ElementBase.h"
#include "game/credits/TrajectoryBase.h"

class aGraphServer;

namespace UC {

enum Align : int32_t { AlignLeft = 0, AlignRight = 1, AlignTop = 2, AlignBottom = 3, AlignCenter = 4 };

// The layout settings a block copies from the server when it is stored.
struct BlockSettings {
  bool vertical = true;
  int32_t alignV = AlignCenter;
  int32_t alignH = AlignCenter;
  bool intervalAsPix = false;
  float interval = 1.0f;
  float startTime = -1.0f;
  int32_t link = -1;  // index of the block that starts together with this one
  uint32_t blendMode = 0;
};

class Block {
 public:
  // Flag of Update: the StartTime delay has just run out.
  static constexpr int32_t DelayOver = 0x10;

  Block();
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  void AddElement(std::unique_ptr<ElementBase> element) { m_elements.push_back(std::move(element)); }
  bool IsEmpty() const { return m_elements.empty(); }
  // Takes the settings and the trajectory copy (null: none) when the block is stored.
  void Store(const BlockSettings& settings, std::unique_ptr<TrajectoryBase> trajectory);
  void SetLink(int32_t link) { m_settings.link = link; }

  // Nothing when running or done; else running, delay = StartTime, elements reset, layout, trajectory
  // sized and reset.
  void Start();
  // 8 when not running; 1 while the delay runs, 0x10 when it ends; else the trajectory's flags after
  // moving and placing the elements (6 without trajectory). Flag 4 ends the block.
  int32_t Update(float dt);
  // The elements, last to first, in the block's blend mode; nothing while idle, done or waiting.
  void Render();
  // Measures the block from its elements' sizes.
  void Layout();
  void ClearFlags() {
    m_running = false;
    m_done = false;
  }

  const BlockSettings& GetSettings() const { return m_settings; }
  const TrajectoryBase* GetTrajectory() const { return m_trajectory.get(); }
  size_t GetElementCount() const { return m_elements.size(); }
  const ElementBase* GetElement(size_t i) const { return i < m_elements.size() ? m_elements[i].get() : nullptr; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  bool IsRunning() const { return m_running; }
  bool IsDone() const { return m_done; }
  float GetDelay() const { return m_delay; }

 private:
  void Place();

  std::vector<std::unique_ptr<ElementBase>> m_elements;
  std::unique_ptr<TrajectoryBase> m_trajectory;
  BlockSettings m_settings;
  aGraphServer* m_graph = nullptr;
  float m_width = 0;
  float m_height = 0;
  bool m_running = false;
  bool m_done = false;
  float m_delay = 0;
};

}  // namespace UC
