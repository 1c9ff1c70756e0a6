// "CascadePosition": a fixed anchor whose elements fade in one after another, Pause seconds apart, each
// running a Position of its own (the cascade's items); the block ends with the last item. Elements
// beyond the last item stay invisible.
// Keys: Position, ItemsCount (1), Pause, and the four Position times, which every item reads. A Pause of
// 0 starts all items at once. ItemsCount is kept within 0..4096; a cascade without items ends its block
// at once (flags 6).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/credits/TrPos.h"

namespace UC {

class TrCascadePos : public TrajectoryBase {
 public:
  static constexpr int32_t kMaxItems = 4096;

  std::unique_ptr<TrajectoryBase> Clone() const override { return std::make_unique<TrCascadePos>(*this); }
  void Load(const aOptionsFile& script) override;
  // Hands the key to every item, then applies Position, ItemsCount (new items copy the first) or Pause.
  void SetParam(const std::string& key, const std::string& value) override;
  void Reset() override;
  plat::Vec2 GetPosition() const override { return m_position; }
  int32_t Update(float dt) override;
  void SetItemIndex(int32_t index) override { m_index = index; }
  // Transparent (0) for an element whose item has not started or that has no item; else its item's fade.
  uint32_t TransformColor(uint32_t argb) const override;

  size_t GetItemCount() const { return m_items.size(); }
  const TrPos& GetItem(size_t i) const { return m_items[i]; }

 private:
  // The index of the last started item: trunc(timer ÷ Pause), at most the last item (all of them when
  // Pause is 0); −1 without items.
  int32_t StartedItems() const;
  void Resize(int32_t count);

  plat::Vec2 m_position;
  float m_pause = 0;
  int32_t m_index = 0;
  float m_timer = 0;
  std::vector<TrPos> m_items{1};
};

}  // namespace UC
